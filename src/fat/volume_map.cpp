#include "fat/volume_map.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/fat32_map_cells.h"
#include "fat/fat32_map_walk.h"
#include "fat/fat32_survey_lines.h"
#include "fat/fat32_volume.h"
#include "fat/fat_copy.h"
#include "fat/logical_drive.h"
#include "core/text_window.h"
#include "fat/hpfs_date.h"
#include "fat/volume_map_cells.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "panels/help_panels.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "fat/leave_map.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"
#include "core/presentation_space.h"

namespace kelvor {
namespace {

constexpr unsigned kCellBytes = 4;

constexpr USHORT kMapDisplayMenus[] = {IDM_FILE_MENU, IDM_SELECT_MENU,  IDM_EDIT_MENU,
                                       IDM_ZAP_MENU,  IDM_OPTIONS_MENU, IDM_VIEW_MENU};

// The grid and the clusters per cell of the map drawn last, for its marks.
// A FAT32 volume's map counts its clusters in 32 bits from cluster 2; the
// FAT12/16 map counts them in 16 bits from cluster 0.
struct MapGrid {
  unsigned rows = 0;
  unsigned columns = 0;
  std::uint32_t clustersPerCell = 0;
  ULONG clusterCount = 0;
  bool fat32 = false;
};
MapGrid shownGrid;

bool mapWentOn = false;
bool bufferReplaced = false;

void ShowPointer(LONG pointer) {
  WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, pointer, FALSE));
}

// H = visibleRows, W = visibleColumns + 1, kept within the presentation
// space: a cell outside it is never written.
MapGrid CurrentGrid() {
  MapGrid grid;
  const int rows = editor.visibleRows;
  const int columns = editor.visibleColumns + 1;
  grid.rows = rows <= 0 ? 0u : static_cast<unsigned>(rows > kScreenRows ? kScreenRows : rows);
  grid.columns = columns <= 0 ? 0u : static_cast<unsigned>(columns > kScreenColumns ? kScreenColumns : columns);
  if (EditingFat32Volume()) {
    grid.fat32 = true;
    grid.clusterCount = editor.fatVolume.fat32.boot.clusterCount;
    grid.clustersPerCell = Fat32ClustersPerCell(grid.clusterCount, grid.rows, grid.columns);
  } else {
    grid.clusterCount = editor.fatVolume.allocation.cUnit;
    grid.clustersPerCell = ClustersPerCell(grid.clusterCount, grid.rows, grid.columns);
  }
  return grid;
}

// Line n of mapTextLines as a string (the lines need not end in a zero).
std::string MapTextLine(int n) {
  if (editor.mapTextLines == nullptr) return "";
  const char* line = editor.mapTextLines[n];
  std::size_t length = 0;
  while (length < static_cast<std::size_t>(kMapTextLineLength) && line[length] != 0) ++length;
  return std::string(line, length);
}

void WriteMapTitle(const MapGrid& grid, USHORT location, const std::string& driveLine) {
  const FSALLOCATE& allocation = editor.fatVolume.allocation;
  // The FAT12/16 title counts clusters and a cluster's bytes in 16 bits.
  unsigned long long clusters = static_cast<USHORT>(grid.clusterCount);
  unsigned long long bytesPerCluster = static_cast<USHORT>(editor.fatVolume.bpb.usBytesPerSector *
                                                           editor.fatVolume.bpb.bSectorsPerCluster);
  unsigned long long bytesPerCell =
      static_cast<unsigned long long>(grid.clustersPerCell) * allocation.cbSector * allocation.cSectorUnit;
  if (grid.fat32) {
    const Fat32BootSector& boot = editor.fatVolume.fat32.boot;
    clusters = grid.clusterCount;
    bytesPerCluster = static_cast<unsigned long long>(boot.bytesPerSector) * boot.sectorsPerCluster;
    bytesPerCell = bytesPerCluster * grid.clustersPerCell;
  }
  char title[160];
  std::snprintf(title, sizeof title, "KELVOR  %s , %llu clusters, %02d %c free, %llu to %llu bytes per %c",
                driveLine.c_str(), clusters,
                static_cast<int>(FreePercentage(allocation.cUnitAvail, grid.clusterCount)), '%', bytesPerCluster,
                bytesPerCell, '\x08');
  if (!WinSetWindowText(editor.frameWindow, title)) ReportWindowError(location, editor.frameWindow);
}

// A grid without a cell, or a volume without clusters, has no map: say so.
void ExplainNoMap(const MapGrid& grid) {
  ComposedMessage hold;
  SetMessageTitle("KELVOR map");
  SetMessageBody(grid.rows == 0 || grid.columns == 0
                     ? "The window has no room for a single map cell.\nMake it larger and choose the map again."
                     : "This volume reports no clusters: there is nothing to map.");
  ShowNotice(editor.frameWindow, kComposedMessage);
}

void WriteCells(const MapCellLook& look, USHORT times, USHORT row, USHORT column) {
  BYTE cell[kCellBytes] = {look.character, look.attribute, 0, 0};
  VioWrtNCell(cell, times, row, column, editor.presentationSpace);
}

void ShowReturnBar() {
  WinEnableWindow(editor.returnBar, TRUE);
  WinShowWindow(editor.returnBar, TRUE);
}

void HideTextCursor() {
  VIOCURSORINFO cursor = {};
  VioGetCurType(&cursor, editor.presentationSpace);
  cursor.attr = 0xFFFF;
  VioSetCurType(&cursor, editor.presentationSpace);
}

// Leaves the map display as a failed map does (the mode must still be Map).
void LeaveFailedMap() {
  if (editor.mode != EditorMode::Map) return;
  editor.mapShown = 1;
  LeaveMap();
}

// What LoadFatCopy goes on with outside Volume mode.
void GoOnWithTheMap() {
  mapWentOn = true;
  const FatVolumeInfo& volume = editor.fatVolume;
  if (IsFatVolume()) {
    if (!volume.loaded && !EditingFat32Volume()) {
      // No copy could be made (reported already): no map, no panel.
      LeaveFailedMap();
      return;
    }
    if (!DrawVolumeMap()) return;
  } else {
#ifndef KELVOR16
    ShowHpfsDates();
#endif
    if (IsFatDrive(editor.driveSpec[0]) && HasUncarriedSectorSize()) {
      WarnOfUncarriedSectorSize(editor.frameWindow);
    } else {
      ShowNotice(editor.frameWindow, kNotFatNotice);
    }
    LeaveFailedMap();
  }
  ShowVolumeInformation();
}

}  // namespace

void MapDriveCommand(unsigned index) {
  if (index >= static_cast<unsigned>(kDriveLetters)) return;
  const char letter = static_cast<char>('A' + index);
  // A map shown before is left first, so that its return (mode, sector and
  // buttons) is the one this map keeps.
  LeaveMap();
  editor.mapReturnDrive = editor.driveSpec[0];
  editor.driveSpec[0] = letter;
  editor.driveSpec[1] = ':';
  editor.driveSpec[2] = 0;
  if (letter == 'A' || letter == 'B') {
    editor.surveyScope = letter;
    SurveyDrives();
  }
  MapDrive();
}

void MapDrive() {
  ShowPointer(SPTR_WAIT);
  SetMapDisplay(false);
  editor.mapReturnMode = editor.mode;
  editor.savedSector = editor.volumeSector;
  editor.mode = EditorMode::Map;
  ClearTextWindow();
  VioSetOrg(0, 0, editor.presentationSpace);
  shownGrid = MapGrid{};
  if (SurveyVolume() != 0) {
    LeaveFailedMap();
    ShowPointer(SPTR_ARROW);
    return;
  }
  ReadFat32Facts();
  FillFat32SurveyLines();
  WarnOfRefusedFat32Claim(editor.frameWindow);
  ReleaseFatCopy(editor.fatVolume);
  mapWentOn = false;
  LoadFatCopy(GoOnWithTheMap);
  // The volume could not be opened, or its FAT is too large (warning 49).
  if (!mapWentOn) LeaveFailedMap();
  ShowPointer(SPTR_ARROW);
  ShowPresentationSpace();
}

bool DrawVolumeMap() {
  ShowReturnBar();
  editor.mapShown = 1;
  HideTextCursor();
  const MapGrid grid = CurrentGrid();
  shownGrid = grid;
  WriteMapTitle(grid, kLocationMapTitle, MapTextLine(0));
  if (grid.clustersPerCell == 0) {
    ExplainNoMap(grid);
    return true;
  }
  std::vector<MapCellKind> cells;
  if (grid.fat32) {
    std::optional<Fat32Map> map = WalkFat32Map(grid.rows, grid.columns);
    if (!map) {
      // Stopped: the map is left, as by Escape.
      LeaveFailedMap();
      return false;
    }
    cells = std::move(map->cells);
  } else {
    cells = ClassifyVolumeMap(editor.fatVolume, grid.rows, grid.columns);
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] == MapCellKind::Blank) continue;
    WriteCells(LookOf(cells[i]), 1, static_cast<USHORT>(i % grid.rows), static_cast<USHORT>(i / grid.rows));
  }
  ShowPresentationSpace();
  return true;
}

void DrawEmptyMap() {
  editor.mapReturnDrive = editor.driveSpec[0];
  editor.mapReturnMode = editor.mode;
  editor.savedSector = editor.volumeSector;
  ClearTextWindow();
  SetMapDisplay(false);
  ShowReturnBar();
  editor.mapShown = 1;
  const MapGrid grid = CurrentGrid();
  shownGrid = grid;
  // The lines of the last survey may be of another drive (a volume being
  // edited is not surveyed for them): the drive line is written afresh.
  char driveLine[kMapTextLineLength];
  std::snprintf(driveLine, sizeof driveLine, "DRIVE       %c", editor.driveSpec[0]);
  WriteMapTitle(grid, kLocationEmptyMapTitle, driveLine);
  const ULONG m = grid.fat32 ? Fat32EmptyMapCells(grid.clusterCount, grid.clustersPerCell, grid.rows, grid.columns)
                             : EmptyMapCells(grid.clusterCount, static_cast<USHORT>(grid.clustersPerCell),
                                             grid.rows, grid.columns);
  // Row by row: m / H cells from column 0, one more in the first m mod H rows.
  for (unsigned row = 0; row < grid.rows && m != 0; ++row) {
    const ULONG count = m / grid.rows + (row < m % grid.rows ? 1 : 0);
    if (count != 0) WriteCells(kFreeCellLook, static_cast<USHORT>(count), static_cast<USHORT>(row), 0);
  }
  ShowPresentationSpace();
}

namespace {

bool CellOfCluster(ULONG cluster, ULONG& cell) {
  const MapGrid& grid = shownGrid;
  if (grid.fat32) {
    std::uint32_t index = 0;
    if (!Fat32MapCellOfCluster(cluster, grid.clusterCount, grid.clustersPerCell, grid.rows, grid.columns, index)) {
      return false;
    }
    cell = index;
    return true;
  }
  return cluster <= 0xFFFF && MapCellOfCluster(static_cast<USHORT>(cluster), grid.clusterCount,
                                               static_cast<USHORT>(grid.clustersPerCell), grid.rows, grid.columns, cell);
}

void MarkCell(ULONG cell) {
  WriteCells(kUsedCellLook, 1, static_cast<USHORT>(cell % shownGrid.rows), static_cast<USHORT>(cell / shownGrid.rows));
}

}  // namespace

void MarkMapCluster(ULONG cluster) {
  ULONG cell = 0;
  if (CellOfCluster(cluster, cell)) MarkCell(cell);
}

void MarkMapClusterRun(ULONG first, ULONG last) {
  ULONG firstCell = 0, lastCell = 0;
  if (first > last || !CellOfCluster(first, firstCell)) return;
  // A run that leaves the grid is marked up to the grid's last cell.
  if (!CellOfCluster(last, lastCell)) lastCell = static_cast<ULONG>(shownGrid.rows) * shownGrid.columns - 1;
  for (ULONG cell = firstCell; cell <= lastCell; ++cell) MarkCell(cell);
}

void SetMapDisplay(bool on) {
  if (!on) {
    HideTextCursor();
    editor.savedButtonStates = CurrentButtonStates();
    for (USHORT menu : kMapDisplayMenus) EnableItem(menu, false);
    for (HWND button : editor.buttons) WinShowWindow(button, FALSE);
  } else {
    for (USHORT menu : kMapDisplayMenus) EnableItem(menu, true);
    for (HWND button : editor.buttons) WinShowWindow(button, TRUE);
    WinEnableWindow(editor.returnBar, FALSE);
    WinShowWindow(editor.returnBar, FALSE);
    editor.mapShown = 0;
    RestoreButtonStates(editor.savedButtonStates);
  }
  WinInvalidateRect(editor.frameWindow, nullptr, TRUE);
}

void ShowVolumeInformation() {
  std::string lines[kMapTextLineCount];
  PanelTexts texts;
  for (int n = 0; n < kMapTextLineCount; ++n) {
    lines[n] = MapTextLine(n);
    texts.rows[n] = lines[n].c_str();
  }
  // A FAT32 volume's lines follow the last one, in the panel's last row.
  std::string& last = lines[kMapTextLineCount - 1];
  for (const char* added : editor.fat32SurveyLines) {
    if (added[0] != 0) last += "\n" + std::string(added);
  }
  // Over a drawn map, the legend of its cells follows them.
  if (editor.mapShown && shownGrid.clustersPerCell != 0) {
    char legend[kMapTextLineLength];
    std::snprintf(legend, sizeof legend, textTable[kTextMapLegend], kFreeCellLook.character,
                  kUsedCellLook.character, kBadCellLook.character, static_cast<unsigned>(shownGrid.clustersPerCell));
    last += std::string("\n") + legend;
  }
  texts.rows[kMapTextLineCount - 1] = last.c_str();
  char title[80];
  std::snprintf(title, sizeof title, "KELVOR     %20s   format", lines[0].c_str());
  texts.title = title;
  ShowPanel(texts, kLocationMapPanelButton);
}

bool TakeMapBufferReplaced() {
  const bool replaced = bufferReplaced;
  bufferReplaced = false;
  return replaced;
}

// The HPFS dates read the superblock into the active buffer.
void NoteMapBufferReplaced() { bufferReplaced = true; }

}  // namespace kelvor

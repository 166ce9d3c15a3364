#include "fat/assistant.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "fat/logical_drive.h"
#include "disk/track_layout.h"
#include "fat/write_back.h"
#include "fat/cluster_listing.h"
#include "fat/dir_entry.h"
#include "fat/fat32_volume.h"
#include "messages/check_range.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "messages/message_reporter.h"
#include "resources/assistant_ids.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "view/status_bar.h"
#include "core/trim_system_menu.h"
#include "view/sector_display.h"

namespace kelvor {
namespace {

// A failed update of a field or an attribute label is reported at its own
// code: the table holds one code for each.
static_assert(LocationCodesFrom(kLocationAssistantField) == kEntryFieldCount);
static_assert(LocationCodesFrom(kLocationAssistantAttributeLabel) == std::size(kAttributeNames));

constexpr char kAssumingText[] = "YOU are assuming this sector is a directory";

// What only the assistant keeps: the attribute byte as loaded and changed
// by the six buttons, and the root size (0 outside "R~oot").
struct AssistantRun {
  BYTE workAttributes = 0;
  USHORT rootSize = 0;
};
// Emptied for each new dialog. The attribute buttons change only this work byte; the entry in the
// buffer gets it in StoreEntryFields.
AssistantRun run;

const BIOSPARAMETERBLOCK& Bpb() { return editor.fatVolume.bpb; }

char DriveLetter() { return editor.driveSpec[0] != 0 ? editor.driveSpec[0] : '?'; }

// An index past the last entry counts as 0, so the pointer made in CurrentEntry stays inside the
// sector.
unsigned EntryIndex() { return editor.entryIndex < kDirEntriesPerSector ? editor.entryIndex : 0; }

unsigned char* CurrentEntry() {
  return editor.activeBuffer == nullptr ? nullptr : editor.activeBuffer->bytes + kDirEntrySize * EntryIndex();
}

// Number of the entry counted from the start of the directory: in its sector 2, entry 5 gives 2 x
// 16 + 5 = 37.
unsigned long EntryNumber() { return static_cast<unsigned long>(editor.directorySectorCount) * 16 + EntryIndex(); }

// A failed update is reported under its location number and the caller goes on with the next item.
void SetItemText(HWND dialog, ULONG id, const char* text, USHORT location) {
  if (!WinSetDlgItemText(dialog, id, text)) ReportWindowError(location, dialog);
}

void SetStatusLine(HWND dialog, const char* text) {
  SetItemText(dialog, ID_ASSISTANT_STATUS, text, kLocationAssistantStatusLine);
}

// "Any directory  disk %c: , Sector %u, Entry %u", with or without the blank
// after the comma.
void ShowAnyDirectoryLine(HWND dialog, bool blankAfterComma) {
  char line[96];
  std::snprintf(line, sizeof line,
                blankAfterComma ? "Any directory  disk %c: , Sector %u, Entry %u"
                                : "Any directory  disk %c: ,Sector %u, Entry %u",
                DriveLetter(), static_cast<unsigned>(editor.directorySectorCount),
                static_cast<unsigned>(EntryNumber()));
  SetStatusLine(dialog, line);
}

void ShowAttributeLabels(HWND dialog) {
  for (unsigned i = 0; i < 6; ++i) {
    SetItemText(dialog, ID_ASSISTANT_ATTRIBUTE_STATE + i, AttributeLabel(run.workAttributes, kAttributeNames[i].bit),
                static_cast<USHORT>(kLocationAssistantAttributeLabel + i));
  }
}

// The first 13 characters of a field.
void ReadField(HWND dialog, EntryField field, char (&text)[kFieldTextRoom]) {
  // Emptied first, so that a failed query yields an empty text and not what the array held before.
  text[0] = 0;
  WinQueryDlgItemText(dialog, ID_ASSISTANT_FIELD + field, kFieldTextRoom, text);
  text[kFieldTextRoom - 1] = 0;
}

// A numeric field read for a move: its number, or the range message.
bool ReadNumberField(HWND dialog, EntryField field, std::int64_t& value) {
  char text[kFieldTextRoom];
  ReadField(dialog, field, text);
  const FieldRange range = RangeOfField(field, EditingFat32Volume());
  if (ReadFieldNumber(text, value) && value >= range.low && value <= range.high) return true;
  ShowRangeMessage(dialog, ID_ASSISTANT_FIELD + field, static_cast<ULONG>(range.low), static_cast<ULONG>(range.high));
  return false;
}

void InvalidateMain() {
  // While the map is shown the client area is left alone; only the status is refreshed.
  if (!editor.mapShown) WinInvalidateRect(editor.clientWindow, nullptr, TRUE);
  InvalidateStatus();
}

// Reads volumeSector into the active buffer, shows it, and the form with it.
void ReadAndLoad(HWND dialog) {
  // The caller has already set volumeSector. The form is decoded from the buffer, so it can be
  // loaded only after this read.
  OpenVolume();
  LoadEntryFields(dialog);
  InvalidateMain();
}

// The main window's dump again, with its entry marker where the form is.
void RedrawMain() {
  RenderSector('V');
  ShowPresentationSpace();
}

// Sector numbers here include the hidden sectors: 63 hidden and a size of 1000 make 1062 the last
// one. A size of 0 gives the first sector instead of wrapping below it.
std::uint64_t LastVolumeSector() {
  const std::uint64_t hidden = Bpb().cHiddenSectors;
  return editor.volumeSize == 0 ? hidden : hidden + editor.volumeSize - 1;
}

bool InVolumeMode() { return editor.mode == EditorMode::Volume; }

// The active buffer holds volumeSector, read just now: the last read did not fail.
bool SectorJustRead() {
  return editor.transferPacket.origin != 0 && editor.transferPacket.origin == CurrentTransferOrigin() &&
         editor.transferPacket.sector == editor.volumeSector;
}

void NextEntryOfForm(HWND dialog) {
  // Stops at the last entry of the sector with a beep; going on to the next sector is a separate
  // command.
  if (editor.entryIndex >= kDirEntriesPerSector - 1) {
    DosBeep(50, 300);
    return;
  }
  // The index moves first, because the status line, the form and the marker in the dump are all
  // derived from it.
  ++editor.entryIndex;
  ShowAnyDirectoryLine(dialog, true);
  // Replaces whatever was typed into the form and the toggled attributes; edits that were not
  // stored are dropped by a move.
  LoadEntryFields(dialog);
  RedrawMain();
}

void PreviousEntryOfForm(HWND dialog) {
  if (editor.entryIndex == 0) {
    DosBeep(50, 300);
    return;
  }
  --editor.entryIndex;
  ShowAnyDirectoryLine(dialog, false);
  LoadEntryFields(dialog);
  RedrawMain();
}

// FAT32's root directory is a chain of clusters: the form steps through it
// as through a subdirectory.
void Fat32RootOfForm(HWND dialog) {
  editor.directorySectorCount = 0;
  const std::uint32_t root = editor.fatVolume.fat32.boot.rootCluster;
  editor.volumeSector = Fat32SectorOf(root);
  OpenVolume();
  run.rootSize = 0;
  char line[96];
  std::snprintf(line, sizeof line, "Root directory disk %c: , cluster %lu, Entry %u", DriveLetter(),
                static_cast<unsigned long>(root), static_cast<unsigned>(EntryNumber()));
  SetStatusLine(dialog, line);
  LoadEntryFields(dialog);
  InvalidateMain();
}

void RootOfForm(HWND dialog) {
  if (EditingFat32Volume()) {
    Fat32RootOfForm(dialog);
    return;
  }
  editor.directorySectorCount = 0;
  editor.volumeSector = RootDirectorySector(Bpb());
  OpenVolume();
  // The root's sectors: entries x 32 / bytes per sector (16 entries a sector
  // of 512 bytes).
  const ULONG sectors = RootDirectorySectors(Bpb());
  run.rootSize = static_cast<USHORT>(sectors > 0xFFFF ? 0xFFFF : sectors);
  char line[96];
  std::snprintf(line, sizeof line, "Root directory disk %c: , size: %u sectors, Sector %u, Entry %u", DriveLetter(),
                static_cast<unsigned>(run.rootSize), static_cast<unsigned>(editor.directorySectorCount),
                static_cast<unsigned>(EntryNumber()));
  SetStatusLine(dialog, line);
  LoadEntryFields(dialog);
  InvalidateMain();
}

void NextSectorOfForm(HWND dialog) {
  const bool atEnd = editor.volumeSector >= LastVolumeSector();
  if (run.rootSize != 0) {
    // The counter starts at 0, so a root of 32 sectors allows 0 to 31: at 31 the test is 32 >= 32
    // and the move is refused. The end of the volume is checked as well.
    if (atEnd || editor.directorySectorCount + 1u >= run.rootSize) {
      DosBeep(50, 100);
      return;
    }
    ++editor.volumeSector;
    ++editor.directorySectorCount;
    ShowAnyDirectoryLine(dialog, false);
  } else {
    if (atEnd) {
      DosBeep(50, 100);
      return;
    }
    // Without a root size there is no known end of the directory, and the next sector on the disk
    // may belong to something else. The status line says so, and directorySectorCount is left as
    // it is.
    SetStatusLine(dialog, kAssumingText);
    ++editor.volumeSector;
  }
  ReadAndLoad(dialog);
}

void PreviousSectorOfForm(HWND dialog) {
  // The first sector of the volume is numbered cHiddenSectors, not 0, so this is the lower limit
  // for going back.
  const bool atStart = editor.volumeSector <= Bpb().cHiddenSectors;
  if (run.rootSize != 0) {
    // Counter 0 is the first root sector; stepping back from there would leave the root and wrap
    // the counter.
    if (atStart || editor.directorySectorCount == 0) {
      DosBeep(50, 100);
      return;
    }
    --editor.volumeSector;
    --editor.directorySectorCount;
    ShowAnyDirectoryLine(dialog, false);
  } else {
    if (atStart) {
      DosBeep(50, 100);
      return;
    }
    SetStatusLine(dialog, kAssumingText);
    --editor.volumeSector;
  }
  ReadAndLoad(dialog);
}

// Back where "Paren~t" started, with warning 13.
void RefuseParent(HWND dialog, ULONG sector, unsigned char entryIndex) {
  // Only the sector and the entry are put back. directorySectorCount needs no restoring, since
  // ParentOfForm changes it only after its last check has passed.
  editor.volumeSector = sector;
  editor.entryIndex = entryIndex;
  // Read again because the buffer may by now hold the start of the chain. The form is loaded
  // before the warning, so it is right while the message is up.
  OpenVolume();
  LoadEntryFields(dialog);
  ShowWarning(dialog, kNotSubdirectoryWarning);
  InvalidateMain();
}

// The first cluster of the FAT32 chain that holds `cluster`, walked back
// through the cache; false when the walk goes round a loop.
bool WalkToFat32ChainStart(std::uint32_t cluster, std::uint32_t& first) {
  const std::uint32_t bound = editor.fatVolume.fat32.boot.clusterCount;
  std::unordered_set<std::uint32_t> seen{cluster};
  std::uint32_t current = cluster;
  for (std::uint64_t steps = 0; steps <= bound; ++steps) {
    const std::uint32_t previous = FindPreviousFat32Cluster(current);
    if (previous == 0) {
      first = current;
      return true;
    }
    if (!seen.insert(previous).second) return false;
    current = previous;
  }
  return false;
}

void Fat32ParentOfForm(HWND dialog) {
  const ULONG remembered = editor.volumeSector;
  const unsigned char rememberedEntry = editor.entryIndex;
  const std::uint32_t cluster = Fat32ClusterOf(remembered);
  std::uint32_t first = cluster;
  if (cluster < 2 || !WalkToFat32ChainStart(cluster, first)) {
    RefuseParent(dialog, remembered, rememberedEntry);
    return;
  }
  editor.volumeSector = Fat32SectorOf(first);
  editor.entryIndex = 0;
  OpenVolume();
  const unsigned char* sector = editor.activeBuffer != nullptr ? editor.activeBuffer->bytes : nullptr;
  // The root directory has no "." and ".." entries: it has no parent.
  if (sector == nullptr || !SectorJustRead() || !IsSubdirectoryStart(sector)) {
    RefuseParent(dialog, remembered, rememberedEntry);
    return;
  }
  const ULONG parent = Fat32ParentClusterOf(sector);
  if (parent == 0) editor.directorySectorCount = 0;
  editor.volumeSector = Fat32SectorOf(parent == 0 ? editor.fatVolume.fat32.boot.rootCluster : parent);
  ReadAndLoad(dialog);
}

// The first sector of the directory or file whose first cluster a form
// field holds: 0 is the root directory.
ULONG SectorOfFormCluster(std::int64_t cluster) {
  if (EditingFat32Volume()) {
    return Fat32SectorOf(cluster == 0 ? editor.fatVolume.fat32.boot.rootCluster : static_cast<std::uint32_t>(cluster));
  }
  return cluster == 0 ? RootDirectorySector(Bpb()) : ClusterToSector(Bpb(), static_cast<USHORT>(cluster));
}

void ParentOfForm(HWND dialog) {
  if (EditingFat32Volume()) {
    Fat32ParentOfForm(dialog);
    return;
  }
  const ULONG remembered = editor.volumeSector;
  const unsigned char rememberedEntry = editor.entryIndex;
  const USHORT cluster = SectorToCluster(Bpb(), remembered);
  // The root directory and the sectors before the data area belong to no
  // chain: they are not the start of a subdirectory.
  if (cluster < 2) {
    RefuseParent(dialog, remembered, rememberedEntry);
    return;
  }
  if (!editor.fatVolume.loaded) {
    ShowWarning(dialog, kNoFatCopyWarning);
    return;
  }
  USHORT first = cluster;
  if (!WalkToChainStart(editor.fatVolume, cluster, first)) {
    RefuseParent(dialog, remembered, rememberedEntry);
    return;
  }
  editor.volumeSector = ClusterToSector(Bpb(), first);
  editor.entryIndex = 0;
  OpenVolume();
  const unsigned char* sector = editor.activeBuffer != nullptr ? editor.activeBuffer->bytes : nullptr;
  if (sector == nullptr || !SectorJustRead() || !IsSubdirectoryStart(sector)) {
    RefuseParent(dialog, remembered, rememberedEntry);
    return;
  }
  const USHORT parent = ParentClusterOf(sector);
  if (parent == 0) {
    editor.directorySectorCount = 0;
    editor.volumeSector = RootDirectorySector(Bpb());
  } else {
    editor.volumeSector = ClusterToSector(Bpb(), parent);
  }
  ReadAndLoad(dialog);
}

void SelectOfForm(HWND dialog) {
  const ULONG counterBefore = editor.directorySectorCount;
  const unsigned entryBefore = EntryIndex();
  std::int64_t cluster = 0;
  if ((run.workAttributes & kAttributeDirectory) != 0) {
    if (!ReadNumberField(dialog, FieldCluster, cluster)) return;
    char name[kFieldTextRoom];
    char extension[kFieldTextRoom];
    ReadField(dialog, FieldName, name);
    ReadField(dialog, FieldExtension, extension);
    char shown[14];
    EntryDisplayName(name, extension, shown);
    char line[96];
    std::snprintf(line, sizeof line, "%s  directory  disk %c: , Sector %u, Entry %u", shown, DriveLetter(),
                  static_cast<unsigned>(counterBefore), static_cast<unsigned>(counterBefore * 16 + entryBefore));
    editor.entryIndex = 0;
    SetStatusLine(dialog, line);
    editor.directorySectorCount = 0;
    editor.volumeSector = SectorOfFormCluster(cluster);
    ReadAndLoad(dialog);
    return;
  }
  std::int64_t size = 0;
  if (!ReadNumberField(dialog, FieldSize, size)) return;
  if (size == 0) {
    // Nothing moves, the selected entry included: the form goes on showing
    // the entry it will store.
    ShowWarning(dialog, kEmptyFileWarning);
    editor.directorySectorCount = 0;
    return;
  }
  if (!ReadNumberField(dialog, FieldCluster, cluster)) return;
  editor.entryIndex = 0;
  editor.volumeSector = SectorOfFormCluster(cluster);
  OpenVolume();
  // Leaving the directory: the entry buttons go off, and the assistant with
  // them.
  EnableEntryButtons(false);
  InvalidateMain();
}

void MapOfForm(HWND dialog) {
  std::int64_t cluster = 0;
  if (!ReadNumberField(dialog, FieldCluster, cluster)) return;
  char name[kFieldTextRoom];
  char extension[kFieldTextRoom];
  ReadField(dialog, FieldName, name);
  ReadField(dialog, FieldExtension, extension);
  char shown[14];
  EntryDisplayName(name, extension, shown);
  MapAndListClusters(shown, static_cast<ULONG>(cluster));
}

void WriteOfForm(HWND dialog) {
  // Stored first, because WriteBackSector writes the active buffer as a whole. A field out of
  // range stops here, before any question about writing.
  if (!StoreEntryFields(dialog)) return;
  // The dump shows the changed bytes before the questions are asked.
  RedrawMain();
  WriteBackSector(dialog);
  // Shows what the buffer holds now, in its normal form, whether or not the sector was written.
  LoadEntryFields(dialog);
}

void ReturnToMain() {
  const HWND frame = editor.frameWindow;
  WinSetActiveWindow(HWND_DESKTOP, frame);
  SWP place = {};
  // Activating a minimized frame does not open it, so it is restored as well. The zeros are
  // ignored without SWP_MOVE and SWP_SIZE.
  if (WinQueryWindowPos(frame, &place) && (place.fl & SWP_MINIMIZE) != 0) {
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_ACTIVATE | SWP_SHOW);
  }
}

void Quit(HWND dialog) {
  // Cleared before the dismissal, so that a WM_ACTIVATE caused by it no longer loads the form.
  editor.assistantOpen = 0;
  WinDismissDlg(dialog, 0);
}

// Beside the main window when the screen has room on its right or its left;
// else against the screen edge on the side with more room (the left one when
// they are equal, which leaves the main window's buttons free), its top level
// with the main window's.
void PlaceBesideMain(HWND dialog) {
  SWP main = {};
  SWP own = {};
  if (!WinQueryWindowPos(editor.frameWindow, &main) || !WinQueryWindowPos(dialog, &own) || main.cx <= 0) return;
  const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  const LONG rightRoom = screenWidth - (main.x + main.cx);
  const LONG leftRoom = main.x;
  LONG x = 0;
  if (own.cx <= rightRoom) {
    x = main.x + main.cx;
  } else if (own.cx <= leftRoom) {
    x = main.x - own.cx;
  } else {
    x = rightRoom > leftRoom ? screenWidth - own.cx : 0;
  }
  LONG y = main.y + main.cy - own.cy;
  if (y + own.cy > screenHeight) y = screenHeight - own.cy;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (!WinSetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_MOVE)) ReportWindowError(kLocationAssistantPlacing, dialog);
}

void InitAssistant(HWND dialog) {
  editor.assistantWindow = dialog;
  WinSendMsg(dialog, WM_SETICON, MPFROMLONG(editor.programIcon), MPVOID);
  TrimSystemMenu(dialog, true);
  static constexpr unsigned kLimits[kEntryFieldCount] = {8, 3, 13, 13, 13, 13, 13, 13, 13, 13, 13};
  for (unsigned i = 0; i < kEntryFieldCount; ++i) {
    WinSendDlgItemMsg(dialog, ID_ASSISTANT_FIELD + i, EM_SETTEXTLIMIT, MPFROMSHORT(kLimits[i]), MPVOID);
  }
  run = AssistantRun{};
  SetItemText(dialog, ID_ASSISTANT_BY_TEXT, textTable[kTextAssistantAuthor], kLocationAssistantByText);
  LoadEntryFields(dialog);
  PlaceBesideMain(dialog);
  editor.assistantOpen = 1;
}

MRESULT EXPENTRY AssistantProcedure(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_INITDLG: {
      const MRESULT result = WinDefDlgProc(dialog, message, mp1, mp2);
      InitAssistant(dialog);
      return result;
    }
    case WM_ACTIVATE:
      if (editor.assistantOpen && editor.assistantWindow == dialog) {
        if (SHORT1FROMMP(mp1) && !InVolumeMode() && editor.mode != EditorMode::Map) {
          // The main window has left the volume: the form has nothing to show.
          Quit(dialog);
          return MRFROMSHORT(0);
        }
        if (SHORT1FROMMP(mp1)) {
          SetItemText(dialog, ID_ASSISTANT_BY_TEXT, textTable[kTextAssistantAuthor], kLocationAssistantByText);
        }
        LoadEntryFields(dialog);
      }
      return WinDefDlgProc(dialog, message, mp1, mp2);
    case WM_COMMAND: {
      const USHORT command = SHORT1FROMMP(mp1);
      if (command >= ID_ASSISTANT_ATTRIBUTE && command < ID_ASSISTANT_ATTRIBUTE + 6) {
        const unsigned i = command - ID_ASSISTANT_ATTRIBUTE;
        run.workAttributes = static_cast<BYTE>(run.workAttributes ^ kAttributeNames[i].bit);
        ShowAttributeLabels(dialog);
        return MRFROMSHORT(TRUE);
      }
      if (command == DID_CANCEL || command == ID_ASSISTANT_QUIT) {
        Quit(dialog);
        return MRFROMSHORT(TRUE);
      }
      // The moves read the volume: only while the main window shows one.
      const bool volume = InVolumeMode() && editor.assistantOpen;
      switch (command) {
        case ID_ASSISTANT_NEXT_ENTRY:
          NextEntryOfForm(dialog);
          break;
        case ID_ASSISTANT_PREVIOUS_ENTRY:
          PreviousEntryOfForm(dialog);
          break;
        case ID_ASSISTANT_NEXT_SECTOR:
          if (volume) NextSectorOfForm(dialog);
          break;
        case ID_ASSISTANT_PREVIOUS_SECTOR:
          if (volume) PreviousSectorOfForm(dialog);
          break;
        case ID_ASSISTANT_ROOT:
          if (volume) RootOfForm(dialog);
          break;
        case ID_ASSISTANT_PARENT:
          if (volume) ParentOfForm(dialog);
          break;
        case ID_ASSISTANT_SELECT:
          if (volume) SelectOfForm(dialog);
          break;
        case ID_ASSISTANT_MAP:
          if (volume) MapOfForm(dialog);
          break;
        case ID_ASSISTANT_WRITE:
          if (volume) WriteOfForm(dialog);
          break;
        case ID_ASSISTANT_CANCEL_CHANGES:
          LoadEntryFields(dialog);
          break;
        case ID_ASSISTANT_HELP:
          ShowNotice(dialog, kAssistantHelpNotice);
          break;
        case ID_ASSISTANT_RETURN:
          ReturnToMain();
          break;
        default:
          break;
      }
      return MRFROMSHORT(TRUE);
    }
    case WM_CLOSE:
      Quit(dialog);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefDlgProc(dialog, message, mp1, mp2);
  }
}

}  // namespace

void LoadEntryFields(HWND dialog) {
  const unsigned char* entry = CurrentEntry();
  if (entry == nullptr) return;
  const bool fat32 = EditingFat32Volume();
  const EntryTexts texts = FormatEntryFields(DecodeDirEntry(entry, fat32));
  for (unsigned i = 0; i < kEntryFieldCount; ++i) {
    SetItemText(dialog, ID_ASSISTANT_FIELD + i, texts.text[i], static_cast<USHORT>(kLocationAssistantField + i));
  }
  // FAT32 keeps the cluster's high word in the EA handle's bytes: the field
  // shows them and is not written.
  WinEnableWindow(WinWindowFromID(dialog, ID_ASSISTANT_FIELD + FieldEaHandle), !fat32);
  run.workAttributes = DirEntryAttributes(entry);
  ShowAttributeLabels(dialog);
}

bool StoreEntryFields(HWND dialog) {
  unsigned char* entry = CurrentEntry();
  if (entry == nullptr) return false;
  EntryTexts texts = {};
  for (unsigned i = 0; i < kEntryFieldCount; ++i) ReadField(dialog, static_cast<EntryField>(i), texts.text[i]);
  unsigned char packed[kDirEntrySize];
  std::memcpy(packed, entry, kDirEntrySize);
  const PackResult result = PackDirEntry(texts, run.workAttributes, packed, EditingFat32Volume());
  if (!result.ok) {
    ShowRangeMessage(dialog, ID_ASSISTANT_FIELD + result.field, static_cast<ULONG>(result.range.low),
                     static_cast<ULONG>(result.range.high));
    return false;
  }
  if (std::memcmp(packed, entry, kDirEntrySize) != 0) {
    std::memcpy(entry, packed, kDirEntrySize);
    // The buffer now differs from the medium, as after typing into the dump;
    // typed changes before cannot be taken back over the entry.
    EndTypingHistory(editor.typingHistory);
    editor.clean = 0;
    EnableItem(IDM_WRITE_BACK_SECTOR, true);
  }
  return true;
}

bool WalkToChainStart(const FatVolumeInfo& volume, USHORT cluster, USHORT& first) {
  // A chain has at most one link per cluster of the volume; a walk longer
  // than that, or one that meets a cluster again, goes round a loop.
  const ULONG bound = volume.allocation.cUnit;
  // One flag for each value a USHORT can take, so no link can index past the end.
  std::vector<bool> seen(0x10000, false);
  USHORT current = cluster;
  seen[current] = true;
  for (ULONG steps = 0; steps <= bound; ++steps) {
    const USHORT previous = FindPreviousCluster(volume, current);
    // No cluster links to this one, so it is the start. first is written only here.
    if (previous == 0) {
      first = current;
      return true;
    }
    // In a loop 5, 6, 7, 5 a walk from 6 goes to 5, then 7, then meets 6 again and gives up.
    if (seen[previous]) return false;
    seen[previous] = true;
    current = previous;
  }
  return false;
}

void OpenAssistant() {
  if (editor.assistantOpen && editor.assistantWindow != NULLHANDLE) {
    if (editor.messageShown) {
      DosBeep(50, 100);
      return;
    }
    const HWND window = editor.assistantWindow;
    if (!WinSetFocus(HWND_DESKTOP, window)) ReportWindowError(kLocationAssistantFocus, editor.frameWindow);
    SWP place = {};
    if (WinQueryWindowPos(window, &place) && (place.fl & SWP_MINIMIZE) != 0 &&
        !WinSetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_ACTIVATE | SWP_SHOW)) {
      ReportWindowError(kLocationAssistantRestore, editor.frameWindow);
    }
    return;
  }
  // The report below is of making the dialog alone.
  ForgetWindowError();
  const HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, AssistantProcedure, NULLHANDLE, IDD_ASSISTANT, nullptr);
  if (dialog == NULLHANDLE) {
    ReportWindowError(kLocationAssistantCreate, editor.frameWindow);
    editor.assistantOpen = 0;
    editor.assistantWindow = NULLHANDLE;
    WinInvalidateRect(editor.clientWindow, nullptr, TRUE);
    return;
  }
  WinProcessDlg(dialog);
  WinDestroyWindow(dialog);
  // A closed assistant may have been followed by a new one meanwhile.
  if (editor.assistantWindow == dialog) {
    editor.assistantOpen = 0;
    editor.assistantWindow = NULLHANDLE;
  }
}

void CloseAssistant() {
  if (!editor.assistantOpen) return;
  // Cleared at once, so the assistant counts as closed before the posted message arrives. Posting
  // lets a command of the dialog that led here finish first.
  editor.assistantOpen = 0;
  if (editor.assistantWindow != NULLHANDLE) WinPostMsg(editor.assistantWindow, WM_CLOSE, MPVOID, MPVOID);
}

}  // namespace kelvor

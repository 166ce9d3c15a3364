#include "fat/volume_navigation.h"

#include <cstdint>
#include <new>
#include <optional>

#include "disk/disk_views.h"
#include "core/fat_entry.h"
#include "fat/fat32_volume.h"
#include "fat/fat_copy.h"
#include "fat/logical_drive.h"
#include "disk/track_layout.h"
#include "core/text_window.h"
#include "core/fat_volume.h"
#include "messages/location_codes.h"
#include "messages/message_numbers.h"
#include "fat/dir_entry.h"
#include "messages/message_reporter.h"
#include "messages/value_entry.h"
#include "resources/resource_ids.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/navigation_buttons.h"
#include "core/option_items.h"
#include "core/presentation_space.h"
#include "view/status_bar.h"
#include "view/sector_display.h"

namespace kelvor {
namespace {

constexpr ULONG kStepWorkAreaSize = 256;

const BIOSPARAMETERBLOCK& Bpb() { return editor.fatVolume.bpb; }

ULONG Held32(std::uint64_t value) { return value > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<ULONG>(value); }

void ChainBeep() { DosBeep(300, 50); }

void Invalidate() {
  if (!editor.mapShown) WinInvalidateRect(editor.clientWindow, nullptr, TRUE);
}

// Reads volumeSector and redraws.
void ReadAndShow() {
  OpenVolume();
  Invalidate();
}

// Each plain step starts with a work area of its own; without one the step
// still goes on, after the report.
void TakeStepWorkArea(USHORT location) {
  char* area = new (std::nothrow) char[kStepWorkAreaSize];
  if (area == nullptr) ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, location, editor.frameWindow);
  delete[] area;
}

bool HalfSectorDisplay() { return IsChecked(IDM_HALF_SECTOR); }

// The chain commands read the FAT copy; without one they refuse.
bool FatCopyHeld() {
  if (editor.fatVolume.loaded) return true;
  ShowWarning(editor.frameWindow, kNoFatCopyWarning);
  return false;
}

// The plain next step, with the unsaved-changes question first.
void PlainNextStep() {
  if (ConfirmDiscard()) VolumeNextSector();
}
void PlainPreviousStep() {
  if (ConfirmDiscard()) VolumePreviousSector();
}

// The last sector of the volume, disk-absolute.
std::uint64_t LastVolumeSector() {
  const std::uint64_t hidden = Bpb().cHiddenSectors;
  return editor.volumeSize == 0 ? hidden : hidden + editor.volumeSize - 1;
}

// The landmark moves end in the plain-sector button set.
void MoveToLandmark(ULONG sector) {
  editor.volumeSector = sector;
  ShowLandmarkButtons(false);
  ReadAndShow();
}

// The FAT the chain and cluster steps follow: a FAT12/16 volume's FAT copy,
// or a FAT32 volume's FAT read through the cache (28-bit cluster numbers; an
// entry that cannot be read ends the chain). The steps are written once over
// it.
class ChainFat {
 public:
  ChainFat() : fat32_(EditingFat32Volume()) {}

  bool Fat32() const { return fat32_; }
  // The cluster holding a disk-absolute sector; 0 outside the data area.
  std::uint32_t ClusterOf(ULONG sector) const {
    return fat32_ ? Fat32ClusterOf(sector) : SectorToCluster(Bpb(), sector);
  }
  // A cluster's first sector (a FAT12/16 cluster number is held at 0xFFFF).
  ULONG SectorOf(std::uint32_t cluster) const {
    return fat32_ ? Fat32SectorOf(cluster)
                  : ClusterToSector(Bpb(), static_cast<USHORT>(cluster > 0xFFFF ? 0xFFFF : cluster));
  }
  ULONG LastSectorOf(std::uint32_t cluster) const {
    const ULONG perCluster = fat32_ ? editor.fatVolume.fat32.boot.sectorsPerCluster : Bpb().bSectorsPerCluster;
    return Held32(std::uint64_t{SectorOf(cluster)} + perCluster - 1);
  }
  // The clusters Select > Cluster... takes.
  ULONG ClusterCount() const {
    return fat32_ ? editor.fatVolume.fat32.boot.clusterCount : editor.fatVolume.allocation.cUnit;
  }
  // The FAT can be read: a FAT12/16 volume needs its copy, and says so.
  bool Readable() const { return fat32_ || FatCopyHeld(); }
  std::uint32_t EntryOf(std::uint32_t cluster) const {
    return fat32_ ? ReadFat32Entry(cluster).value_or(kFat32EntryMask)
                  : ReadFatEntry(editor.fatVolume, static_cast<USHORT>(cluster));
  }
  bool EndsChain(std::uint32_t entry) const {
    return fat32_ ? IsFat32EndOfChain(entry) : IsEndOfChain(static_cast<USHORT>(entry), IsFat16(editor.fatVolume));
  }
  // The first cluster whose entry links to `cluster`, or 0.
  std::uint32_t PreviousOf(std::uint32_t cluster) const {
    return fat32_ ? FindPreviousFat32Cluster(cluster)
                  : FindPreviousCluster(editor.fatVolume, static_cast<USHORT>(cluster));
  }

 private:
  bool fat32_;
};

void MoveToCluster(const ChainFat& fat, std::uint32_t cluster) {
  editor.volumeSector = fat.SectorOf(cluster);
  editor.entryIndex = 0;
  ReadAndShow();
}

// The root directory's first sector: of its first cluster on FAT32.
ULONG RootSector() {
  return EditingFat32Volume() ? Fat32SectorOf(editor.fatVolume.fat32.boot.rootCluster) : RootDirectorySector(Bpb());
}

}  // namespace

void EditVolume() {
  const HWND frame = editor.frameWindow;
  // The map opens the volume for its HPFS dates after its own warnings.
  const bool forTheMap = editor.mode == EditorMode::Map;
  editor.driveSpec[1] = ':';
  editor.driveSpec[2] = 0;
  ClearTextWindow();
  WinSetWindowText(frame, textTable[kTextVolumeEditingTitle]);
  editor.mode = EditorMode::Volume;
  if (editor.nonDosMode) {
    ShowNotice(frame, kNonDosNotice);
    // No parameter block is read: the hidden sectors of a volume shown before
    // would mean nothing here. The sectors count from the drive's start.
    editor.fatVolume.bpb.cHiddenSectors = 0;
  }
  ReleaseFatCopy(editor.fatVolume);  // also forgets a refused copy of the volume before
  editor.fatVolume.allocationDrive = 0;  // read afresh for the volume opened now
  for (USHORT item = IDM_BOOT_SECTOR; item <= IDM_CLUSTER; ++item) EnableItem(item, true);
  EnableItem(IDM_SAVE_BUFFER, true);
  EnableItem(IDM_LOAD_BUFFER, true);
  ShowLandmarkButtons(false);
  if (!editor.nonDosMode) {
    LoadFatCopy();
    // A volume marked FAT whose parameter block cannot carry the FAT
    // arithmetic is shown sector by sector; the user is told once, here.
    if (IsFatDrive(editor.driveSpec[0]) && !FatFieldsUsable(Bpb())) ShowWarning(frame, kFatFieldsWarning);
  }
  // A FAT32 volume's facts, from the parameter block the copy's attempt read:
  // the volume then opens as a FAT volume.
  ReadFat32Facts();
  OpenVolume();
  // Told once, here, when a sector of this drive was read: the parameter
  // block in hand is then the drive's own.
  if (editor.transferPacket.origin == editor.driveSpec[0] && HasUncarriedSectorSize()) WarnOfUncarriedSectorSize(frame);
  if (editor.transferPacket.origin == editor.driveSpec[0] && !forTheMap) WarnOfRefusedFat32Claim(frame);
  ApplyFat32Landmarks();
  ShowPresentationSpace();
}

void VolumeNextSector() {
  TakeStepWorkArea(kLocationVolumeNext);
  // In half-sector display a sector takes two steps: 10 first half, 10 second half, 11 first half.
  // This test precedes the end test so that the second half of the last sector can still be
  // reached.
  if (HalfSectorDisplay() && !editor.secondHalfShown) {
    editor.secondHalfShown = 1;
  } else if (editor.volumeSector >= LastVolumeSector()) {
    DosBeep(300, 100);
    return;
  } else {
    ++editor.volumeSector;
    editor.secondHalfShown = 0;
  }
  ReadAndShow();
}

void VolumePreviousSector() {
  TakeStepWorkArea(kLocationVolumePrevious);
  const bool half = HalfSectorDisplay();
  // Backwards the halves come in reverse: from the first half of 11 to the second half of 10, then
  // to its first. The lower limit is the volume's first sector, not disk sector 0.
  if (half && editor.secondHalfShown) {
    editor.secondHalfShown = 0;
  } else if (editor.volumeSector <= Bpb().cHiddenSectors) {
    DosBeep(300, 100);
    return;
  } else {
    --editor.volumeSector;
    editor.secondHalfShown = half ? 1 : 0;
  }
  ReadAndShow();
}

void ChainNextSector() {
  const ChainFat fat;
  const ULONG sector = editor.volumeSector;
  const std::uint32_t cluster = fat.ClusterOf(sector);
  if (cluster == 0 || (sector < 0xFFFFFFFF && fat.ClusterOf(sector + 1) == cluster)) {
    PlainNextStep();
    return;
  }
  if (!fat.Readable()) return;
  std::uint32_t next = fat.EntryOf(cluster);
  if (fat.EndsChain(next)) {
    ChainBeep();
    ShowWarning(editor.frameWindow, kEndOfChainWarning);
    return;
  }
  if (next < 2) {
    ShowWarning(editor.frameWindow, kNotInDataAreaWarning);
    next = 2;
  }
  MoveToCluster(fat, next);
}

void ChainPreviousSector() {
  const ChainFat fat;
  const ULONG sector = editor.volumeSector;
  const std::uint32_t cluster = fat.ClusterOf(sector);
  if (cluster == 0 || (sector > 0 && fat.ClusterOf(sector - 1) == cluster)) {
    PlainPreviousStep();
    return;
  }
  if (!fat.Readable()) return;
  const std::uint32_t previous = fat.PreviousOf(cluster);
  if (previous == 0) {
    ChainBeep();
    ShowWarning(editor.frameWindow, kNoPredecessorWarning);
    return;
  }
  editor.volumeSector = fat.LastSectorOf(previous);
  editor.entryIndex = 0;
  ReadAndShow();
}

void NextCluster() {
  const ChainFat fat;
  editor.savedSector = editor.volumeSector;
  const std::uint32_t cluster = fat.ClusterOf(editor.volumeSector);
  std::uint32_t target = 2;
  if (cluster < 2) {
    ShowWarning(editor.frameWindow, kNotInDataAreaWarning);
  } else {
    if (!fat.Readable()) return;
    const std::uint32_t entry = fat.EntryOf(cluster);
    if (entry < 2) {
      ShowWarning(editor.frameWindow, kNotInDataAreaWarning);
    } else if (fat.EndsChain(entry)) {
      ChainBeep();
      ShowWarning(editor.frameWindow, kEndOfChainWarning);
      editor.volumeSector = editor.savedSector;
      return;
    } else {
      target = entry;
    }
  }
  MoveToCluster(fat, target);
}

void PreviousCluster() {
  const ChainFat fat;
  editor.savedSector = editor.volumeSector;
  const std::uint32_t cluster = fat.ClusterOf(editor.volumeSector);
  if (cluster < 2) {
    ShowWarning(editor.frameWindow, kNotInDataAreaWarning);
    MoveToCluster(fat, 2);
    return;
  }
  if (!fat.Readable()) return;
  const std::uint32_t previous = fat.PreviousOf(cluster);
  if (previous == 0) {
    ChainBeep();
    ShowWarning(editor.frameWindow, kNoPredecessorWarning);
    editor.volumeSector = editor.savedSector;
    return;
  }
  MoveToCluster(fat, previous);
}

void NextEntry() {
  if (editor.entryIndex >= kDirEntriesPerSector - 1) {
    DosBeep(60, 300);
    return;
  }
  ++editor.entryIndex;
  RenderSector('V');
  ShowPresentationSpace();
}

void PreviousEntry() {
  if (editor.entryIndex == 0) {
    DosBeep(60, 300);
    return;
  }
  --editor.entryIndex;
  RenderSector('V');
  ShowPresentationSpace();
}

void GoRootDirectory() {
  EnableStepButtons(true);
  EnableButton(RootButton, true);
  editor.directorySectorCount = 0;
  editor.volumeSector = RootSector();
  editor.entryIndex = 0;
  editor.rootSelected = 1;
  ReadAndShow();
}

void OpenSelectedEntry() {
  if (editor.activeBuffer == nullptr) return;
  editor.directorySectorCount = 0;
  const unsigned index = editor.entryIndex < kDirEntriesPerSector ? editor.entryIndex : 0;
  const unsigned char* entry = editor.activeBuffer->bytes + kDirEntrySize * index;
  const ChainFat fat;
  const ULONG start = fat.Fat32() ? DirEntryStartCluster28(entry) : DirEntryStartCluster(entry);
  if ((DirEntryAttributes(entry) & kAttributeDirectory) == 0) {
    if (DirEntryFileSize(entry) == 0) {
      ShowWarning(editor.frameWindow, kEmptyFileWarning);
      return;
    }
    EnableEntryButtons(false);
  }
  editor.volumeSector = start == 0 ? RootSector() : fat.SectorOf(start);
  editor.entryIndex = 0;
  ReadAndShow();
}

void GoLandmark(USHORT command) {
  if (editor.mode != EditorMode::Volume) return;
  const BIOSPARAMETERBLOCK& bpb = Bpb();
  switch (command) {
    case IDM_BOOT_SECTOR:
      MoveToLandmark(BootSectorOf(bpb));
      break;
    case IDM_FIRST_FAT:
      MoveToLandmark(FirstFatSector(bpb));
      break;
    case IDM_SECOND_FAT:
      if (EditingFat32Volume()) {
        // FAT32's sectors per FAT are the boot sector's 32-bit count.
        const Fat32BootSector& boot = editor.fatVolume.fat32.boot;
        if (boot.fats != 2) return;
        MoveToLandmark(Held32(std::uint64_t{BootSectorOf(bpb)} + boot.reservedSectors + boot.sectorsPerFat));
        break;
      }
      if (bpb.cFATs != 2) return;
      MoveToLandmark(SecondFatSector(bpb));
      break;
    case IDM_ROOT_DIRECTORY:
      GoRootDirectory();
      break;
    case IDM_FSINFO_SECTOR:
    case IDM_BACKUP_BOOT_SECTOR: {
      const std::optional<ULONG> sector = Fat32LandmarkSector(command);
      if (!sector || IsDisabled(command)) return;
      MoveToLandmark(*sector);
      break;
    }
    case IDM_RELATIVE_SECTOR: {
      // OK moves to the typed sector of the volume; Cancel only repaints.
      if (IsDisabled(IDM_RELATIVE_SECTOR)) return;
      const ULONG before = editor.volumeSector;
      if (EnterRelativeSector(editor.frameWindow) == kValueAccepted) {
        MoveToLandmark(Held32(std::uint64_t{editor.volumeSector} + bpb.cHiddenSectors));
      } else {
        editor.volumeSector = before;
        Invalidate();
      }
      break;
    }
    case IDM_CLUSTER: {
      if (IsDisabled(IDM_CLUSTER)) return;
      const ChainFat fat;
      const ULONG before = editor.volumeSector;
      if (EnterCluster(editor.frameWindow, fat.ClusterOf(editor.volumeSector), fat.ClusterCount()) ==
          kValueAccepted) {
        MoveToLandmark(fat.SectorOf(editor.volumeSector));
      } else {
        editor.volumeSector = before;
        Invalidate();
      }
      break;
    }
    default:
      return;
  }
  ShowPresentationSpace();
  InvalidateStatus();
}

void VolumeCylinderEntry() {
  if (IsDisabled(IDM_ABSOLUTE_CYLINDER)) return;
  const ULONG before = editor.volumeSector;
  if (EnterCylinder(editor.frameWindow) == kValueAccepted) {
    // EnterCylinder leaves a sector counted from the volume's start, so the hidden sectors are
    // added as for a relative sector.
    MoveToLandmark(Held32(std::uint64_t{editor.volumeSector} + Bpb().cHiddenSectors));
  } else {
    editor.volumeSector = before;
    Invalidate();
  }
  ShowPresentationSpace();
  InvalidateStatus();
}

void GoVolumeSector(ULONG sector) {
  MoveToLandmark(sector);
  ShowPresentationSpace();
  InvalidateStatus();
}

void VolumeHeadEntry() {
  if (IsDisabled(IDM_HEAD)) return;
  EnterHead(editor.frameWindow);
  // volumeSector is taken as EnterHead leaves it, with no hidden sectors added, and the read
  // follows whatever EnterHead returns.
  MoveToLandmark(editor.volumeSector);
  ShowPresentationSpace();
  InvalidateStatus();
}

}  // namespace kelvor

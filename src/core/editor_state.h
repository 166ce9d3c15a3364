// EditorState: the one record of what KELVOR shows, where, with which geometry,
// into which buffer and how. Every subsystem reads and writes it directly.
//
// Several display options have no field here: their only store is the check
// mark of their menu item (see option_items.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/fat_volume.h"
#include "os2.h"
#include "core/shared_value.h"
#include "core/track_layout_packet.h"
#include "core/typing_history.h"

namespace kelvor {

// What the main window shows. The numbers are stored and compared.
enum class EditorMode : std::uint8_t {
  Idle = 0,
  Busy = 1,
  SurfaceDiskette = 3,
  SurfaceDisk = 4,
  FileOpened = 5,
  FileForward = 6,
  FileBackward = 7,
  FilePointerSet = 8,
  Disk0 = 10,
  Disk1 = 11,
  Disk2 = 12,
  Disk3 = 13,
  PartitionView = 16,
  Volume = 20,
  Map = 40,
};

// Disk0 ... Disk3.
constexpr bool IsDiskMode(EditorMode mode) {
  return mode >= EditorMode::Disk0 && mode <= EditorMode::Disk3;
}
// FileOpened, FileForward and FileBackward: an element of a file is shown.
constexpr bool IsFileMode(EditorMode mode) {
  return mode == EditorMode::FileOpened || mode == EditorMode::FileForward || mode == EditorMode::FileBackward;
}
// The mode of physical disk n (0-3).
constexpr EditorMode DiskMode(unsigned disk) {
  return static_cast<EditorMode>(static_cast<unsigned>(EditorMode::Disk0) + (disk & 3));
}
// The disk number (0-3) of a disk mode.
constexpr unsigned DiskNumberOf(EditorMode mode) {
  return (static_cast<unsigned>(mode) - static_cast<unsigned>(EditorMode::Disk0)) & 3;
}

// The five display colours, and the colour code of each as it goes into a
// cell attribute (background code x 16 + foreground code).
enum ColourIndex : std::uint8_t { Black = 0, White = 1, Red = 2, Green = 3, Blue = 4 };
inline constexpr int kColourCount = 5;
inline constexpr unsigned char kColourCodes[kColourCount] = {0x0, 0xF, 0x4, 0x2, 0x1};

// The colour code of an index; an index outside the table counts as Black.
constexpr unsigned char ColourCode(unsigned index) {
  return index < kColourCount ? kColourCodes[index] : kColourCodes[Black];
}
constexpr unsigned char ColourAttribute(unsigned backgroundIndex, unsigned foregroundIndex) {
  return static_cast<unsigned char>(ColourCode(backgroundIndex) * 16 + ColourCode(foregroundIndex));
}

// The geometry of a physical disk as the device reports it.
struct DiskGeometry {
  USHORT cylinders;
  USHORT heads;
  USHORT sectorsPerTrack;
  // The sectors the disk has: cylinders x heads x sectors per track, or
  // fewer when the device reports that its last cylinder is partial. Every
  // end of the disk (ranges, paging, the surface analysis) is this one.
  ULONG totalSectors;
};

// One sector image: room for the largest sector size, plus one byte.
inline constexpr unsigned kSectorBufferSize = 1025;
struct SectorBuffer {
  unsigned char bytes[kSectorBufferSize];
};

inline constexpr int kNavigationButtonCount = 11;
inline constexpr int kMapTextLineCount = 13;
inline constexpr int kMapTextLineLength = 80;
inline constexpr int kProgramTitleLength = 80;
inline constexpr int kSurfaceTargets = 6;  // disks 0-3, diskettes A and B
inline constexpr int kDriveLetters = 26;

// The options record of the user profile (see view/profile_options.h).
inline constexpr ULONG kOptionsRecordSize = 14;

// Values of errorMode beyond the count of reported window-system errors.
inline constexpr unsigned char kErrorModeDisplay = 99;
inline constexpr unsigned char kErrorModeCancel = 100;
inline constexpr unsigned char kErrorModeIgnore = 101;

struct EditorState {
  // 1. Mode and target
  EditorMode mode = EditorMode::Idle;
  char driveSpec[3] = {0, 0, 0};  // "A:" ... "Z:" for DosOpen
  char diskSpec[3] = {0, 0, 0};   // "1:" ... "4:" for DosPhysicalDisk (disk 0-3)
  char mapReturnDrive = 0;
  EditorMode mapReturnMode = EditorMode::Idle;
  char zapDrive = 0;                                // 'A' or 'B'
  SharedValue<unsigned char> surfaceBusy[kSurfaceTargets] = {};  // disk 0-3, diskette A, diskette B (threads)
  char surveyScope = 'A';                           // 'A', 'B' or 'H'

  // 2. Position
  ULONG volumeSector = 0;  // disk-absolute: includes the volume's hidden sectors
  ULONG diskSector = 0;
  ULONG cursorOffset = 0;
  unsigned char entryIndex = 0;  // 0-15
  ULONG savedSector = 0;
  BOOL secondHalfShown = 0;
  BOOL rootSelected = 0;
  USHORT directorySectorCount = 0;

  // 3. Geometry
  DiskGeometry diskGeometry = {};
  // The current volume: its parameter block (volumeBpb), its allocation
  // record (DosQueryFSInfo level 1), the in-memory FAT and its flags.
  FatVolumeInfo fatVolume;
  ULONG volumeSize = 0;
  BOOL nonDosMode = 0;
  // Per drive letter: the letter when the drive exists (else 0), and the first
  // character of its file-system driver name ('R' for a drive not ready; 'F'
  // only for a driver named exactly "FAT", so FAT32 is never taken for FAT).
  char driveTable[kDriveLetters] = {};
  char fileSystemTable[kDriveLetters] = {};

  // 4. File target
  char* pathBuffer = nullptr;  // maximum path length + 1 bytes, allocated at start-up
  char* fileName = nullptr;    // heap copy of the name last opened, saved or loaded
  char lastFileName[CCHMAXPATH] = {};
  ULONG fileOffset = 0;
  ULONG lastBlockOffset = 0;
  ULONG blockLength = 0;
  // The file Edit > File chose, kept apart from pathBuffer, which the buffer
  // file commands reuse for their own names: stepping and writing always go
  // to the file whose element is shown.
  std::string elementFile;
  // The file named on the command line, as it was first taken.
  std::string argumentFile;
  // The offset of the element the buffer holds. A jump or a step moves
  // fileOffset only once its element has been read, so that the element
  // shown and fileOffset never disagree.
  ULONG shownOffset = 0;
  // The file that Print to File has opened for the dump lines.
  HFILE dumpFile = NULLHANDLE;

  // 5. Sector buffers
  SectorBuffer* firstBuffer = nullptr;
  SectorBuffer* secondBuffer = nullptr;
  SectorBuffer* activeBuffer = nullptr;
  BOOL clean = 1;
  BOOL blockShown = 0;
  // The packet of the last sector read into the active buffer (by a physical
  // or a logical read); the write-back uses it unchanged.
  TrackLayoutPacket transferPacket;
  // The typed changes to the active buffer since its last read or write-back
  // (Edit > Undo and Redo).
  TypingHistory typingHistory;

  // 6. Display geometry
  USHORT psColumns = 76;
  USHORT psRows = 32;
  SHORT cellWidth = 8;
  SHORT cellHeight = 8;
  SHORT defaultCellWidth = 8;
  SHORT defaultCellHeight = 8;
  SHORT visibleRows = 31;
  SHORT visibleColumns = 76;
  struct {
    SHORT row;
    SHORT column;
  } savedOrigin = {0, 0};
  LONG screenWidth = 0;
  LONG screenHeight = 0;
  LONG vScrollWidth = 0;
  LONG hScrollHeight = 0;
  LONG sizeBorderWidth = 0;
  LONG sizeBorderHeight = 0;
  LONG titleBarHeight = 0;
  LONG menuHeight = 0;
  unsigned char* screenBuffer = nullptr;  // 4 bytes a cell
  USHORT screenBufferLength = 0;

  // 7. Display and editing options (the others are menu check marks)
  unsigned char foregroundIndex = White;
  unsigned char backgroundIndex = Blue;
  unsigned char textAttribute = 0x1F;
  ULONG fontCellWidth = 8;
  ULONG fontCellHeight = 8;
  // The one area that is both the read target and the write source of the
  // profile's options record.
  unsigned char optionsRecord[kOptionsRecordSize] = {};

  // 8. Activity and error flags
  SharedValue<BOOL> printing = 0;  // set and cleared by the print thread
  BOOL assistantOpen = 0;
  BOOL messageShown = 0;
  BOOL mapShown = 0;
  USHORT savedButtonStates = 0;
  unsigned char errorMode = 0;

  // 9. Shell handles and run data
  HAB anchorBlock = NULLHANDLE;
  HMQ messageQueue = NULLHANDLE;
  HWND frameWindow = NULLHANDLE;
  HWND clientWindow = NULLHANDLE;
  HWND statusWindow = NULLHANDLE;
  HWND buttons[kNavigationButtonCount] = {};  // NxtSec ... Ctrl-t, in id order 4742-4752
  HWND returnBar = NULLHANDLE;
  HWND assistantWindow = NULLHANDLE;  // the modeless directory-entry assistant, while open
  HVPS presentationSpace = NULLHANDLE;
  HDC deviceContext = NULLHANDLE;
  PFNWP oldFrameProcedure = nullptr;
  HMQ printQueue = NULLHANDLE;
  HPOINTER programIcon = NULLHANDLE;
  char programTitle[kProgramTitleLength + 1] = {};
  int argumentCount = 0;
  char* firstArgument = nullptr;
  USHORT osVersion = 0;  // major x 256 + minor
  char (*mapTextLines)[kMapTextLineLength] = nullptr;  // kMapTextLineCount lines
  // The lines the survey of a FAT32 volume adds (empty for other volumes),
  // shown below line 12 in the volume information panel.
  char fat32SurveyLines[2][kMapTextLineLength] = {};
  // Redraws the sector view after a successful read or write of a physical
  // sector. The program sets it when it starts; while it is null nothing is
  // redrawn.
  void (*redrawSectorView)() = nullptr;

  // 10. The partition viewer: the disk whose tables are shown, and the first
  // sector of its primary extended partition (set whenever a walk starts at
  // the master boot record).
  unsigned partitionDisk = 0;
  ULONG extendedBase = 0;

  // 11. Find: the last search as its dialog took it (the bytes as typed, as
  // text or as hexadecimal pairs, case ignored, backward), which Find next
  // and Find previous repeat; and the record of a search while its worker
  // takes it over (a thread's one parameter is too narrow for a pointer).
  std::string findTyped;
  BOOL findAsText = 0;
  BOOL findIgnoreCase = 0;
  BOOL findBackward = 0;
  void* handedSearch = nullptr;
  // The record of a FAT32 volume map's walk while its worker takes it over.
  void* handedMapWalk = nullptr;
};

// The process-wide instance.
extern EditorState editor;

// Start-up work memory: mapTextLines (13 x 80 zero bytes), the 1st buffer
// (bytes 0-511 = 0xF6), the 2nd buffer (byte i = i mod 256 for i = 0-511).
// activeBuffer is left for the caller, which chooses it from the menu. Returns
// false, with nothing allocated, when memory cannot be had.
bool AllocateWorkMemory();
// Frees what AllocateWorkMemory gave; the references become null.
void FreeWorkMemory();

// The whole state back to its start: the work memory and the transfer
// packet freed, every field as the record starts. The handles it held (the
// windows, the presentation space) are forgotten, not destroyed.
void ResetEditorState();

}  // namespace kelvor

// The location codes: the number a failure report carries to say where the
// program was when a call failed (see ReportSystemError and
// ReportWindowError). The numbers are those users quote in their reports, so
// they never change; each is written here once, with the failure it stands
// for, and the call sites use the names.
//
// CODE(name, first code, codes, failure): a name covers `codes` consecutive
// numbers from `first code` on when one call site reports a row of items (the
// name plus the item's index).
#pragma once

#include <cstddef>

#include "os2.h"

namespace kelvor {

// clang-format off
#define KELVOR_LOCATION_CODES(CODE) \
  /* Start-up and the main window */ \
  CODE(kLocationWorkMemory, 99, 1, "allocating the work memory at start-up") \
  CODE(kLocationMaximumPath, 256, 1, "asking the system's maximum path length") \
  CODE(kLocationPathBuffer, 257, 1, "allocating the path buffer") \
  CODE(kLocationCellSize, 700, 1, "setting the presentation space's cell size") \
  CODE(kLocationShowPresentationSpace, 705, 1, "showing the whole presentation space") \
  CODE(kLocationFrameCreation, 1115, 1, "creating the main frame window") \
  CODE(kLocationShowFrame, 1138, 1, "showing the main frame window") \
  CODE(kLocationShowFramePosition, 1139, 1, "showing the main frame window by a position change") \
  CODE(kLocationPresentationSpace, 1215, 1, "creating the client's presentation space") \
  CODE(kLocationVideoConfigLength, 1225, 1, "asking the length of the video configuration") \
  CODE(kLocationVideoConfig, 1226, 1, "asking the video configuration") \
  CODE(kLocationOptionsApplied, 3321, 1, "applying the stored options") \
  CODE(kLocationOptionsWrite, 13156, 1, "writing the options to the profile") \
  /* Commands and title bars */ \
  CODE(kLocationPhysicalDiskTitle, 151, 1, "the title bar of the physical-disk view") \
  CODE(kLocationDiskFormatTitle, 152, 1, "the title bar of the disk-format view") \
  CODE(kLocationDiskEditTitle, 153, 1, "the title bar of disk editing") \
  CODE(kLocationPartitionTitle, 1140, 1, "the title bar of the partition view") \
  CODE(kLocationExtendedTitle, 1141, 1, "the title bar of the extended-partition view") \
  CODE(kLocationAssistantFocus, 1142, 1, "moving the focus to the open directory assistant") \
  CODE(kLocationAssistantRestore, 1143, 1, "restoring the open directory assistant") \
  CODE(kLocationAssistantCreate, 1145, 1, "running the directory assistant") \
  CODE(kLocationFileEditTitle, 1152, 1, "the title bar of file editing") \
  CODE(kLocationLoadTitle, 1153, 1, "the title bar of loading a buffer") \
  CODE(kLocationRecheckTitle, 1154, 1, "the title bar of re-checking the drives") \
  CODE(kLocationEndMenuMode, 1155, 1, "ending the menu mode before a navigation button") \
  CODE(kLocationLeaveMapTitle, 1156, 1, "the title bar on leaving the map") \
  /* Physical disks */ \
  CODE(kLocationDiskWrite, 510, 1, "writing back a disk sector, or refusing it when nothing was read") \
  CODE(kLocationDiskRelease, 515, 1, "releasing the disk handle after a write-back") \
  CODE(kLocationDiskHandle, 520, 1, "asking the disk handle for a write-back") \
  CODE(kLocationDiskCount, 630, 1, "counting the physical disks") \
  CODE(kLocationDiskLineMemory, 635, 1, "allocating the geometry line") \
  CODE(kLocationDiskGeometryHandle, 640, 1, "asking the disk handle for the geometry") \
  CODE(kLocationDiskParameters, 645, 1, "reading the disk's device parameters") \
  CODE(kLocationDiskGeometryRelease, 650, 1, "releasing the disk handle after the geometry") \
  CODE(kLocationDiskRead, 665, 1, "reading a disk sector, or refusing a position the geometry cannot locate") \
  CODE(kLocationDiskPrevious, 679, 1, "the work area of the previous disk sector") \
  CODE(kLocationDiskNext, 685, 1, "the work area of the next disk sector") \
  CODE(kLocationTrackLayoutMemory, 862, 1, "allocating a track-layout packet") \
  CODE(kLocationTrackDumpMemory, 863, 1, "allocating the line of the track-layout dump") \
  /* Logical volumes */ \
  CODE(kLocationWritePosition, 527, 1, "positioning a volume for a write") \
  CODE(kLocationWriteLock, 528, 1, "locking a volume for a write") \
  CODE(kLocationWriteFallback, 529, 1, "writing a volume sector after the track write failed") \
  CODE(kLocationWriteUnlock, 530, 1, "unlocking a volume after a write") \
  CODE(kLocationWriteShort, 531, 1, "a volume write that wrote less than a sector") \
  CODE(kLocationWriteClose, 532, 1, "closing a volume after a write") \
  CODE(kLocationWriteOpen, 535, 1, "opening a volume for a write-back") \
  CODE(kLocationSurveyMemory, 550, 1, "allocating the line of the drive survey") \
  CODE(kLocationSurveyAttach, 570, 1, "asking a drive's attachment in the drive survey") \
  CODE(kLocationVolumeMemory, 580, 1, "allocating the line of the volume survey") \
  CODE(kLocationVolumeOpen, 581, 1, "opening a volume for the volume survey") \
  CODE(kLocationVolumeBpb, 582, 1, "reading a volume's or a diskette's parameter block") \
  CODE(kLocationVolumeClose, 583, 1, "closing a volume after its parameter block") \
  CODE(kLocationVolumeLabel, 585, 1, "reading a volume's label") \
  CODE(kLocationVolumeAllocation, 590, 1, "reading a volume's allocation record") \
  CODE(kLocationVolumeAttach, 605, 1, "asking a volume's attachment") \
  CODE(kLocationVolumePathLength, 610, 1, "asking the path length for a volume") \
  CODE(kLocationVolumeReopen, 615, 1, "opening a volume again") \
  CODE(kLocationVolumeRebpb, 620, 1, "reading a volume's parameter block again") \
  CODE(kLocationVolumeLast, 625, 1, "the last step of the volume survey") \
  CODE(kLocationReadPosition, 676, 1, "positioning a volume for a read") \
  CODE(kLocationReadFallback, 677, 1, "reading a volume sector after the track read failed") \
  CODE(kLocationVolumeRead, 678, 1, "reading a volume sector, or refusing a geometry without heads or sectors") \
  CODE(kLocationVolumePrevious, 680, 1, "the work area of the previous volume sector") \
  CODE(kLocationVolumeNext, 690, 1, "the work area of the next volume sector") \
  CODE(kLocationOpenBpb, 710, 1, "reading the parameter block of a volume being opened") \
  CODE(kLocationOpenClose, 715, 1, "closing a volume being opened") \
  CODE(kLocationOpenTest, 720, 1, "the test open of a volume") \
  /* The FAT copy */ \
  CODE(kLocationFatCopyOpen, 847, 1, "opening the volume for its FAT copy") \
  CODE(kLocationFatCopyMemory, 849, 1, "allocating the FAT copy") \
  CODE(kLocationFatCopyPosition, 853, 1, "positioning the volume for a FAT sector") \
  CODE(kLocationFatCopyRead, 855, 1, "reading a FAT sector") \
  CODE(kLocationFatCopyClose, 859, 1, "closing the volume after its FAT copy") \
  CODE(kLocationFatCopyParameters, 861, 1, "a failed open of the volume for its FAT copy, reported again") \
  /* The sector view and the buffers */ \
  CODE(kLocationBufferTransfer, 533, 1, "reading or writing a buffer file") \
  CODE(kLocationNoLineBuffer, 540, 1, "allocating the line of the sector view") \
  CODE(kLocationFileModeWrite, 541, 1, "writing a row of the sector view in the file modes") \
  CODE(kLocationSectorWrite, 542, 1, "writing a row of the sector view in the other modes") \
  CODE(kLocationPrintImage, 399, 1, "allocating the print image") \
  /* File elements */ \
  CODE(kLocationFileForwardAfterDiscardRead, 725, 1, "reading the next element after a discard") \
  CODE(kLocationFileForwardAfterDiscardSeek, 730, 1, "positioning for the next element after a discard") \
  CODE(kLocationFileForwardAfterDiscardOpen, 735, 1, "opening for the next element after a discard") \
  CODE(kLocationFileRereadAfterDiscardRead, 740, 1, "reading the element again after a discard") \
  CODE(kLocationFileRereadAfterDiscardSeek, 745, 1, "positioning for the element again after a discard") \
  CODE(kLocationFileRereadAfterDiscardOpen, 750, 1, "opening for the element again after a discard") \
  CODE(kLocationFileBackwardAfterDiscardRead, 755, 1, "reading the previous element after a discard") \
  CODE(kLocationFileBackwardAfterDiscardSeek, 760, 1, "positioning for the previous element after a discard") \
  CODE(kLocationFileBackwardAfterDiscardOpen, 765, 1, "opening for the previous element after a discard") \
  CODE(kLocationFileFirstOpen, 768, 1, "opening a file again with sharing deny-none") \
  CODE(kLocationFileFirstLookSeek, 770, 1, "learning the size of a file") \
  CODE(kLocationFileFirstLookRead, 780, 1, "reading the first element of a file") \
  CODE(kLocationFileFirstLookOpen, 785, 1, "opening a file for its first element") \
  CODE(kLocationFileForwardRead, 790, 1, "reading the next element") \
  CODE(kLocationFileForwardSeek, 795, 1, "positioning for the next element") \
  CODE(kLocationFileForwardOpen, 800, 1, "opening for the next element") \
  CODE(kLocationFileBackwardRead, 805, 1, "reading the previous element") \
  CODE(kLocationFileBackwardSeek, 810, 1, "positioning for the previous element") \
  CODE(kLocationFileBackwardOpen, 815, 1, "opening for the previous element") \
  CODE(kLocationFileWrite, 820, 1, "writing an element into its file") \
  CODE(kLocationFileWriteSeek, 825, 1, "positioning a file for writing its element") \
  CODE(kLocationFileWriteOpen, 830, 1, "opening a file for writing its element") \
  CODE(kLocationGoToOffsetFileSize, 6005, 1, "learning the size of a file for Go to offset") \
  /* The diskette erase */ \
  CODE(kLocationEraseTitle, 194, 1, "the title bar of the diskette erase") \
  CODE(kLocationEraseOpen, 827, 1, "opening the diskette, or the abort line after it or after a refusal") \
  CODE(kLocationEraseParameters, 828, 1, "reading the diskette's parameter block, or the abort line after it") \
  CODE(kLocationEraseLock, 829, 1, "locking the diskette") \
  CODE(kLocationEraseStart, 831, 1, "allocating the FAT, or writing the heading and the first three dots") \
  CODE(kLocationEraseFatReadDot, 832, 1, "the dot after the FAT was read") \
  CODE(kLocationEraseFatClearedDot, 833, 1, "the dot after the FAT was cleared") \
  CODE(kLocationEraseFatsWrittenDot, 834, 1, "the dot after the FATs were written") \
  CODE(kLocationEraseRedetermine, 835, 1, "redetermining the diskette's medium") \
  CODE(kLocationEraseRedeterminedDot, 836, 1, "the dot after the medium was redetermined") \
  CODE(kLocationEraseUnlock, 837, 1, "unlocking the diskette") \
  CODE(kLocationEraseUnlockedDot, 840, 1, "the dot after the diskette was unlocked") \
  CODE(kLocationEraseClose, 841, 1, "closing the diskette") \
  CODE(kLocationEraseClosedDot, 842, 1, "the dot after the diskette was closed") \
  CODE(kLocationEraseDoneLine, 843, 1, "the final line of the erase") \
  CODE(kLocationEraseAbort, 844, 1, "unlocking the diskette after a failure, or the abort line after it") \
  CODE(kLocationEraseTransfer, 845, 1, "reading or writing the diskette's sectors") \
  CODE(kLocationEraseRootMemory, 846, 1, "allocating the root directory") \
  /* The surface analysis */ \
  CODE(kLocationSurfaceDisketteOpen, 3126, 1, "opening a diskette for the surface analysis") \
  CODE(kLocationSurfaceRecord, 3127, 1, "allocating the analysis record, or refusing a geometry without tracks") \
  CODE(kLocationSurfaceWorkerStart, 3128, 1, "starting the analysis worker") \
  CODE(kLocationSurfaceTrackMemory, 3129, 1, "allocating the track buffer") \
  CODE(kLocationSurfaceDiskHandle, 3130, 1, "asking the disk handle for the analysis") \
  CODE(kLocationSurfaceDiskRead, 3131, 1, "reading a disk track") \
  CODE(kLocationSurfaceDisketteRead, 3132, 1, "reading a diskette track, or releasing the analysis's disk handle") \
  CODE(kLocationSurfaceOkText, 3326, 1, "the button text of the analysis dialog") \
  CODE(kLocationSurfaceFromText, 3327, 1, "the first cylinder of the analysis dialog") \
  CODE(kLocationSurfaceToText, 3328, 1, "the last cylinder of the analysis dialog") \
  CODE(kLocationSurfaceMaximumText, 3329, 1, "the highest cylinder of the analysis dialog") \
  CODE(kLocationSurfaceProgressDialog, 13127, 1, "running the analysis's progress dialog") \
  CODE(kLocationSurfaceStopText, 13226, 1, "the stop button of the progress dialog") \
  CODE(kLocationSurfacePlacing, 13227, 1, "placing the progress dialog") \
  /* Find */ \
  CODE(kLocationFindDiskHandle, 6010, 1, "asking the disk handle for a search") \
  CODE(kLocationFindDriveOpen, 6011, 1, "opening the drive for a search") \
  CODE(kLocationFindFileOpen, 6012, 1, "opening the file for a search") \
  CODE(kLocationFindWorkerStart, 6013, 1, "starting the search worker") \
  CODE(kLocationFindProgressDialog, 6014, 1, "running the search's progress window") \
  /* The directory assistant and the map */ \
  CODE(kLocationAssistantField, 2056, 11, "the texts of the entry fields, one code a field") \
  CODE(kLocationAssistantAttributeLabel, 2067, 6, "the attribute labels, one code an attribute") \
  CODE(kLocationAssistantStatusLine, 2073, 1, "the status line of the assistant") \
  CODE(kLocationAssistantByText, 2074, 1, "the author line of the assistant") \
  CODE(kLocationAssistantPlacing, 12058, 1, "placing the assistant") \
  CODE(kLocationMapTitle, 3155, 1, "the title bar of the volume map") \
  CODE(kLocationEmptyMapTitle, 13155, 1, "the title bar of the empty map of a cluster listing") \
  CODE(kLocationMapDriveOpen, 6015, 1, "opening the drive for a FAT32 map") \
  CODE(kLocationMapWorkerStart, 6016, 1, "starting the FAT32 map's worker") \
  CODE(kLocationMapProgressDialog, 6017, 1, "running the FAT32 map's progress window") \
  /* The drive check and the panels */ \
  CODE(kLocationDriveCheckDialog, 3201, 1, "running the drive-check dialog") \
  CODE(kLocationDriveCheckFrame, 3202, 1, "the picture's frame when it is prepared") \
  CODE(kLocationDriveCheckMemoryContext, 3203, 1, "opening the picture's memory device") \
  CODE(kLocationDriveCheckMemorySpace, 3204, 1, "creating the picture's presentation space") \
  CODE(kLocationDriveCheckDrawingMode, 3205, 1, "setting the picture's drawing mode") \
  CODE(kLocationDriveCheckBitmapFormats, 3206, 1, "asking the display's bitmap formats") \
  CODE(kLocationDriveCheckBitmap, 3207, 1, "creating the picture's bitmap") \
  CODE(kLocationDriveCheckShrinkFrame, 3209, 1, "the picture's frame when it shrinks") \
  CODE(kLocationDriveCheckReleaseSpace, 3210, 1, "releasing the dialog's presentation space") \
  CODE(kLocationDriveCheckDeleteBitmap, 3211, 1, "deleting the picture's bitmap") \
  CODE(kLocationDriveCheckDestroySpace, 3212, 1, "destroying the picture's presentation space") \
  CODE(kLocationDriveCheckDialogSpace, 13204, 1, "getting the dialog's presentation space") \
  CODE(kLocationDriveCheckDrawPicture, 13208, 1, "drawing the picture") \
  CODE(kLocationDriveCheckFill, 13210, 1, "filling behind the shrinking picture") \
  CODE(kLocationContextButton, 12047, 1, "the button text of the context help") \
  CODE(kLocationTopicButton, 13126, 1, "the button text of a topic panel") \
  /* Message boxes */ \
  CODE(kLocationBoxUpperText, 3213, 1, "the upper text of a warning or notice") \
  CODE(kLocationBoxLowerText, 3214, 1, "the lower text of a warning or notice") \
  CODE(kLocationBoxButton, 3215, 1, "the button text of a warning or notice") \
  CODE(kLocationQuestionUpperText, 13215, 1, "the upper text of a question") \
  CODE(kLocationQuestionLowerText, 13216, 1, "the lower text of a question") \

// clang-format on

#define KELVOR_LOCATION_CONSTANT(name, code, codes, failure) inline constexpr USHORT name = code;
// Each row becomes one USHORT constant with the row's first code; the other two arguments are
// dropped here and live on in kLocationCodes. A row with a wider span is used as name plus index:
// kLocationAssistantField is 2056 with 11 codes, so its items report 2056 to 2066, and
// kLocationAssistantAttributeLabel goes on at 2067. An index past the span would report a number
// of another row, so the span has to grow together with the items it stands for.
KELVOR_LOCATION_CODES(KELVOR_LOCATION_CONSTANT)
#undef KELVOR_LOCATION_CONSTANT

// Five codes stand for a second failure as well; users know both by these
// numbers, so both keep them. The names below are of the second failures.
// The abort line after the erase failed to lock (the file element's write open).
inline constexpr USHORT kLocationEraseLockAbortLine = kLocationFileWriteOpen;
// A write-back refused on a volume with nothing read from it (the volume's
// write open).
inline constexpr USHORT kLocationVolumeRefused = kLocationWriteOpen;
// The title bar set back when file editing cannot keep the file's name (the
// partition view's title bar).
inline constexpr USHORT kLocationFileResetTitle = kLocationPartitionTitle;
// The title bar of saving a buffer (the title bar on leaving the map).
inline constexpr USHORT kLocationSaveTitle = kLocationLeaveMapTitle;
// The button text of the volume information panel over the map (opening a
// diskette for the surface analysis).
inline constexpr USHORT kLocationMapPanelButton = kLocationSurfaceDisketteOpen;

// The table itself, for the checks below and the tests.
struct LocationCode {
  // The number that the row's constant has, and the start of the range first ... first + codes -
  // 1. The attribute labels start at 2067 with 6 codes and so end at 2072; 2073 already belongs to
  // the status line. LocationCodesFrom searches by this member, and the overlap check below keeps
  // it unique.
  USHORT first;
  // At least 1 in every row: 11 for the entry fields, 6 for the attribute labels, 1 for the
  // others. It must not be 0. LocationCodesFrom could then not be told from its answer for an
  // unknown number, and the overlap check would let a second row with the same first code pass,
  // because an empty range shares no number with another.
  USHORT codes;
  // The constant's identifier as text, so it follows a renaming in the table by itself. It points
  // to a string literal, which lasts as long as the program and is not to be freed. The constants
  // for the second failures have no row and therefore no name here: 830 is listed as
  // kLocationFileWriteOpen, never as kLocationEraseLockAbortLine.
  const char* name;
  // A string literal like the name. Some texts join two failures with "or", such as the one of
  // 665, which stands for a failed read and for a refused position; the number alone does not tell
  // which of them happened. For a code with a second constant above, the text speaks of the first
  // failure only: 830 reads as opening a file for writing its element, although the abort line of
  // the erase carries the same number.
  const char* failure;
};

// The second use of the table: KELVOR_LOCATION_CODES calls whichever macro it is handed, so the
// constants and these rows cannot drift apart. The values stand in the order of LocationCode's
// members, and a change of that order has to be made here too. The first row becomes
// LocationCode{99, 1, "kLocationWorkMemory", "allocating the work memory at start-up"},. The
// braces also refuse a code above 65535 at compile time, as a narrowing to USHORT.
#define KELVOR_LOCATION_ROW(name, code, codes, failure) LocationCode{code, codes, #name, failure},
// The array takes its length from the rows, so a new failure needs only its line in the table.
// Being constexpr, it can be walked by the check below while compiling; being inline, it is one
// object for all sources that include this header. The rows are grouped by topic and not sorted by
// number: 399 comes after 542, and 151 after 13156. A search therefore has to walk them and cannot
// halve the range.
inline constexpr LocationCode kLocationCodes[] = {KELVOR_LOCATION_CODES(KELVOR_LOCATION_ROW)};
#undef KELVOR_LOCATION_ROW

// The number of codes the entry starting at `first` covers (0: no entry starts there).
constexpr USHORT LocationCodesFrom(USHORT first) {
  // Only the start of a row is compared, not its whole range: 2056 gives 11, but 2057 gives 0,
  // although it is the code of the second entry field. The function is for asking how many items a
  // named constant has room for, not for finding the row of a reported number. As it is constexpr,
  // that room can be held against the number of items at compile time.
  for (const LocationCode& entry : kLocationCodes) {
    // The first match is the only one, since no two rows share a number, so the order of the rows
    // does not matter. A constant for a second failure is found through the code it shares:
    // kLocationSaveTitle equals 1156 and gets the 1 of kLocationLeaveMapTitle.
    if (entry.first == first) return entry.codes;
  }
  // Cannot be mistaken for a span, as no row covers 0 codes. A number in the middle of a span,
  // such as 2060, ends here as well.
  return 0;
}

// True when no number lies in two entries.
constexpr bool LocationCodesAreDistinct() {
  // The size of the whole array divided by that of one row. This works because kLocationCodes is
  // visible here as an array; passed through a pointer parameter, it would lose its length. The
  // count follows the table without any number to keep up to date.
  constexpr std::size_t count = sizeof kLocationCodes / sizeof kLocationCodes[0];
  // Compares every row with every later one, so the work grows with the square of the number of
  // rows. For the check below it is done by the compiler and costs the running program nothing.
  // Compilers limit the steps of such an evaluation, which a very much longer table could reach.
  for (std::size_t i = 0; i < count; ++i) {
    // Starting behind i leaves out the comparison of a row with itself, which would always count
    // as an overlap. It also leaves out the mirrored pair, which is not needed because the test
    // below gives the same answer for both orders. For the last row, j starts at count and the
    // loop does not run.
    for (std::size_t j = i + 1; j < count; ++j) {
      const LocationCode& a = kLocationCodes[i];
      const LocationCode& b = kLocationCodes[j];
      // Two ranges share a number exactly when each starts before the other ends. For the entry
      // fields and the attribute labels, 2056 < 2073 holds but 2067 < 2067 does not, so neighbours
      // pass. With 12 codes for the fields the second test would be 2067 < 2068, and the shared
      // 2067 would be found. Two rows of one code each collide only when the codes are equal. The
      // sums are made in int, so a range near 65535 does not wrap.
      if (a.first < b.first + b.codes && b.first < a.first + a.codes) return false;
    }
  }
  // Reached only when no pair has overlapped. The answer covers the rows of the table alone;
  // constants defined outside it are not looked at.
  return true;
}
// A new row with a number already taken stops the build of every source that includes this header,
// so two rows cannot come to report the same number. The message does not name the rows; the new
// number has to be looked up against the starts and the spans. A failure meant to share a code
// therefore cannot be a row of its own: it needs a constant set equal to the existing one, as the
// five above. The check has to stand after the function's body, which the compiler needs to
// evaluate it.
static_assert(LocationCodesAreDistinct(), "two entries of the location codes share a number");

}  // namespace kelvor

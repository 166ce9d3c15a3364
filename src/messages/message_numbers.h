// The numbered messages the program shows with ShowWarning, ShowNotice and
// AskYesNo. Message n is the pair of text-table entries 2n (the upper text or
// title) and 2n + 1 (the lower text); the name says the box kind it is shown
// in.
#pragma once

#include "os2.h"

namespace kelvor {

// Cluster navigation.
inline constexpr USHORT kNotInDataAreaWarning = 0;
inline constexpr USHORT kEndOfChainWarning = 1;
inline constexpr USHORT kNoPredecessorWarning = 2;
// The Ctrl-t button.
inline constexpr USHORT kCtrlTNotice = 3;
// Title and body composed by the caller in the work entries just before it is
// shown (see ComposedMessage); shown as any kind.
inline constexpr USHORT kComposedMessage = 4;
// Typing while half sectors are shown.
inline constexpr USHORT kHalfSectorWarning = 5;
// An unsupported sector size in the non-DOS dialog.
inline constexpr USHORT kSectorSizeNotice = 6;
// The partition viewer.
inline constexpr USHORT kNoSignatureWarning = 7;
inline constexpr USHORT kNoExtendedWarning = 8;
// The GPT view: the table read has faults (listed in the view).
inline constexpr USHORT kGptFaultsWarning = 111;
// The directory assistant.
inline constexpr USHORT kAssistantHelpNotice = 12;
inline constexpr USHORT kNotSubdirectoryWarning = 13;
inline constexpr USHORT kEmptyFileWarning = 14;
// Help > Keys.
inline constexpr USHORT kKeysNotice = 15;
// An operating system newer than the program knows.
inline constexpr USHORT kNewerSystemNotice = 17;
// The medium in a drive was changed.
inline constexpr USHORT kDiskChangeNotice = 19;
// The file element writer.
inline constexpr USHORT kFileInUseWarning = 20;
inline constexpr USHORT kFirstWriteQuestion = 21;
inline constexpr USHORT kSecondWriteQuestion = 22;
// The diskette erase refused: not a diskette, not a diskette's size, sectors
// larger than 512 bytes.
inline constexpr USHORT kEraseNotDisketteWarning = 23;
inline constexpr USHORT kEraseNotDisketteSizeWarning = 101;
inline constexpr USHORT kEraseLargeSectorsWarning = 102;
// Context help asked for where there is none.
inline constexpr USHORT kNoHelpHereNotice = 24;
// The non-DOS option is on.
inline constexpr USHORT kNonDosNotice = 47;
// The volume map needs a FAT volume.
inline constexpr USHORT kNotFatNotice = 48;
// The FAT is larger than the copy the program holds, so it is not loaded.
inline constexpr USHORT kFatTooLargeWarning = 49;
// A FAT volume whose parameter block cannot be used.
inline constexpr USHORT kFatFieldsWarning = 109;
// A cluster command without a FAT copy.
inline constexpr USHORT kNoFatCopyWarning = 110;
// Find: no match; bytes typed that are no hexadecimal pairs.
inline constexpr USHORT kNoMatchNotice = 112;
inline constexpr USHORT kNotHexPairsWarning = 108;

}  // namespace kelvor

// Resource numbers of the file dialogs of the 16-bit build: Save As (900)
// and Open (1000), their controls and their string resources.
#pragma once

namespace kelvor {

inline constexpr unsigned short IDD_SAVE_AS16 = 900;
inline constexpr unsigned short ID_SAVE_AS_NAME = 901;
inline constexpr unsigned short ID_SAVE_AS_DIRECTORIES = 902;
// 903 is left out: Save As has no list of files, and its other control numbers are those of Open
// less 100, such as 904 for 1004.
inline constexpr unsigned short ID_SAVE_AS_DIRECTORY_LINE = 904;
inline constexpr unsigned short ID_SAVE_AS_OK = 905;
inline constexpr unsigned short ID_SAVE_AS_CANCEL = 906;
inline constexpr unsigned short ID_SAVE_AS_HELP = 907;

inline constexpr unsigned short IDD_OPEN16 = 1000;
inline constexpr unsigned short ID_OPEN_NAME = 1001;
inline constexpr unsigned short ID_OPEN_DIRECTORIES = 1002;
inline constexpr unsigned short ID_OPEN_FILES = 1003;
inline constexpr unsigned short ID_OPEN_DIRECTORY_LINE = 1004;
inline constexpr unsigned short ID_OPEN_OK = 1005;
inline constexpr unsigned short ID_OPEN_CANCEL = 1006;
inline constexpr unsigned short ID_OPEN_HELP = 1007;

// Save As texts 801-809, Open texts 1000-1009.
inline constexpr unsigned short IDS_SAVE_NOT_READY = 801;
// Most Save As texts have their Open counterpart 201 higher, for example bad path 803 and 1004.
// The exceptions are the pattern (809 and 1000) and the pair 804 and 1005, which hold unrelated
// messages, so do not compute one number from the other.
inline constexpr unsigned short IDS_SAVE_NOT_READY_OTHER = 802;
inline constexpr unsigned short IDS_SAVE_BAD_PATH = 803;
inline constexpr unsigned short IDS_SAVE_OVERWRITE = 804;
inline constexpr unsigned short IDS_SAVE_DOS_ERROR = 805;
inline constexpr unsigned short IDS_SAVE_NO_MEMORY = 806;
inline constexpr unsigned short IDS_SAVE_NO_HELP = 807;
inline constexpr unsigned short IDS_SAVE_TITLE = 808;
inline constexpr unsigned short IDS_SAVE_PATTERN = 809;
// These numbers repeat those of the Open dialog and its controls: 1001 is both a text and the name
// field. That causes no clash, because strings, dialogs and control windows are looked up
// separately, but a constant must be used only for its own kind.
inline constexpr unsigned short IDS_OPEN_PATTERN = 1000;
inline constexpr unsigned short IDS_OPEN_NOT_FOUND = 1001;
inline constexpr unsigned short IDS_OPEN_NOT_READY = 1002;
inline constexpr unsigned short IDS_OPEN_NOT_READY_OTHER = 1003;
inline constexpr unsigned short IDS_OPEN_BAD_PATH = 1004;
inline constexpr unsigned short IDS_OPEN_NO_NAME = 1005;
inline constexpr unsigned short IDS_OPEN_DOS_ERROR = 1006;
inline constexpr unsigned short IDS_OPEN_NO_MEMORY = 1007;
inline constexpr unsigned short IDS_OPEN_NO_HELP = 1008;
inline constexpr unsigned short IDS_OPEN_TITLE = 1009;

}  // namespace kelvor

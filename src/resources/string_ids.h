// Numbers of the string resources (WinLoadString).
#pragma once

namespace kelvor {

inline constexpr unsigned short IDS_ALL_FILES = 4797;             // "*"
inline constexpr unsigned short IDS_TITLE_SEPARATOR = 4798;       // " - "
inline constexpr unsigned short IDS_UNSAVED_EXIT = 4799;          // the unsaved-changes question at exit
inline constexpr unsigned short IDS_SAME_COLOURS = 4801;          // foreground equals background
inline constexpr unsigned short IDS_PRINT_IN_PROGRESS = 4809;
inline constexpr unsigned short IDS_UNSAVED_CONTINUE = 4816;      // the unsaved-changes question of a move
inline constexpr unsigned short IDS_NOT_YET_IMPLEMENTED = 4819;
inline constexpr unsigned short IDS_QUIT_NOW = 4820;
inline constexpr unsigned short IDS_DRIVE_CHECK_HELP = 4826;
// Beyond the texts of the resources: the notices of a print that made no job
// and of a job abandoned at exit (formats with one %s, the queue's name).
inline constexpr unsigned short IDS_NOTHING_PRINTED = 6120;
inline constexpr unsigned short IDS_PRINT_ABANDONED = 6121;
// Select > Go to offset: the title of its value entry and the prompts for a
// disk, a volume and a file.
inline constexpr unsigned short IDS_GO_TO_OFFSET_TITLE = 6050;
inline constexpr unsigned short IDS_OFFSET_ON_DISK = 6051;
inline constexpr unsigned short IDS_OFFSET_IN_VOLUME = 6052;
inline constexpr unsigned short IDS_OFFSET_IN_FILE = 6053;

// The longest text a caller fetches into a work text.
inline constexpr int kStringResourceMax = 200;

}  // namespace kelvor

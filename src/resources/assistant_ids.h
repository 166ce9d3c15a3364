// Resource numbers of the directory-entry assistant (dialog 5200, a number
// of the program's own: the window has none of its own).
#pragma once

namespace kelvor {

inline constexpr unsigned short IDD_ASSISTANT = 5200;
inline constexpr unsigned short ID_ASSISTANT_STATUS = 5201;     // the status line at the top
inline constexpr unsigned short ID_ASSISTANT_NAME_GROUP = 5202;  // "filename"
inline constexpr unsigned short ID_ASSISTANT_ATTRIBUTE_GROUP = 5203;
inline constexpr unsigned short ID_ASSISTANT_WARNING_GROUP = 5204;
inline constexpr unsigned short ID_ASSISTANT_WARNING = 5205;
inline constexpr unsigned short ID_ASSISTANT_HEX_NOTE = 5206;
inline constexpr unsigned short ID_ASSISTANT_BY = 5207;
inline constexpr unsigned short ID_ASSISTANT_BY_TEXT = 5208;  // text-table entry 20
inline constexpr unsigned short ID_ASSISTANT_ICON = 5209;

// The eleven entry fields, in the order of EntryField (fat/dir_entry.h),
// and their labels (field id + 20).
inline constexpr unsigned short ID_ASSISTANT_FIELD = 5210;  // 5210-5220
inline constexpr unsigned short ID_ASSISTANT_FIELD_LABEL = 5230;  // 5230-5240

// The six attribute buttons (Arc Dir Vol Sys Hid R/O) and their state labels.
inline constexpr unsigned short ID_ASSISTANT_ATTRIBUTE = 5241;        // 5241-5246
inline constexpr unsigned short ID_ASSISTANT_ATTRIBUTE_STATE = 5247;  // 5247-5252

inline constexpr unsigned short ID_ASSISTANT_CANCEL_CHANGES = 5253;
inline constexpr unsigned short ID_ASSISTANT_WRITE = 5254;
inline constexpr unsigned short ID_ASSISTANT_PREVIOUS_ENTRY = 5255;
inline constexpr unsigned short ID_ASSISTANT_NEXT_ENTRY = 5256;
inline constexpr unsigned short ID_ASSISTANT_PREVIOUS_SECTOR = 5257;
inline constexpr unsigned short ID_ASSISTANT_NEXT_SECTOR = 5258;
inline constexpr unsigned short ID_ASSISTANT_ROOT = 5259;
inline constexpr unsigned short ID_ASSISTANT_PARENT = 5260;
inline constexpr unsigned short ID_ASSISTANT_SELECT = 5261;
inline constexpr unsigned short ID_ASSISTANT_MAP = 5262;
inline constexpr unsigned short ID_ASSISTANT_RETURN = 5263;
inline constexpr unsigned short ID_ASSISTANT_HELP = 5264;
inline constexpr unsigned short ID_ASSISTANT_QUIT = 5265;

}  // namespace kelvor

// Resource numbers of the directory-entry assistant (dialog 4900, a number
// of the program's own: the window has none of its own).
#pragma once

namespace kelvor {

inline constexpr unsigned short IDD_ASSISTANT = 4900;
inline constexpr unsigned short ID_ASSISTANT_STATUS = 4901;     // the status line at the top
inline constexpr unsigned short ID_ASSISTANT_NAME_GROUP = 4902;  // "filename"
inline constexpr unsigned short ID_ASSISTANT_ATTRIBUTE_GROUP = 4903;
inline constexpr unsigned short ID_ASSISTANT_WARNING_GROUP = 4904;
inline constexpr unsigned short ID_ASSISTANT_WARNING = 4905;
inline constexpr unsigned short ID_ASSISTANT_HEX_NOTE = 4906;
inline constexpr unsigned short ID_ASSISTANT_BY = 4907;
inline constexpr unsigned short ID_ASSISTANT_BY_TEXT = 4908;  // text-table entry 20
inline constexpr unsigned short ID_ASSISTANT_ICON = 4909;

// The eleven entry fields, in the order of EntryField (fat/dir_entry.h),
// and their labels (field id + 20).
inline constexpr unsigned short ID_ASSISTANT_FIELD = 4910;  // 4910-4920
inline constexpr unsigned short ID_ASSISTANT_FIELD_LABEL = 4930;  // 4930-4940

// The six attribute buttons (Arc Dir Vol Sys Hid R/O) and their state labels.
inline constexpr unsigned short ID_ASSISTANT_ATTRIBUTE = 4941;        // 4941-4946
inline constexpr unsigned short ID_ASSISTANT_ATTRIBUTE_STATE = 4947;  // 4947-4952

inline constexpr unsigned short ID_ASSISTANT_CANCEL_CHANGES = 4953;
inline constexpr unsigned short ID_ASSISTANT_WRITE = 4954;
inline constexpr unsigned short ID_ASSISTANT_PREVIOUS_ENTRY = 4955;
inline constexpr unsigned short ID_ASSISTANT_NEXT_ENTRY = 4956;
inline constexpr unsigned short ID_ASSISTANT_PREVIOUS_SECTOR = 4957;
inline constexpr unsigned short ID_ASSISTANT_NEXT_SECTOR = 4958;
inline constexpr unsigned short ID_ASSISTANT_ROOT = 4959;
inline constexpr unsigned short ID_ASSISTANT_PARENT = 4960;
inline constexpr unsigned short ID_ASSISTANT_SELECT = 4961;
inline constexpr unsigned short ID_ASSISTANT_MAP = 4962;
inline constexpr unsigned short ID_ASSISTANT_RETURN = 4963;
inline constexpr unsigned short ID_ASSISTANT_HELP = 4964;
inline constexpr unsigned short ID_ASSISTANT_QUIT = 4965;

}  // namespace kelvor

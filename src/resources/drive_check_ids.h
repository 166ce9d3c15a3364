// Resource numbers of the start-up drive-check dialog. The small and the
// wide button of a row send the same command.
#pragma once

namespace kelvor {

inline constexpr unsigned short IDD_DRIVE_CHECK = 4890;
inline constexpr unsigned short ID_DRIVE_CHECK_A = 4891;       // "~Ok"
inline constexpr unsigned short ID_DRIVE_CHECK_ALL = 4892;     // "~B"
inline constexpr unsigned short ID_DRIVE_CHECK_HARD = 4893;    // "~H"
inline constexpr unsigned short ID_DRIVE_CHECK_A_WIDE = 4894;
inline constexpr unsigned short ID_DRIVE_CHECK_ALL_WIDE = 4895;
inline constexpr unsigned short ID_DRIVE_CHECK_HARD_WIDE = 4896;
inline constexpr unsigned short ID_DRIVE_CHECK_HELP = 4897;
inline constexpr unsigned short ID_DRIVE_CHECK_ICON = 4898;
inline constexpr unsigned short ID_DRIVE_CHECK_VERSION = 4899;
inline constexpr unsigned short ID_DRIVE_CHECK_NAME = 4900;
inline constexpr unsigned short ID_DRIVE_CHECK_LINE_1 = 4901;  // text-table entry 19
inline constexpr unsigned short ID_DRIVE_CHECK_LINE_2 = 4902;  // text-table entry 21
inline constexpr unsigned short ID_DRIVE_CHECK_FRAME = 4903;
inline constexpr unsigned short ID_DRIVE_CHECK_CAUTION = 4904;
inline constexpr unsigned short ID_DRIVE_CHECK_PICTURE = 4905;
// The picture's timer.
inline constexpr unsigned short ID_DRIVE_CHECK_TIMER = 4762;

}  // namespace kelvor

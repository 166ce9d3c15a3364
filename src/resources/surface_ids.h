// Resource numbers of the surface-analysis dialogs: the cylinder range (4319)
// and the progress window (4330). OK is 1 and Cancel 2 in both.
#pragma once

namespace kelvor {

inline constexpr unsigned short IDD_SURFACE_RANGE = 4319;
inline constexpr unsigned short ID_SURFACE_FROM_LABEL = 4320;
inline constexpr unsigned short ID_SURFACE_FROM = 4321;
inline constexpr unsigned short ID_SURFACE_TO_LABEL = 4322;
inline constexpr unsigned short ID_SURFACE_TO = 4323;
inline constexpr unsigned short ID_SURFACE_MINIMUM = 4324;
inline constexpr unsigned short ID_SURFACE_MAXIMUM = 4325;

inline constexpr unsigned short IDD_SURFACE_PROGRESS = 4330;
inline constexpr unsigned short ID_SURFACE_PROGRESS_LINE = 4331;
inline constexpr unsigned short ID_SURFACE_ERROR_CAPTION = 4332;
inline constexpr unsigned short ID_SURFACE_ERROR_LIST = 4333;
inline constexpr unsigned short ID_SURFACE_EMPTY_LINE = 4334;
inline constexpr unsigned short ID_SURFACE_ICON = 4335;

}  // namespace kelvor

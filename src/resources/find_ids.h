// Resource numbers of Find: its commands, the Find dialog (6110) and the
// search's progress window (6117).
#pragma once

namespace kelvor {

// Select > "F~ind...", "Find ~next", "Find ~previous" (and their keys).
inline constexpr unsigned short IDM_FIND = 6002;
inline constexpr unsigned short IDM_FIND_NEXT = 6003;
inline constexpr unsigned short IDM_FIND_PREVIOUS = 6004;

// The Find dialog: field 0 holds the bytes as typed; "~Find" is 1, "~Cancel" 2.
inline constexpr unsigned short IDD_FIND = 6110;
inline constexpr unsigned short ID_FIND_BYTES = 6111;
inline constexpr unsigned short ID_FIND_HEX = 6112;
inline constexpr unsigned short ID_FIND_TEXT = 6113;
inline constexpr unsigned short ID_FIND_IGNORE_CASE = 6114;
inline constexpr unsigned short ID_FIND_BACKWARD = 6115;
inline constexpr unsigned short ID_FIND_PROMPT = 6116;

// The progress window: the sector reached, and "~Stop" (2).
inline constexpr unsigned short IDD_FIND_PROGRESS = 6117;
inline constexpr unsigned short ID_FIND_PROGRESS_LINE = 6118;

}  // namespace kelvor

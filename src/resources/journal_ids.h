// Resource numbers of the journal window: File > "~Journal..." and its
// dialog, the list of the journal's records with "~Undo record" and "~Close".
#pragma once

namespace kelvor {

inline constexpr unsigned short IDM_JOURNAL = 6008;

inline constexpr unsigned short IDD_JOURNAL = 6120;
inline constexpr unsigned short ID_JOURNAL_CLOSE = 2;  // DID_CANCEL: Escape closes it too
inline constexpr unsigned short ID_JOURNAL_CAPTION = 6121;
inline constexpr unsigned short ID_JOURNAL_LIST = 6122;
inline constexpr unsigned short ID_JOURNAL_NOTE = 6123;
inline constexpr unsigned short ID_JOURNAL_UNDO = 6124;

}  // namespace kelvor

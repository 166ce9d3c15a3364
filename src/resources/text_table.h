// The program's message-text table: 296 numbered texts.
//
// Message n is the pair of entries 2n (the upper text or title) and 2n + 1
// (the lower text); other entries serve the program directly as titles,
// formats and lines. The table is stored enciphered and is plain only after
// UnscrambleMessages has run at start-up. Its texts are written in
// src/resources/text_table.txt; the build enciphers that file.
#pragma once

namespace kelvor {

inline constexpr int kTextTableSize = 296;

// Room of the work texts of message 4: entry 8 (title) and entry 9 (body).
inline constexpr unsigned kWorkTitleRoom = 220;
inline constexpr unsigned kWorkBodyRoom = 228;
inline constexpr int kWorkTitleEntry = 8;
inline constexpr int kWorkBodyEntry = 9;

// Entry n. Entries 8 and 9 may be rewritten within their room; the others are
// read only once plain.
extern char* const textTable[kTextTableSize];
// Bytes of storage of each entry (its text, its NUL and any room beyond).
extern const unsigned short textTableRoom[kTextTableSize];

}  // namespace kelvor

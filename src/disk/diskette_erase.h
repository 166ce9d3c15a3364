// Zap > Erase Diskette A / B: empties a FAT diskette in place. Every cluster
// not marked bad is freed in every FAT copy, the root directory is cleared
// (keeping the volume label when Zap > Save label is checked), and the medium
// is read anew. The diskette is locked while it changes; the progress shows
// as dots in the text window.
#pragma once

#include "os2.h"

namespace kelvor {

// Erases the diskette in zapDrive after the user's Yes.
void ZapDiskette();

}  // namespace kelvor

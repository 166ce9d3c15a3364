// What the diskette erase does to the bytes of a FAT and of a root directory,
// as pure functions over buffers, apart from any disk transfer.
#pragma once

#include <cstddef>

#include "os2.h"

namespace kelvor {

// Whether a medium may be erased, from its parameter block: 0 when it may,
// else the warning that refuses it: 23 for a fixed disk, a tape or an optical
// disk; 101 for a track or total size that is not a diskette's (more than
// 9,999,999 bytes, 25 or more than 36 sectors a track, and no sectors, tracks
// or heads at all, which every transfer divides by); 102 for sectors larger
// than 512 bytes (or of no size).
USHORT EraseRefusal(const BIOSPARAMETERBLOCK& bpb);

// The FAT width of a diskette, from its parameter block: 16-bit entries when
// the data area holds more than 4084 clusters, 12-bit otherwise (and when the
// block gives no cluster size).
bool EraseUses16BitEntries(const BIOSPARAMETERBLOCK& bpb);

// Marks every cluster free: entries 0 and 1 are kept, every further entry
// that lies wholly inside `length` bytes becomes 0, except a bad-cluster
// mark (0xFF7, or 0xFFF7 on a 16-bit FAT), which keeps its value. 12-bit
// entries are packed two in three bytes.
void ClearFat(unsigned char* buffer, std::size_t length, bool sixteenBit);

// Empties a root directory read from the diskette but keeps its volume label:
// an entry whose first byte is 0 stays as it is; an entry whose attribute is
// exactly 0x08 moves to the first position (the last such entry wins); every
// other entry becomes 32 zero bytes.
void KeepOnlyVolumeLabel(unsigned char* buffer, std::size_t length);

}  // namespace kelvor

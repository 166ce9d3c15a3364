// Memory whose address fits in 32 bits, for buffers whose address OS/2 hands
// out in a ULONG (VioGetBuf). The block ends right before an inaccessible page,
// so a write past its end faults instead of damaging other data.
#pragma once

#include <cstddef>

namespace os2::vio {

struct LowMemoryBlock {
  unsigned char* data = nullptr;  // length bytes, address below 4 GB
  void* mapping = nullptr;
  std::size_t mappingLength = 0;
};

// A block with data == nullptr when no such memory can be had.
LowMemoryBlock AllocateLowMemory(std::size_t length);
void FreeLowMemory(LowMemoryBlock& block);

}  // namespace os2::vio

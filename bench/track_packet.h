// A track-layout packet for the bench media's geometry, aimed at one sector
// at a time: the table lists sectors 1..kDiskSectorsPerTrack of 512 bytes, the
// header picks the track and the one sector to transfer.
#pragma once

#include <cstdint>
#include <vector>

#include "os2.h"

namespace bench {

class OneSectorPacket {
 public:
  OneSectorPacket();
  // Aims the header at sector `sector` (counted from 0 over the whole medium).
  void Aim(std::uint32_t sector);
  PVOID Bytes() { return bytes_.data(); }
  ULONG Length() const { return static_cast<ULONG>(bytes_.size()); }

 private:
  std::vector<unsigned char> bytes_;
};

}  // namespace bench

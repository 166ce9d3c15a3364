// The parameter block of a 1.44 MB diskette as mkfs.fat makes it: 2880
// sectors of 512 bytes, 18 a track, 2 heads, one reserved sector, two FATs of
// 9 sectors, 224 root entries, one sector a cluster; device type 7.
#pragma once

#include "os2.h"

namespace harness {

inline BIOSPARAMETERBLOCK Diskette1440Bpb() {
  BIOSPARAMETERBLOCK bpb = {};
  bpb.usBytesPerSector = 512;
  bpb.bSectorsPerCluster = 1;
  bpb.usReservedSectors = 1;
  bpb.cFATs = 2;
  bpb.cRootEntries = 224;
  bpb.cSectors = 2880;
  bpb.usSectorsPerFAT = 9;
  bpb.usSectorsPerTrack = 18;
  bpb.cHeads = 2;
  bpb.bDeviceType = 7;
  return bpb;
}

}  // namespace harness

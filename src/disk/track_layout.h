// The track-layout packet through which every sector transfer is made.
//
// A TRACKLAYOUT (category 8 and 9 track IOCtls) is a 9-byte header followed by
// one 4-byte table entry per sector of the track, little-endian:
//   0  command (8 bits)     1  head       3  cylinder
//   5  first sector: 0-based index into the table      7  sector count
//   9 + 4k  entry k: sector number (k + 1)   11 + 4k  entry k: sector size
#pragma once

#include "os2.h"
#include "core/editor_state.h"
#include "core/sector_location.h"
#include "core/track_layout_packet.h"
#include "core/sector_size_option.h"

namespace kelvor {

inline constexpr ULONG kTrackLayoutHeaderSize = 9;
inline constexpr ULONG kTrackLayoutEntrySize = 4;
// Every sector transfer passes the whole sector buffer as its data.
inline constexpr ULONG kTransferDataLength = kSectorBufferSize;

// The origin of a transfer from the disk or drive the editor now shows: the
// disk digit in Disk0-Disk3, the drive letter in Volume mode, else 0.
char CurrentTransferOrigin();

// The packet's length in bytes: 9 + 4 x entries.
constexpr ULONG TrackLayoutLength(const TrackLayoutPacket& packet) {
  return kTrackLayoutHeaderSize + kTrackLayoutEntrySize * packet.entries;
}

// A new packet with `entries` table entries: entry k holds sector number k + 1
// and the chosen sector size. The header is zero, for the caller to fill. On
// out of memory the failure is reported (location 862) and the packet has no
// bytes.
TrackLayoutPacket BuildTrackLayout(USHORT entries);
// The same with a sector size read before: a worker thread takes the size
// the window thread read from the menu, and does not wait for it.
TrackLayoutPacket BuildTrackLayout(USHORT entries, USHORT sectorSize);
// Sets the table of a packet that has its bytes: entry k holds sector number
// k + 1 and `size`; and reads the size back (0 for a packet without entries).
void SetTrackLayoutSectorSize(TrackLayoutPacket& packet, USHORT size);
USHORT TrackLayoutSectorSize(const TrackLayoutPacket& packet);
void SetTrackLayoutHeader(TrackLayoutPacket& packet, BYTE command, const TrackPosition& position,
                          USHORT sectorCount);

// The diagnostic in the text window after a failed read: captions (entries
// 193 and 194), the 9 header bytes and the table, as many entries as the
// volume's sectors per track and never more than the packet holds.
void DumpTrackLayout(const TrackLayoutPacket& packet);

}  // namespace kelvor

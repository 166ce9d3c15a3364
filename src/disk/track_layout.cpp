/*
 * Builds the parameter packet of the track IOCtls and can print it as hex in the text window.
 * BuildTrackLayout allocates the packet and fills its table, and SetTrackLayoutHeader then aims it
 * at one place for each transfer. The table can be rewritten for another sector size without a new
 * allocation, as the length depends on the entry count alone.
 */
#include "disk/track_layout.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "messages/location_codes.h"
#include "core/little_endian.h"
#include "messages/message_reporter.h"
#include "resources/text_names.h"
#include "resources/text_table.h"
#include "core/editor_state.h"

namespace kelvor {

namespace {

// The two-byte fields of header and table lie at odd offsets, so they are stored through a byte
// pointer and not as a USHORT.
void PutUshort(unsigned char* bytes, ULONG offset, USHORT value) { PutLe16(bytes + offset, value); }

}  // namespace

TrackLayoutPacket BuildTrackLayout(USHORT entries) { return BuildTrackLayout(entries, ChosenSectorSize()); }

TrackLayoutPacket BuildTrackLayout(USHORT entries, USHORT size) {
  TrackLayoutPacket packet;
  packet.entries = entries;
  // The length is computed from packet.entries, which must be set first: 18 entries need 9 + 72 =
  // 81 bytes.
  packet.bytes = new (std::nothrow) unsigned char[TrackLayoutLength(packet)];
  if (packet.bytes == nullptr) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationTrackLayoutMemory, editor.frameWindow);
    // With no entries the table loop runs zero times, so a packet without bytes is not written to.
    packet.entries = 0;
    return packet;
  }
  // Clearing the header is enough, as the next call writes all four bytes of each entry.
  std::memset(packet.bytes, 0, kTrackLayoutHeaderSize);
  SetTrackLayoutSectorSize(packet, size);
  return packet;
}

void SetTrackLayoutSectorSize(TrackLayoutPacket& packet, USHORT size) {
  for (ULONG k = 0; k < packet.entries; ++k) {
    // Entry 2 starts at 9 + 8 = 17: its number 3 goes there and its size at 19.
    const ULONG offset = kTrackLayoutHeaderSize + kTrackLayoutEntrySize * k;
    PutUshort(packet.bytes, offset, static_cast<USHORT>(k + 1));
    PutUshort(packet.bytes, offset + 2, size);
  }
}

USHORT TrackLayoutSectorSize(const TrackLayoutPacket& packet) {
  if (packet.bytes == nullptr || packet.entries == 0) return 0;
  // The first entry speaks for the whole table, because the setter gives each entry the same size.
  const ULONG offset = kTrackLayoutHeaderSize + 2;
  return Le16(packet.bytes + offset);
}

char CurrentTransferOrigin() {
  if (IsDiskMode(editor.mode)) return static_cast<char>('1' + DiskNumberOf(editor.mode));
  if (editor.mode == EditorMode::Volume) return editor.driveSpec[0];
  return 0;
}

void SetTrackLayoutHeader(TrackLayoutPacket& packet, BYTE command, const TrackPosition& position,
                          USHORT sectorCount) {
  if (packet.bytes == nullptr) return;
  packet.bytes[0] = command;
  PutUshort(packet.bytes, 1, position.head);
  PutUshort(packet.bytes, 3, position.cylinder);
  PutUshort(packet.bytes, 5, position.firstSector);
  PutUshort(packet.bytes, 7, sectorCount);
}

void DumpTrackLayout(const TrackLayoutPacket& packet) {
  constexpr int kLineRoom = 200;
  char* line = new (std::nothrow) char[kLineRoom];
  if (line == nullptr) {
    ReportSystemError(ERROR_NOT_ENOUGH_MEMORY, kLocationTrackDumpMemory, editor.frameWindow);
    return;
  }
  const HVPS space = editor.presentationSpace;
  const char* caption = textTable[kTextTrackLayoutCaption];
  VioWrtCharStr(caption, static_cast<USHORT>(std::strlen(caption)), 0, 0, space);
  const char* failedRead = textTable[kTextFailedReadCaption];
  VioWrtCharStr(failedRead, static_cast<USHORT>(std::strlen(failedRead)), 20, 0, space);
  if (packet.bytes != nullptr) {
    for (ULONG j = 0; j < kTrackLayoutHeaderSize; ++j) {
      std::snprintf(line, kLineRoom, "%02X ", packet.bytes[j]);
      // A byte prints as three characters, so byte j starts at column 3j.
      VioWrtCharStr(line, 3, 1, static_cast<USHORT>(3 * j), space);
    }
    USHORT shown = editor.fatVolume.bpb.usSectorsPerTrack;
    if (shown > packet.entries) shown = packet.entries;
    const ULONG tableBytes = kTrackLayoutEntrySize * shown;
    const unsigned char* table = packet.bytes + kTrackLayoutHeaderSize;
    for (ULONG k = 0; k < tableBytes; ++k) {
      // Sixteen bytes fill a row: 63 entries are 252 bytes and take rows 2 to 17, above the
      // caption in row 20.
      const ULONG row = 2 + k / 16;
      if (row >= editor.psRows) break;
      std::snprintf(line, kLineRoom, "%02X ", table[k]);
      VioWrtCharStr(line, 3, static_cast<USHORT>(row), static_cast<USHORT>(3 * (k % 16)), space);
    }
  }
  delete[] line;
}

}  // namespace kelvor

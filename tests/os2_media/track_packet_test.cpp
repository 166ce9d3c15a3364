// The track-layout packet decoded alone, without a medium: the header's
// checks, where each table entry's sector lies in the region, and which
// sectors one transfer moves together.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "media_test_support.h"
#include "os2.h"
#include "os2/media/track_packet.h"

namespace {

using os2::media::TrackPlan;

// 37 sectors numbered as 3 cylinders of 2 heads and 8 sectors: the last
// track (cylinder 2, head 0) holds 5 of them.
constexpr std::uint64_t kRegionBytes = 37 * 512;

// One row of the packet's table: the sector's number on its track, counted from 1, and its size in
// bytes.
struct Entry {
  unsigned number, size;
};

// The table always holds all the entries, while first and count say which of them are asked for.
// Keeping count apart lets a test ask for fewer entries than the table has, or for more than
// remain after first.
std::vector<std::uint8_t> Packet(unsigned head, unsigned cylinder, unsigned first, const std::vector<Entry>& entries,
                                 unsigned count) {
  std::vector<std::uint8_t> packet =
      media_test::TrackPacket(head, cylinder, first, count, static_cast<unsigned>(entries.size()));
  for (unsigned i = 0; i < entries.size(); ++i) media_test::SetTrackEntry(packet, i, entries[i].number, entries[i].size);
  return packet;
}

// Runs the two steps in the order a transfer needs them: the header is checked against the
// packet's length, then its entries are placed. The default geometry numbers 3 * 2 * 8 = 48
// sectors while the region has only 37, so a number can fit the track and still lie outside the
// region.
APIRET Plan(const std::vector<std::uint8_t>& packet, TrackPlan& plan, std::uint64_t dataMax = 65536,
            std::uint64_t originBytes = 0, os2::media::Geometry geometry = {3, 2, 8}) {
  os2::media::TrackPacketHeader header;
  if (APIRET result = os2::media::DecodeTrackPacketHeader(packet.data(), packet.size(), header); result != NO_ERROR) {
    return result;
  }
  // The region shrinks by the origin, so both always end at the same byte. The origin must not
  // exceed kRegionBytes, or the unsigned difference would wrap round.
  return os2::media::PlanTrackTransfer(header, {geometry, originBytes, kRegionBytes - originBytes}, dataMax, plan);
}

// The plan as text: "offset+size" per sector, runs as [first,end).
std::string Shown(const TrackPlan& plan) {
  std::string text;
  for (const auto& sector : plan.sectors) text += std::to_string(sector.regionByte) + "+" + std::to_string(sector.size) + " ";
  // A run holds indexes into plan.sectors, not bytes, and its end is exclusive: [0,2)[2,4) is two
  // runs of two sectors each.
  for (const auto& run : plan.runs) text += "[" + std::to_string(run.first) + "," + std::to_string(run.end) + ")";
  return text;
}

TEST(TrackPacket, AShortPacketOrTableIsMalformed) {
  os2::media::TrackPacketHeader header;
  const std::vector<std::uint8_t> packet = Packet(0, 0, 0, {{1, 512}, {2, 512}}, 2);
  EXPECT_EQ(os2::media::DecodeTrackPacketHeader(nullptr, 0, header), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(os2::media::DecodeTrackPacketHeader(packet.data(), TRACKLAYOUT_HEADER_SIZE - 1, header),
            ERROR_INVALID_PARAMETER);
  // One byte less cuts into the last table entry, so the length has to cover the whole table and
  // not just the header.
  EXPECT_EQ(os2::media::DecodeTrackPacketHeader(packet.data(), packet.size() - 1, header), ERROR_INVALID_PARAMETER);
  ASSERT_EQ(os2::media::DecodeTrackPacketHeader(packet.data(), packet.size(), header), NO_ERROR);
  EXPECT_EQ(header.count, 2u);
  // The first index counts too: entries 1 and 2 of a table of two are one too many.
  const std::vector<std::uint8_t> shifted = Packet(0, 0, 1, {{1, 512}, {2, 512}}, 2);
  // 1 + 2 = 3 entries would be needed from a table of 2, although the count alone would fit.
  EXPECT_EQ(os2::media::DecodeTrackPacketHeader(shifted.data(), shifted.size(), header), ERROR_INVALID_PARAMETER);
}

TEST(TrackPacket, EachEntryIsPlacedAndConsecutiveSectorsAreOneRun) {
  struct Case {
    const char* what;
    unsigned head, cylinder, first;
    std::vector<Entry> entries;
    unsigned count;
    std::string plan;
  };
  // Head 1 of cylinder 0 begins after 8 sectors, at 8 * 512 = 4096. Sector 3 of cylinder 1 is
  // number 16 + 2 = 18 and lies at 9216. A run goes on only while each sector begins where the one
  // before it ended, so descending numbers give runs of one. Offsets are counted in the entry's
  // own size: sector 2 of 1024 bytes lies at 1024, not 512. With a count of 0 the impossible entry
  // {9, 0} is never looked at.
  const Case cases[] = {
      {"a whole track in order", 1, 0, 0, {{1, 512}, {2, 512}, {3, 512}, {4, 512}, {5, 512}, {6, 512}, {7, 512},
       {8, 512}}, 8, "4096+512 4608+512 5120+512 5632+512 6144+512 6656+512 7168+512 7680+512 [0,8)"},
      {"backwards", 0, 1, 0, {{3, 512}, {2, 512}, {1, 512}}, 3, "9216+512 8704+512 8192+512 [0,1)[1,2)[2,3)"},
      {"with a gap", 0, 0, 0, {{1, 512}, {2, 512}, {5, 512}, {6, 512}}, 4, "0+512 512+512 2048+512 2560+512 [0,2)[2,4)"},
      {"from the table's second entry", 0, 0, 1, {{7, 512}, {1, 512}, {2, 512}}, 2, "0+512 512+512 [0,2)"},
      {"sectors of 1024 bytes", 0, 0, 0, {{1, 1024}, {2, 1024}}, 2, "0+1024 1024+1024 [0,2)"},
      {"nothing asked", 0, 0, 0, {{9, 0}}, 0, ""},
  };
  for (const Case& test : cases) {
    TrackPlan plan;
    EXPECT_EQ(Plan(Packet(test.head, test.cylinder, test.first, test.entries, test.count), plan), NO_ERROR)
        << test.what;
    EXPECT_EQ(Shown(plan), test.plan) << test.what;
  }
}

TEST(TrackPacket, TheFirstFailingEntryGivesTheAnswerAndNothingIsPlanned) {
  struct Case {
    const char* what;
    unsigned head, cylinder;
    std::vector<Entry> entries;
    std::uint64_t dataMax;
    APIRET expected;
  };
  // Sector 5 of track (2, 0) is number 32 + 4 = 36, the region's last; sector 6 would be 37. Two
  // sectors need 1024 bytes, so 1023 is just too little. The last two cases hold the same two
  // kinds of error in opposite order, and the entry that comes first decides the answer.
  const Case cases[] = {
      {"sector number 0", 0, 0, {{1, 512}, {0, 512}}, 65536, ERROR_SECTOR_NOT_FOUND},
      {"beyond the track", 0, 0, {{9, 512}}, 65536, ERROR_SECTOR_NOT_FOUND},
      {"beyond the region", 0, 2, {{5, 512}, {6, 512}}, 65536, ERROR_SECTOR_NOT_FOUND},
      {"a head beyond the geometry", 2, 0, {{1, 512}}, 65536, ERROR_SECTOR_NOT_FOUND},
      {"a sector of no bytes", 0, 0, {{1, 512}, {2, 0}}, 65536, ERROR_INVALID_PARAMETER},
      {"more than the data holds", 0, 0, {{1, 512}, {2, 512}}, 1023, ERROR_INVALID_PARAMETER},
      {"no bytes before a sector out of the track", 0, 0, {{2, 0}, {0, 512}}, 65536, ERROR_INVALID_PARAMETER},
      {"a sector out of the track before no bytes", 0, 0, {{0, 512}, {2, 0}}, 65536, ERROR_SECTOR_NOT_FOUND},
  };
  for (const Case& test : cases) {
    TrackPlan plan;
    const unsigned count = static_cast<unsigned>(test.entries.size());
    EXPECT_EQ(Plan(Packet(test.head, test.cylinder, 0, test.entries, count), plan, test.dataMax), test.expected)
        << test.what;
    // In several cases the first entry is good, yet it must not be left in the plan: a caller gets
    // either the whole plan or an empty one.
    EXPECT_TRUE(plan.sectors.empty() && plan.runs.empty()) << test.what;
  }
}

TEST(TrackPacket, AGeometryBeyondTheRulePlacesNothing) {
  // The packet asks for the very first sector, which an accepted geometry would put at byte 0, so
  // the refusal can only come from the geometry. The list covers zero heads, zero sectors per
  // track and values that are too large.
  const os2::media::Geometry geometries[] = {{3, 0, 8}, {3, 2, 0}, {1, 65535, 65535}, {16, 256, 257}, {65536, 2, 8}};
  for (const os2::media::Geometry& geometry : geometries) {
    TrackPlan plan;
    EXPECT_EQ(Plan(Packet(0, 0, 0, {{1, 512}}, 1), plan, 65536, 0, geometry), ERROR_SECTOR_NOT_FOUND)
        << geometry.cylinders << "/" << geometry.heads << "/" << geometry.sectorsPerTrack;
  }
}

// A region that starts at track 1 of its numbering (a volume within a disk):
// sectors before its start are not found, the first of track 1 is its byte 0.
TEST(TrackPacket, TheNumberingsOriginIsTheRegionsFirstByte) {
  TrackPlan plan;
  // Sector 8 of track 0 begins at 7 * 512 = 3584, before the origin at 4096. Subtracting without
  // this check would wrap round to a huge offset.
  EXPECT_EQ(Plan(Packet(0, 0, 0, {{8, 512}}, 1), plan, 65536, 8 * 512), ERROR_SECTOR_NOT_FOUND);
  // Head 1 begins at 8 * 512 = 4096, and taking off the origin leaves byte 0.
  ASSERT_EQ(Plan(Packet(1, 0, 0, {{1, 512}, {2, 512}}, 2), plan, 65536, 8 * 512), NO_ERROR);
  EXPECT_EQ(Shown(plan), "0+512 512+512 [0,2)");
}

}  // namespace

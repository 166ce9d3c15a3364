// The search for a pattern in one run and in a stream of runs, checked against
// the plain definition on every way of cutting the stream, both ways, with
// gaps and bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "find/byte_search.h"

namespace kelvor {
namespace {

using Bytes = std::vector<unsigned char>;

// Goes through unsigned char, so "\xAA" becomes 0xAA even where char is signed; the bytes serve as
// indexes into keyOf.
Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Translates each data byte through keyOf before comparing it with the key, so folded patterns
// work as exact ones do. A pattern that would run past the end is no match, which also keeps the
// reads inside data.
bool MatchesAt(const BytePattern& pattern, const Bytes& data, std::size_t at) {
  if (at + pattern.keys.size() > data.size()) return false;
  for (std::size_t j = 0; j < pattern.keys.size(); ++j) {
    if (pattern.keyOf[data[at + j]] != pattern.keys[j]) return false;
  }
  return true;
}

// The plain definition: the first start >= bound, or the last start <= bound,
// of a match that crosses none of the gaps (a gap at g lies between bytes
// g - 1 and g).
std::optional<std::uint64_t> Expected(const BytePattern& pattern, const Bytes& data, bool backward, std::uint64_t bound,
                                      const std::vector<std::size_t>& gaps) {
  const std::size_t m = pattern.keys.size();
  auto crossesGap = [&](std::size_t at) {
    for (std::size_t g : gaps) {
      // Both comparisons are strict: a gap just before the first byte or just after the last
      // leaves the match whole. With "abcd" at 2, a gap at 4 cuts it (4 > 2 and 4 < 6), while gaps
      // at 2 or 6 would not.
      if (g > at && g < at + m) return true;
    }
    return false;
  };
  std::optional<std::uint64_t> found;
  for (std::size_t at = 0; at + m <= data.size(); ++at) {
    if (!MatchesAt(pattern, data, at) || crossesGap(at)) continue;
    if (!backward && at >= bound) return at;
    // No return here: starts rise, so each later match replaces the earlier one and the last start
    // not above the bound remains.
    if (backward && at <= bound) found = at;
  }
  return found;
}

// Feeds `data` in runs of `runLength` (forward from bound, backward from the
// end), with Break at the gaps, which are run boundaries.
std::optional<std::uint64_t> Streamed(const BytePattern& pattern, const Bytes& data, bool backward, std::uint64_t bound,
                                      std::size_t runLength, const std::vector<std::size_t>& gaps) {
  // One search object takes all the runs, since a match may begin in one run and end in another.
  // The bound limits only where a match starts; the runs below still cover all of data.
  StreamSearch search(pattern, backward, bound);
  std::vector<std::size_t> cuts = {0, data.size()};
  for (std::size_t at = runLength; at < data.size(); at += runLength) cuts.push_back(at);
  for (std::size_t g : gaps) cuts.push_back(g);
  std::sort(cuts.begin(), cuts.end());
  // A gap may coincide with a multiple of runLength or with another gap; without this the doubled
  // cut would give an empty run.
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  auto isGap = [&](std::size_t at) { return std::find(gaps.begin(), gaps.end(), at) != gaps.end(); };
  if (!backward) {
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      if (isGap(cuts[i])) search.Break();
      if (auto found = search.Feed(data.data() + cuts[i], cuts[i + 1] - cuts[i], cuts[i])) return found;
    }
  } else {
    // Runs go in from the last to the first, but the bytes inside each keep their rising order and
    // the third argument is still the run's lowest position. The gap to announce is therefore at
    // the run's upper end, cuts[i], where it meets the run fed before.
    for (std::size_t i = cuts.size() - 1; i > 0; --i) {
      if (isGap(cuts[i])) search.Break();
      if (auto found = search.Feed(data.data() + cuts[i - 1], cuts[i] - cuts[i - 1], cuts[i - 1])) return found;
    }
  }
  return std::nullopt;
}

struct StreamCase {
  const char* name;
  std::string data;
  BytePattern pattern;
  std::vector<std::uint64_t> bounds;
  // Each must lie within data, because Streamed cuts there and would otherwise feed bytes past the
  // end.
  std::vector<std::size_t> gaps;
};

TEST(StreamSearch, FindsWhatThePlainDefinitionFindsHoweverTheStreamIsCut) {
  const StreamCase cases[] = {
      {"at the start", "55AAxxxxxxxxxxxxxxxx", HexPattern(Of("55AA")), {0, 1, 19}, {}},
      {"at the very end", "xxxxxxxxxxxxxxxxxx\x55\xAA", HexPattern({0x55, 0xAA}), {0, 18, 19, 25}, {}},
      {"overlapping", "aaaaaaaaaaaaaaaaaaaa", HexPattern(Of("aaa")), {0, 5, 17, 18, 30}, {}},
      {"none", "abcdefghijklmnopqrst", HexPattern(Of("xyz")), {0, 10, 19}, {}},
      {"longer than a run", "..abcdefghij..abcdefghij..", HexPattern(Of("abcdefghij")), {0, 2, 3, 14, 15, 25}, {}},
      {"a gap cuts one of two", "xxabcdxxxxabcdxx", HexPattern(Of("abcd")), {0, 3, 10, 15}, {4}},
      {"a gap at every match", "abab", HexPattern(Of("ab")), {0, 3}, {1, 3}},
      {"case ignored", "xxBoOtxxbootxx", TextPattern("boot", true, false), {0, 3, 8, 9, 13}, {}},
      {"one byte", "....X....X....", HexPattern(Of("X")), {0, 4, 5, 9, 10, 13}, {}},
  };
  for (const StreamCase& c : cases) {
    const Bytes data = Of(c.data);
    for (bool backward : {false, true}) {
      for (std::uint64_t bound : c.bounds) {
        // For "a gap cuts one of two" with bound 3, forward gives 10, and backward gives nothing,
        // as the match at 2 is cut by the gap at 4.
        const auto expected = Expected(c.pattern, data, backward, bound, c.gaps);
        // From single bytes, where every longer pattern spans several runs, up to the whole data
        // in one run.
        for (std::size_t run = 1; run <= data.size(); ++run) {
          EXPECT_EQ(Streamed(c.pattern, data, backward, bound, run, c.gaps), expected)
              << c.name << (backward ? " backward" : " forward") << " bound " << bound << " run " << run;
        }
      }
    }
  }
}

TEST(StreamSearch, AgreesWithThePlainDefinitionOnRandomBytes) {
  std::mt19937 random(26);
  // Three letters only, so that short needles occur often and partial matches are common.
  std::uniform_int_distribution<int> letter(0, 2);
  for (int round = 0; round < 200; ++round) {
    // Runs of every size against the sixteen windows sifted at a time.
    Bytes data(64 + static_cast<std::size_t>(round % 4) * 150);
    for (auto& byte : data) byte = static_cast<unsigned char>('a' + letter(random));
    // Lengths 1 to 5 against four data sizes (64, 214, 364, 514): twenty rounds go through every
    // pairing.
    Bytes needle(1 + round % 5);
    for (auto& byte : needle) byte = static_cast<unsigned char>('a' + letter(random));
    const BytePattern pattern = HexPattern(needle);
    // From 1 to 63, so inside even the shortest data.
    const std::vector<std::size_t> gaps = {static_cast<std::size_t>(1 + round % 63)};
    const std::uint64_t bound = static_cast<std::uint64_t>(round * 7 % data.size());
    for (bool backward : {false, true}) {
      for (std::size_t run : {1u, 3u, 7u, 16u, 64u, 100u, 600u}) {
        EXPECT_EQ(Streamed(pattern, data, backward, bound, run, gaps), Expected(pattern, data, backward, bound, gaps))
            << "round " << round << (backward ? " backward" : " forward") << " run " << run;
      }
    }
  }
}

TEST(PatternFinder, KeepsToItsLimits) {
  const BytePattern pattern = HexPattern(Of("ab"));
  const PatternFinder finder(pattern);
  const Bytes data = Of("abxab");
  EXPECT_EQ(finder.FindFirst(data.data(), data.size(), 0), 0u);
  EXPECT_EQ(finder.FindFirst(data.data(), data.size(), 1), 3u);
  // The last match starts at 3, below the lowest start allowed.
  EXPECT_EQ(finder.FindFirst(data.data(), data.size(), 4), PatternFinder::kNone);
  // A limit beyond the data is allowed and simply does not restrict the search.
  EXPECT_EQ(finder.FindLast(data.data(), data.size(), 99), 3u);
  EXPECT_EQ(finder.FindLast(data.data(), data.size(), 2), 0u);
  EXPECT_EQ(finder.FindFirst(data.data(), 1, 0), PatternFinder::kNone);
  EXPECT_EQ(finder.FindLast(data.data(), 1, 0), PatternFinder::kNone);
}

}  // namespace
}  // namespace kelvor

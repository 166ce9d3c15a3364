/*
 * Searches a medium that arrives in runs for a pattern, forward or backward. PatternFinder
 * searches one run in memory: exact patterns are first sifted sixteen starts at a time, and a
 * skip-table loop handles the rest and the patterns that need key lookups. StreamSearch feeds it
 * each run and keeps up to one byte less than the pattern between calls, so that matches across
 * run borders are found. Runs must therefore be fed adjacent to one another, ascending for a
 * forward search and descending for a backward one.
 */
#include "find/byte_search.h"

#include <algorithm>
#include <cstring>

namespace kelvor {

PatternFinder::PatternFinder(const BytePattern& pattern) : keys_(pattern.keys), exact_(pattern.exact) {
  std::copy(pattern.keyOf.begin(), pattern.keyOf.end(), keyOf_);
  const std::size_t m = keys_.size();
  // By key first: the distance from the key's last place before the end
  // (forward) or its first place after the start (backward).
  std::size_t forwardByKey[256];
  std::size_t backwardByKey[256];
  // A key that is not in the pattern lets the window jump its whole length. An empty pattern
  // leaves shifts of 0, which would never advance, so both searches return early for it.
  std::fill(std::begin(forwardByKey), std::end(forwardByKey), m);
  std::fill(std::begin(backwardByKey), std::end(backwardByKey), m);
  // Later places overwrite earlier ones, so the smallest, safe distance stays; leaving out the
  // last place keeps every shift at least 1. For "ABCAB" A gives 1, C 2, B 3 and other keys 5; the
  // backward table below gives B 1, C 2, A 3.
  for (std::size_t j = 0; j + 1 < m; ++j) forwardByKey[keys_[j]] = m - 1 - j;
  for (std::size_t j = m; j-- > 1;) backwardByKey[keys_[j]] = j;
  for (unsigned value = 0; value < 256; ++value) {
    forwardShift_[value] = forwardByKey[keyOf_[value]];
    backwardShift_[value] = backwardByKey[keyOf_[value]];
  }
}

// The caller must make sure that a whole pattern length is readable from `at`.
bool PatternFinder::MatchesAt(const unsigned char* at) const {
  const std::size_t m = keys_.size();
  if (exact_) return std::memcmp(at, keys_.data(), m) == 0;
  for (std::size_t j = 0; j < m; ++j) {
    if (keyOf_[at[j]] != keys_[j]) return false;
  }
  return true;
}

#if defined(__GNUC__)
// Needs an exact pattern of at least two bytes, since m - 2 is used as a length. On a miss `first`
// moves to the lowest start not yet tested: with length 40, m 4 and first 0, the blocks at 0 and
// 16 are tested and first becomes 32, leaving starts 32 to 36 to the caller.
std::size_t PatternFinder::SiftFirst(const unsigned char* data, std::size_t length, std::size_t& first) const {
  // Sixteen bytes as one value, compared byte for byte at once.
  typedef unsigned char Sixteen __attribute__((vector_size(16)));
  const std::size_t m = keys_.size();
  const Sixteen firstKeys = Sixteen{} + keys_[0];
  const Sixteen lastKeys = Sixteen{} + keys_[m - 1];
  std::size_t s = first;
  for (; s + m - 1 + 16 <= length; s += 16) {
    Sixteen starts;
    Sixteen ends;
    std::memcpy(&starts, data + s, 16);
    std::memcpy(&ends, data + s + m - 1, 16);
    const auto both = (starts == firstKeys) & (ends == lastKeys);
    std::uint64_t halves[2];
    std::memcpy(halves, &both, 16);
    if ((halves[0] | halves[1]) == 0) continue;
    for (std::size_t j = 0; j < 16; ++j) {
      // First and last bytes already agree, so just the m - 2 between them are compared. Going up
      // through j returns the lowest start.
      if (both[j] != 0 && std::memcmp(data + s + j + 1, keys_.data() + 1, m - 2) == 0) return s + j;
    }
  }
  first = s;
  return kNone;
}

std::size_t PatternFinder::SiftLast(const unsigned char* data, std::size_t last, std::size_t& rest,
                                    bool& restLeft) const {
  typedef unsigned char Sixteen __attribute__((vector_size(16)));
  const std::size_t m = keys_.size();
  const Sixteen firstKeys = Sixteen{} + keys_[0];
  const Sixteen lastKeys = Sixteen{} + keys_[m - 1];
  // The windows base ... base + 15, the highest first; the caller has
  // checked that the last of them ends within the run.
  std::size_t top = last;
  restLeft = true;
  while (top >= 15) {
    const std::size_t base = top - 15;
    Sixteen starts;
    Sixteen ends;
    std::memcpy(&starts, data + base, 16);
    std::memcpy(&ends, data + base + m - 1, 16);
    const auto both = (starts == firstKeys) & (ends == lastKeys);
    std::uint64_t halves[2];
    std::memcpy(halves, &both, 16);
    if ((halves[0] | halves[1]) != 0) {
      for (std::size_t j = 16; j-- > 0;) {
        if (both[j] != 0 && std::memcmp(data + base + j + 1, keys_.data() + 1, m - 2) == 0) return base + j;
      }
    }
    // Start 0 has been tested, so nothing is left; base - 1 would wrap around here.
    if (base == 0) {
      restLeft = false;
      return kNone;
    }
    top = base - 1;
  }
  // Fewer than sixteen starts remain, 0 to top. From last = 40 the blocks 25 to 40 and 9 to 24 are
  // tested, and rest becomes 8.
  rest = top;
  return kNone;
}
#else
std::size_t PatternFinder::SiftFirst(const unsigned char*, std::size_t, std::size_t&) const { return kNone; }
std::size_t PatternFinder::SiftLast(const unsigned char*, std::size_t last, std::size_t& rest, bool& restLeft) const {
  rest = last;
  restLeft = true;
  return kNone;
}
#endif

std::size_t PatternFinder::FindFirst(const unsigned char* data, std::size_t length, std::size_t first) const {
  const std::size_t m = keys_.size();
  // The order matters: length < m is ruled out before length - m is computed unsigned.
  if (m == 0 || length < m || first > length - m) return kNone;
  if (exact_ && m == 1) {
    const void* found = std::memchr(data + first, keys_[0], length - first);
    return found == nullptr ? kNone : static_cast<std::size_t>(static_cast<const unsigned char*>(found) - data);
  }
  if (exact_) {
    const std::size_t sifted = SiftFirst(data, length, first);
    if (sifted != kNone) return sifted;
  }
  const unsigned char lastKey = keys_[m - 1];
  for (std::size_t s = first; s <= length - m;) {
    const unsigned char b = data[s + m - 1];
    if (keyOf_[b] == lastKey && MatchesAt(data + s)) return s;
    // The byte under the pattern's last place decides the jump, whether or not it matched.
    s += forwardShift_[b];
  }
  return kNone;
}

std::size_t PatternFinder::FindLast(const unsigned char* data, std::size_t length, std::size_t last) const {
  const std::size_t m = keys_.size();
  if (m == 0 || length < m) return kNone;
  std::size_t top = std::min(last, length - m);
  if (exact_ && m > 1) {
    bool restLeft = true;
    // `top` is passed both by value and as the result: a miss lowers it to where the loop below
    // must go on.
    const std::size_t sifted = SiftLast(data, top, top, restLeft);
    if (sifted != kNone || !restLeft) return sifted;
  }
  const unsigned char firstKey = keys_[0];
  for (std::size_t s = top;;) {
    const unsigned char b = data[s];
    if (keyOf_[b] == firstKey && MatchesAt(data + s)) return s;
    const std::size_t shift = backwardShift_[b];
    // A shift past the start of the run ends the search before s can wrap.
    if (s < shift) return kNone;
    s -= shift;
  }
}

StreamSearch::StreamSearch(const BytePattern& pattern, bool backward, std::uint64_t bound)
    : finder_(pattern), backward_(backward), bound_(bound) {}

// `position` is the medium offset of data[0]. bound_ limits where a match may start, itself
// included: the lowest start going forward, the highest going backward.
std::optional<std::uint64_t> StreamSearch::FindIn(const unsigned char* data, std::size_t length,
                                                  std::uint64_t position) const {
  if (!backward_) {
    const std::uint64_t skip = bound_ > position ? bound_ - position : 0;
    if (skip >= length) return std::nullopt;
    const std::size_t s = finder_.FindFirst(data, length, static_cast<std::size_t>(skip));
    if (s == PatternFinder::kNone) return std::nullopt;
    return position + s;
  }
  if (bound_ < position) return std::nullopt;
  const std::uint64_t last = bound_ - position;
  // Capping at length before the cast keeps a large 64-bit distance from being cut; FindLast
  // lowers it further to length - m.
  const std::size_t s = finder_.FindLast(data, length, last >= length ? length : static_cast<std::size_t>(last));
  if (s == PatternFinder::kNone) return std::nullopt;
  return position + s;
}

std::optional<std::uint64_t> StreamSearch::Feed(const unsigned char* data, std::size_t length, std::uint64_t position) {
  const std::size_t m = finder_.Length();
  if (m == 0 || length == 0) return std::nullopt;
  // With m - 1 bytes from each side, neither part of the joined bytes can hold a whole match, so a
  // hit there must cross the border.
  const std::size_t keep = m - 1;
  const std::size_t take = std::min(length, keep);
  if (!backward_) {
    // A match that starts in the bytes kept and ends in this run.
    if (!carry_.empty()) {
      joined_.assign(carry_.begin(), carry_.end());
      joined_.insert(joined_.end(), data, data + take);
      // Tried before the run itself because a crossing match starts lower than one inside the run.
      // A hit returns with carry_ not updated, so feeding cannot simply go on after it.
      if (auto found = FindIn(joined_.data(), joined_.size(), carryPosition_)) return found;
    }
    if (auto found = FindIn(data, length, position)) return found;
    if (length >= keep) {
      carry_.assign(data + length - keep, data + length);
    } else {
      carry_.insert(carry_.end(), data, data + length);
      // Runs shorter than keep pile up, so a match may span several of them; the oldest bytes go
      // first. With m = 6 and runs of 2 bytes, carry_ grows 2, 4, then 6 cut to 5.
      if (carry_.size() > keep) carry_.erase(carry_.begin(), carry_.end() - static_cast<std::ptrdiff_t>(keep));
    }
    carryPosition_ = position + length - carry_.size();
    return std::nullopt;
  }
  // Backward: a match that starts in the end of this run and ends in the
  // bytes kept, then the run itself, from its end.
  if (!carry_.empty()) {
    joined_.assign(data + length - take, data + length);
    joined_.insert(joined_.end(), carry_.begin(), carry_.end());
    if (auto found = FindIn(joined_.data(), joined_.size(), position + length - take)) return found;
  }
  if (auto found = FindIn(data, length, position)) return found;
  if (length >= keep) {
    carry_.assign(data, data + keep);
  } else {
    carry_.insert(carry_.begin(), data, data + length);
    // Going backward the new bytes lie in front, so the surplus is dropped from the high end.
    carry_.resize(std::min(carry_.size(), keep));
  }
  carryPosition_ = position;
  return std::nullopt;
}

}  // namespace kelvor

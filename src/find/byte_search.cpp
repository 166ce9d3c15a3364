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
  std::fill(std::begin(forwardByKey), std::end(forwardByKey), m);
  std::fill(std::begin(backwardByKey), std::end(backwardByKey), m);
  for (std::size_t j = 0; j + 1 < m; ++j) forwardByKey[keys_[j]] = m - 1 - j;
  for (std::size_t j = m; j-- > 1;) backwardByKey[keys_[j]] = j;
  for (unsigned value = 0; value < 256; ++value) {
    forwardShift_[value] = forwardByKey[keyOf_[value]];
    backwardShift_[value] = backwardByKey[keyOf_[value]];
  }
}

bool PatternFinder::MatchesAt(const unsigned char* at) const {
  const std::size_t m = keys_.size();
  if (exact_) return std::memcmp(at, keys_.data(), m) == 0;
  for (std::size_t j = 0; j < m; ++j) {
    if (keyOf_[at[j]] != keys_[j]) return false;
  }
  return true;
}

std::size_t PatternFinder::FindFirst(const unsigned char* data, std::size_t length, std::size_t first) const {
  const std::size_t m = keys_.size();
  if (m == 0 || length < m || first > length - m) return kNone;
  if (exact_ && m == 1) {
    const void* found = std::memchr(data + first, keys_[0], length - first);
    return found == nullptr ? kNone : static_cast<std::size_t>(static_cast<const unsigned char*>(found) - data);
  }
  const unsigned char lastKey = keys_[m - 1];
  for (std::size_t s = first; s <= length - m;) {
    const unsigned char b = data[s + m - 1];
    if (keyOf_[b] == lastKey && MatchesAt(data + s)) return s;
    s += forwardShift_[b];
  }
  return kNone;
}

std::size_t PatternFinder::FindLast(const unsigned char* data, std::size_t length, std::size_t last) const {
  const std::size_t m = keys_.size();
  if (m == 0 || length < m) return kNone;
  const unsigned char firstKey = keys_[0];
  for (std::size_t s = std::min(last, length - m);;) {
    const unsigned char b = data[s];
    if (keyOf_[b] == firstKey && MatchesAt(data + s)) return s;
    const std::size_t shift = backwardShift_[b];
    if (s < shift) return kNone;
    s -= shift;
  }
}

StreamSearch::StreamSearch(const BytePattern& pattern, bool backward, std::uint64_t bound)
    : finder_(pattern), backward_(backward), bound_(bound) {}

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
  const std::size_t s =
      finder_.FindLast(data, length, last >= length ? length : static_cast<std::size_t>(last));
  if (s == PatternFinder::kNone) return std::nullopt;
  return position + s;
}

std::optional<std::uint64_t> StreamSearch::Feed(const unsigned char* data, std::size_t length,
                                                std::uint64_t position) {
  const std::size_t m = finder_.Length();
  if (m == 0 || length == 0) return std::nullopt;
  const std::size_t keep = m - 1;
  const std::size_t take = std::min(length, keep);
  if (!backward_) {
    // A match that starts in the bytes kept and ends in this run.
    if (!carry_.empty()) {
      joined_.assign(carry_.begin(), carry_.end());
      joined_.insert(joined_.end(), data, data + take);
      if (auto found = FindIn(joined_.data(), joined_.size(), carryPosition_)) return found;
    }
    if (auto found = FindIn(data, length, position)) return found;
    if (length >= keep) {
      carry_.assign(data + length - keep, data + length);
    } else {
      carry_.insert(carry_.end(), data, data + length);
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
    carry_.resize(std::min(carry_.size(), keep));
  }
  carryPosition_ = position;
  return std::nullopt;
}

}  // namespace kelvor

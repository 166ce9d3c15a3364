// Finding a byte pattern: in one run of bytes (PatternFinder), and in a stream
// of runs read one after the other (StreamSearch), so that a match may span
// the end of one run and the start of the next (two sectors, two tracks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "find/byte_pattern.h"

namespace kelvor {

// Horspool's search over the pattern's keys, both ways.
class PatternFinder {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  explicit PatternFinder(const BytePattern& pattern);

  std::size_t Length() const { return keys_.size(); }
  // The first match that starts at or after `first`, or kNone.
  std::size_t FindFirst(const unsigned char* data, std::size_t length, std::size_t first) const;
  // The last match that starts at or before `last`, or kNone.
  std::size_t FindLast(const unsigned char* data, std::size_t length, std::size_t last) const;

 private:
  bool MatchesAt(const unsigned char* at) const;
  // FindFirst of an exact pattern of two bytes or more: sixteen windows at
  // a time are sifted by their first and last bytes, and only those that
  // pass both are compared whole. The end of the run goes by Horspool.
  std::size_t SiftFirst(const unsigned char* data, std::size_t length, std::size_t& first) const;
  // FindLast the same way, from `last` down; `rest` is set to the windows
  // left for Horspool (none when false).
  std::size_t SiftLast(const unsigned char* data, std::size_t last, std::size_t& rest, bool& restLeft) const;

  std::vector<unsigned char> keys_;
  unsigned char keyOf_[256];
  bool exact_;
  // How far the window moves on the byte under its last (forward) or first
  // (backward) place.
  std::size_t forwardShift_[256];
  std::size_t backwardShift_[256];
};

// A search through runs of bytes given in order: forward, each run follows
// the one before; backward, each run ends where the one before began. A gap
// (an unreadable sector) is told by Break: no match spans it. Only matches
// that start at or after `bound` (forward) or at or before it (backward) are
// taken; the first one met ends the search.
class StreamSearch {
 public:
  StreamSearch(const BytePattern& pattern, bool backward, std::uint64_t bound);

  // The run `data` of `length` bytes at stream position `position`: the
  // position of the match met, or nothing yet.
  std::optional<std::uint64_t> Feed(const unsigned char* data, std::size_t length, std::uint64_t position);
  void Break() { carry_.clear(); }

 private:
  std::optional<std::uint64_t> FindIn(const unsigned char* data, std::size_t length, std::uint64_t position) const;

  PatternFinder finder_;
  bool backward_;
  std::uint64_t bound_;
  // The bytes next to the runs fed so far, fewer than the pattern's length:
  // their last bytes (forward) or first bytes (backward), at carryPosition_.
  std::vector<unsigned char> carry_;
  std::uint64_t carryPosition_ = 0;
  std::vector<unsigned char> joined_;
};

}  // namespace kelvor

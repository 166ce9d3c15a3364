/*
 * Turns journal records into bytes and back. EncodeRecord lays out the fields, fills in the total
 * length and closes with a CRC and the length again; DecodeRecord, its inverse, accepts a record
 * only when these agree. ParseJournal walks a whole journal forwards through DecodeRecord and
 * picks up again after damage, while LastRecordNumber uses the closing length to step back from
 * the end. The functions work on memory alone and share no state but the CRC table.
 */
#include "os2/journal/journal_format.h"

#include <array>
#include <cstring>

namespace os2::journal {

namespace {

constexpr char kMagic[4] = {'K', 'V', 'J', '1'};
// The fields before the first text take 66 bytes, so with the trailer a record has at least 74.
// DecodeRecord reads them at literal offsets, which must change together with this sum and the
// order in EncodeRecord.
constexpr std::size_t kFixedBytes = 4 + 4 + 8 + 8 + 1 + 1 + 2 + 2 + 8 + 8 + 8 + 8 + 4;
constexpr std::size_t kTrailerBytes = 8;
constexpr std::uint64_t kLargestRecord = std::uint64_t{1} << 31;

// Low byte first whatever the machine's own order: 0x1234 in 2 bytes becomes 34 12.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int index = 0; index < bytes; ++index) out.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
}

std::uint64_t Get(const std::uint8_t* at, int bytes) {
  std::uint64_t value = 0;
  for (int index = bytes - 1; index >= 0; --index) value = value << 8 | at[index];
  return value;
}

// Decodes the record at `at` of at most `available` bytes; its length in `used`.
std::optional<JournalRecord> DecodeRecord(const std::uint8_t* at, std::size_t available, std::size_t& used) {
  // The size test comes first, so that the magic and the fixed fields can be read without running
  // past the end.
  if (available < kFixedBytes + kTrailerBytes || std::memcmp(at, kMagic, 4) != 0) return std::nullopt;
  const std::uint64_t total = Get(at + 4, 4);
  if (total < kFixedBytes + kTrailerBytes || total > available || total > kLargestRecord) return std::nullopt;
  // `total` is bounded by now, so the trailer lies inside the buffer. The CRC covers everything
  // but the trailer itself.
  if (Crc32(at, total - kTrailerBytes) != Get(at + total - 8, 4) || Get(at + total - 4, 4) != total) {
    return std::nullopt;
  }
  JournalRecord record;
  record.number = Get(at + 8, 8);
  record.time = static_cast<std::int64_t>(Get(at + 16, 8));
  const std::uint8_t kind = at[24];
  if (kind > 1) return std::nullopt;
  record.blockDevice = kind == 1;
  const std::size_t programLength = at[25];
  const std::size_t labelLength = Get(at + 26, 2);
  const std::size_t pathLength = Get(at + 28, 2);
  record.device = Get(at + 30, 8);
  record.inode = Get(at + 38, 8);
  record.mediumBytes = Get(at + 46, 8);
  record.offset = Get(at + 54, 8);
  const std::uint64_t length = Get(at + 62, 4);
  const std::uint64_t blocks = (length + kChecksumBlock - 1) / kChecksumBlock;
  // Summed in 64 bits so that a length near 4 GiB cannot wrap. Texts of 6, 10 and 2 bytes with
  // 1000 old bytes need 66 + 18 + 8 * 2 + 1000 + 8 = 1108. Requiring equality with `total` keeps
  // the reads below inside the record.
  const std::uint64_t expected = kFixedBytes + programLength + labelLength + pathLength + 8 * blocks + length +
                                 kTrailerBytes;
  if (expected != total) return std::nullopt;
  const std::uint8_t* text = at + kFixedBytes;
  record.program.assign(reinterpret_cast<const char*>(text), programLength);
  record.label.assign(reinterpret_cast<const char*>(text + programLength), labelLength);
  record.path.assign(reinterpret_cast<const char*>(text + programLength + labelLength), pathLength);
  const std::uint8_t* sums = text + programLength + labelLength + pathLength;
  for (std::uint64_t block = 0; block < blocks; ++block) record.newChecksums.push_back(Get(sums + 8 * block, 8));
  const std::uint8_t* old = sums + 8 * blocks;
  record.oldBytes.assign(old, old + length);
  used = static_cast<std::size_t>(total);
  return record;
}

}  // namespace

// The table is built once, on the first call: entry n is byte n shifted bit by bit through the
// reflected polynomial, which lets the loop take a whole byte per step. Empty input gives 0, as
// the two inversions cancel.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t length) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t index = 0; index < length; ++index) crc = table[(crc ^ bytes[index]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::vector<std::uint64_t> BlockChecksums(const std::uint8_t* bytes, std::size_t length) {
  std::vector<std::uint64_t> sums;
  // The hash starts afresh for each block: 1000 bytes give two sums, over 512 and 488 bytes, and
  // empty input gives none.
  for (std::size_t start = 0; start < length; start += kChecksumBlock) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const std::size_t end = std::min<std::size_t>(length, start + kChecksumBlock);
    for (std::size_t index = start; index < end; ++index) hash = (hash ^ bytes[index]) * 0x100000001B3ull;
    sums.push_back(hash);
  }
  return sums;
}

// `newChecksums` must hold one sum per started 512 bytes of `oldBytes`. Their count is not stored;
// DecodeRecord derives it from the old length and refuses a record that does not add up.
std::vector<std::uint8_t> EncodeRecord(const JournalRecord& record) {
  std::vector<std::uint8_t> out;
  // Cut to what the 1-byte and 2-byte length fields can express, so that the stored lengths match
  // the texts.
  const std::string program = record.program.substr(0, 255);
  const std::string label = record.label.substr(0, 65535);
  const std::string path = record.path.substr(0, 65535);
  out.insert(out.end(), kMagic, kMagic + 4);
  Put(out, 0, 4);  // the length, filled in below
  Put(out, record.number, 8);
  Put(out, static_cast<std::uint64_t>(record.time), 8);
  out.push_back(record.blockDevice ? 1 : 0);
  out.push_back(static_cast<std::uint8_t>(program.size()));
  Put(out, label.size(), 2);
  Put(out, path.size(), 2);
  Put(out, record.device, 8);
  Put(out, record.inode, 8);
  Put(out, record.mediumBytes, 8);
  Put(out, record.offset, 8);
  Put(out, record.oldBytes.size(), 4);
  out.insert(out.end(), program.begin(), program.end());
  out.insert(out.end(), label.begin(), label.end());
  out.insert(out.end(), path.begin(), path.end());
  for (std::uint64_t sum : record.newChecksums) Put(out, sum, 8);
  out.insert(out.end(), record.oldBytes.begin(), record.oldBytes.end());
  const std::uint64_t total = out.size() + kTrailerBytes;
  // Filled in before the CRC is taken, because the CRC covers this field too.
  for (int index = 0; index < 4; ++index) out[4 + index] = static_cast<std::uint8_t>(total >> (8 * index));
  Put(out, Crc32(out.data(), out.size()), 4);
  Put(out, total, 4);
  return out;
}

JournalContents ParseJournal(const std::uint8_t* bytes, std::size_t length) {
  JournalContents contents;
  std::size_t at = 0;
  while (at < length) {
    std::size_t used = 0;
    if (std::optional<JournalRecord> record = DecodeRecord(bytes + at, length - at, used)) {
      contents.records.push_back(std::move(*record));
      at += used;
      // Moves only past a record that checked, so damage between two good records lies below it
      // and a broken end above it.
      contents.validBytes = at;
      continue;
    }
    // Not a record here: look for the next one that checks.
    std::size_t next = at + 1;
    // Goes byte by byte, since a damaged length cannot lead to the next record. With 10 stray
    // bytes before a good record at 10, the message names bytes 0 to 9.
    for (; next < length; ++next) {
      if (bytes[next] != 'K') continue;
      std::size_t ignored = 0;
      if (DecodeRecord(bytes + next, length - next, ignored)) break;
    }
    contents.problems.push_back(next < length ? "bytes " + std::to_string(at) + " to " + std::to_string(next - 1) +
                                                    " are damaged and were skipped"
                                              : "the last " + std::to_string(length - at) +
                                                    " bytes are not a complete record and were ignored");
    at = next;
  }
  return contents;
}

std::optional<std::uint64_t> LastRecordNumber(const std::uint8_t* tail, std::size_t tailLength) {
  if (tailLength < kFixedBytes + kTrailerBytes) return std::nullopt;
  const std::uint64_t total = Get(tail + tailLength - 4, 4);
  // The tail must contain the whole last record: a 1108-byte record seen through a 1000-byte tail
  // gives no number. A total below 74, even 0, fails the size test in DecodeRecord.
  if (total > tailLength) return std::nullopt;
  std::size_t used = 0;
  std::optional<JournalRecord> record = DecodeRecord(tail + tailLength - total, total, used);
  if (!record) return std::nullopt;
  return record->number;
}

}  // namespace os2::journal

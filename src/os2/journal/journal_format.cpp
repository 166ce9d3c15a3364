/*
 * Encodes journal records as bytes and reads them back, from a whole journal or just its tail.
 * EncodeRecord lays out head, texts, checksums, old bytes and fields, then closes them with a CRC
 * and the repeated length. DecodeRecord undoes this once PlausibleLength has checked the bounds,
 * and both ParseJournal and LastRecordNumber rest on it. ParseJournal reads forward from the
 * start, then backward from the end, gives the gap between to ScanDamaged and last settles
 * repeated numbers. Nothing is kept between calls.
 */
#include "os2/journal/journal_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "os2/internal/little_endian.h"

namespace os2::journal {

namespace {

constexpr char kMagic[4] = {'K', 'V', 'J', '1'};
// Comes to 66, where the program text starts. The literal offsets in CoreBytes, PlausibleLength
// and DecodeRecord follow this order (24 the kind byte, 62 the length of the old bytes), so a
// change to the head must be made in them and in EncodeRecord together.
constexpr std::size_t kFixedBytes = 4 + 4 + 8 + 8 + 1 + 1 + 2 + 2 + 8 + 8 + 8 + 8 + 4;
constexpr std::size_t kTrailerBytes = 8;
constexpr std::size_t kSmallestRecord = kFixedBytes + kTrailerBytes;
// 2 GiB. PlausibleLength turns down a longer total even when that many bytes are there.
constexpr std::uint64_t kLargestRecord = std::uint64_t{1} << 31;
constexpr std::size_t kFieldHead = 2 + 4;

// These numbers are stored in journals, so a tag keeps its number for good. A new tag below 16
// falls under the once-per-record rule of DecodeFields.
enum FieldTag : std::uint16_t {
  kBirthTime = 1,
  kGeneration = 2,
  kReplacedContents = 3,
  kReplacementDone = 4,
};

// Writes the lowest byte first: 0x1234 in 2 bytes becomes 34 12. Higher bits are dropped, which is
// why EncodeRecord cuts the texts to what their length fields can hold.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int index = 0; index < bytes; ++index) out.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
}

// A field of 2, 4 or 8 bytes.
std::uint64_t Get(const std::uint8_t* at, int bytes) {
  return bytes == 2 ? Le16(at) : bytes == 4 ? Le32(at) : Le64(at);
}

void PutFieldHead(std::vector<std::uint8_t>& out, FieldTag tag, std::uint64_t length) {
  Put(out, tag, 2);
  Put(out, length, 4);
}

// The size of the fixed part, the texts, the checksums and the old bytes of
// the record whose head is at `at` (at least kFixedBytes long).
std::uint64_t CoreBytes(const std::uint8_t* at) {
  const std::uint64_t programLength = at[25];
  const std::uint64_t labelLength = Get(at + 26, 2);
  const std::uint64_t pathLength = Get(at + 28, 2);
  const std::uint64_t length = Get(at + 62, 4);
  // Rounds up: 513 old bytes give (513 + 511) / 512 = 2 blocks, thus 16 bytes of checksums. In 64
  // bits neither this nor the sum below can wrap, even for the largest stored length.
  const std::uint64_t blocks = (length + kChecksumBlock - 1) / kChecksumBlock;
  return kFixedBytes + programLength + labelLength + pathLength + 8 * blocks + length;
}

// The total length of a record that may start at `at`, judged from its head
// and its trailer alone (no checksum): 0 when it cannot be one.
std::size_t PlausibleLength(const std::uint8_t* at, std::size_t available) {
  // The length is tested first, as the head and trailer reads below need at least 74 bytes.
  if (available < kSmallestRecord || std::memcmp(at, kMagic, 4) != 0) return 0;
  const std::uint64_t total = Get(at + 4, 4);
  // Must come before the next line, which uses `total` to find the trailer and would otherwise
  // read outside the buffer.
  if (total < kSmallestRecord || total > available || total > kLargestRecord) return 0;
  if (Get(at + total - 4, 4) != total || at[24] > 1) return 0;
  // Keeps the texts, checksums and old bytes that DecodeRecord reads ahead of the trailer.
  // Whatever is left over is fields; equality means there are none.
  if (CoreBytes(at) + kTrailerBytes > total) return 0;
  return static_cast<std::size_t>(total);
}

// The fields after the old bytes, into `record`; false when they do not read
// as fields or contradict the rest of the record.
bool DecodeFields(const std::uint8_t* at, const std::uint8_t* end, JournalRecord& record) {
  unsigned seen = 0;
  while (at != end) {
    if (static_cast<std::size_t>(end - at) < kFieldHead) return false;
    const std::uint64_t tag = Get(at, 2);
    const std::uint64_t length = Get(at + 2, 4);
    const std::uint8_t* value = at + kFieldHead;
    // Compared with what is left, not by moving the pointer first, so `at` lands on `end` exactly
    // or the record is refused, and the loop condition cannot miss it.
    if (length > static_cast<std::size_t>(end - value)) return false;
    // `seen` has one bit for each tag from 0 to 15, and a second field with such a tag spoils the
    // record, whether or not the tag is known. Tags from 16 up may repeat.
    if (tag < 16) {
      if ((seen & (1u << tag)) != 0) return false;
      seen |= 1u << tag;
    }
    switch (tag) {
      case kBirthTime:
        if (length != 12) return false;
        record.marks.birth = BirthTime{static_cast<std::int64_t>(Get(value, 8)), static_cast<std::uint32_t>(Get(value + 8, 4))};
        break;
      case kGeneration:
        if (length != 8) return false;
        record.marks.generation = Get(value, 8);
        break;
      case kReplacedContents:
        // The head knows no kind but a write, so this field turns a plain record into a
        // FileReplaced. It must find the kind unchanged and no old bytes, which also keeps tags 3
        // and 4 from appearing together, even when the replaced file was empty.
        if (record.kind != RecordKind::Write || !record.oldBytes.empty() || record.blockDevice) return false;
        record.kind = RecordKind::FileReplaced;
        record.oldBytes.assign(value, value + length);
        break;
      case kReplacementDone:
        // The value is the record number followed by whole checksums: length 24 means the number
        // and two checksums, length 8 the number alone, for an empty new file.
        if (record.kind != RecordKind::Write || !record.oldBytes.empty() || record.blockDevice || length < 8 ||
            length % 8 != 0) {
          return false;
        }
        record.kind = RecordKind::ReplacementDone;
        record.replaces = Get(value, 8);
        record.newChecksums.clear();
        for (std::uint64_t sum = 8; sum < length; sum += 8) record.newChecksums.push_back(Get(value + sum, 8));
        break;
      default:
        break;  // a field of a later version
    }
    at = value + length;
  }
  return true;
}

// Decodes the record at `at` of at most `available` bytes; its length in `used`.
std::optional<JournalRecord> DecodeRecord(const std::uint8_t* at, std::size_t available, std::size_t& used) {
  const std::size_t total = PlausibleLength(at, available);
  if (total == 0) return std::nullopt;
  // The CRC covers the record from its first byte up to the trailer, stored length included. It is
  // compared before anything is decoded.
  if (Crc32(at, total - kTrailerBytes) != Get(at + total - 8, 4)) return std::nullopt;
  JournalRecord record;
  record.number = Get(at + 8, 8);
  record.time = static_cast<std::int64_t>(Get(at + 16, 8));
  record.blockDevice = at[24] == 1;
  const std::size_t programLength = at[25];
  const std::size_t labelLength = Get(at + 26, 2);
  const std::size_t pathLength = Get(at + 28, 2);
  record.device = Get(at + 30, 8);
  record.inode = Get(at + 38, 8);
  record.mediumBytes = Get(at + 46, 8);
  record.offset = Get(at + 54, 8);
  const std::uint64_t length = Get(at + 62, 4);
  const std::uint64_t blocks = (length + kChecksumBlock - 1) / kChecksumBlock;
  const std::uint8_t* text = at + kFixedBytes;
  record.program.assign(reinterpret_cast<const char*>(text), programLength);
  record.label.assign(reinterpret_cast<const char*>(text + programLength), labelLength);
  record.path.assign(reinterpret_cast<const char*>(text + programLength + labelLength), pathLength);
  const std::uint8_t* sums = text + programLength + labelLength + pathLength;
  for (std::uint64_t block = 0; block < blocks; ++block) record.newChecksums.push_back(Get(sums + 8 * block, 8));
  const std::uint8_t* old = sums + 8 * blocks;
  record.oldBytes.assign(old, old + length);
  // Must follow the reading of the old bytes, because DecodeFields tests `oldBytes` and may change
  // the kind.
  if (!DecodeFields(at + CoreBytes(at), at + total - kTrailerBytes, record)) return std::nullopt;
  // Set on success alone; callers step by `used` only after they have a record.
  used = total;
  return record;
}

// A record with its place in the journal, `end` being the first byte after it. ParseJournal needs
// the places for its messages and for `validBytes`.
struct Placed {
  std::size_t start = 0;
  std::size_t end = 0;
  JournalRecord record;
};

// For a stretch from 100 to 180, a journal of 180 bytes gives "the last 80 bytes", a longer one
// "bytes 100 to 179".
std::string DamagedText(std::size_t from, std::size_t to, std::size_t length) {
  if (to == length) return "the last " + std::to_string(to - from) + " bytes are not a complete record and were ignored";
  return "bytes " + std::to_string(from) + " to " + std::to_string(to - 1) + " are damaged and were skipped";
}

// The records inside a damaged stretch [from, to). Every position is looked
// at; a record is checked in full only when its head and trailer fit, and the
// checking stops when it has cost a few times the stretch, so that crafted
// heads cannot make the reading slow. What is not a record is named once per
// stretch.
void ScanDamaged(const std::uint8_t* bytes, std::size_t from, std::size_t to, std::size_t length,
                 std::vector<Placed>& found, std::vector<std::string>& problems) {
  // A stretch of 1000 bytes may cost 69536 bytes of checking; the constant part lets short
  // stretches have several tries.
  std::size_t budget = 4 * (to - from) + 65536;
  std::size_t damagedFrom = from;
  std::size_t at = from;
  while (at < to) {
    const void* next = std::memchr(bytes + at, 'K', to - at);
    if (next == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - bytes);
    // Offering just the bytes up to `to` keeps a record from running into those already read from
    // the end.
    const std::size_t total = PlausibleLength(bytes + at, to - at);
    if (total == 0) {
      ++at;
      continue;
    }
    // The scan gives up here, and the rest from `damagedFrom` is reported below as one damaged
    // stretch.
    if (total > budget) break;
    budget -= total;
    std::size_t used = 0;
    std::optional<JournalRecord> record = DecodeRecord(bytes + at, to - at, used);
    if (!record) {
      // Moves on by one byte and not by `total`, since a good record may start inside the bytes a
      // false head claims.
      ++at;
      continue;
    }
    // Names the gap before this record. Records that touch each other leave no gap and add no
    // message.
    if (at > damagedFrom) problems.push_back(DamagedText(damagedFrom, at, length));
    found.push_back(Placed{at, at + used, std::move(*record)});
    at += used;
    damagedFrom = at;
  }
  if (damagedFrom < to) problems.push_back(DamagedText(damagedFrom, to, length));
}

}  // namespace

// A mark missing on either side counts as agreement, so true does not prove that the file is the
// same.
bool MarksAgree(const MediumMarks& recorded, const MediumMarks& now) {
  if (recorded.birth && now.birth && *recorded.birth != *now.birth) return false;
  if (recorded.generation && now.generation && *recorded.generation != *now.generation) return false;
  return true;
}

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t length) {
  // zlib takes the length in pieces that fit its unsigned int.
  uLong crc = crc32(0L, Z_NULL, 0);
  while (length > 0) {
    // At most 1 GiB at a time: 2.5 GiB go through as 1, 1 and 0.5 GiB, with `crc` carried from
    // piece to piece.
    const uInt piece = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
    crc = crc32(crc, bytes, piece);
    bytes += piece;
    length -= piece;
  }
  return static_cast<std::uint32_t>(crc);
}

std::vector<std::uint64_t> BlockChecksums(const std::uint8_t* bytes, std::size_t length) {
  std::vector<std::uint64_t> sums;
  for (std::size_t start = 0; start < length; start += kChecksumBlock) {
    // The hash starts afresh for each block, so a checksum depends on its own block alone. 1000
    // bytes give two, over 512 and 488 bytes; no bytes give none.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const std::size_t end = std::min<std::size_t>(length, start + kChecksumBlock);
    for (std::size_t index = start; index < end; ++index) hash = (hash ^ bytes[index]) * 0x100000001B3ull;
    sums.push_back(hash);
  }
  return sums;
}

std::vector<std::uint8_t> EncodeRecord(const JournalRecord& record) {
  std::vector<std::uint8_t> out;
  // The length of the program text has one byte, those of the label and path two each. Longer
  // texts are stored cut.
  const std::string program = record.program.substr(0, 255);
  const std::string label = record.label.substr(0, 65535);
  const std::string path = record.path.substr(0, 65535);
  // Old bytes in place are the record's own; a whole replaced file and the
  // checksums of a replacement go in fields.
  const bool inPlace = record.kind == RecordKind::Write;
  const std::vector<std::uint8_t> none;
  // For the other kinds this is empty and the head's length 0, as DecodeFields demands before it
  // accepts tag 3 or 4.
  const std::vector<std::uint8_t>& ownOld = inPlace ? record.oldBytes : none;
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
  Put(out, ownOld.size(), 4);
  out.insert(out.end(), program.begin(), program.end());
  out.insert(out.end(), label.begin(), label.end());
  out.insert(out.end(), path.begin(), path.end());
  if (inPlace) {
    // The reader works out how many checksums there are from the number of old bytes, so the
    // caller must supply one per started block of 512. Any other count would shift where the old
    // bytes are read.
    for (std::uint64_t sum : record.newChecksums) Put(out, sum, 8);
  }
  out.insert(out.end(), ownOld.begin(), ownOld.end());
  if (record.marks.birth) {
    PutFieldHead(out, kBirthTime, 12);
    Put(out, static_cast<std::uint64_t>(record.marks.birth->seconds), 8);
    Put(out, record.marks.birth->nanoseconds, 4);
  }
  if (record.marks.generation) {
    PutFieldHead(out, kGeneration, 8);
    Put(out, *record.marks.generation, 8);
  }
  if (record.kind == RecordKind::FileReplaced) {
    // Written even when the replaced file was empty, because the presence of the field is what
    // tells the reader the kind.
    PutFieldHead(out, kReplacedContents, record.oldBytes.size());
    out.insert(out.end(), record.oldBytes.begin(), record.oldBytes.end());
  }
  if (record.kind == RecordKind::ReplacementDone) {
    PutFieldHead(out, kReplacementDone, 8 + 8 * record.newChecksums.size());
    Put(out, record.replaces, 8);
    for (std::uint64_t sum : record.newChecksums) Put(out, sum, 8);
  }
  // The length goes in before the CRC is taken, since the CRC covers it, and it counts the 8
  // trailer bytes still to come.
  const std::uint64_t total = out.size() + kTrailerBytes;
  for (int index = 0; index < 4; ++index) out[4 + index] = static_cast<std::uint8_t>(total >> (8 * index));
  Put(out, Crc32(out.data(), out.size()), 4);
  Put(out, total, 4);
  return out;
}

JournalContents ParseJournal(const std::uint8_t* bytes, std::size_t length) {
  JournalContents contents;
  std::vector<Placed> found;
  // The good records from the start...
  std::size_t front = 0;
  for (std::size_t used = 0; front < length; front += used) {
    std::optional<JournalRecord> record = DecodeRecord(bytes + front, length - front, used);
    if (!record) break;
    found.push_back(Placed{front, front + used, std::move(*record)});
  }
  // ... and from the end, each found by the length its trailer repeats.
  std::vector<Placed> fromEnd;
  std::size_t back = length;
  // `back` never falls below `front`, so the difference cannot wrap. For an undamaged journal
  // `front` has reached `length` and this loop does not run.
  while (back - front >= kSmallestRecord) {
    const std::uint64_t total = Get(bytes + back - 4, 4);
    // A length reaching before `front` would overlap records already taken, so the backward
    // reading ends there.
    if (total < kSmallestRecord || total > back - front) break;
    const std::size_t start = back - static_cast<std::size_t>(total);
    std::size_t used = 0;
    std::optional<JournalRecord> record = DecodeRecord(bytes + start, static_cast<std::size_t>(total), used);
    if (!record) break;
    fromEnd.push_back(Placed{start, back, std::move(*record)});
    back = start;
  }
  if (front < back) ScanDamaged(bytes, front, back, length, found, contents.problems);
  // `fromEnd` holds the last record first; going through it in reverse puts `found` in file order,
  // on which the choice of the newer record below depends.
  found.insert(found.end(), std::make_move_iterator(fromEnd.rbegin()), std::make_move_iterator(fromEnd.rend()));

  // From a record number to the index in `contents.records` of the record that later ones with
  // this number are compared with.
  std::map<std::uint64_t, std::size_t> firstOfNumber;
  for (std::size_t index = 0; index < found.size(); ++index) {
    const Placed& placed = found[index];
    // The index is the place the push_back below will fill. emplace leaves an existing entry
    // alone.
    auto [first, isNew] = firstOfNumber.emplace(placed.record.number, contents.records.size());
    if (!isNew) {
      const std::string number = std::to_string(placed.record.number);
      if (contents.records[first->second] == placed.record) {
        contents.problems.push_back("bytes " + std::to_string(placed.start) + " to " + std::to_string(placed.end - 1) +
                                    " repeat record " + number + " and were left out");
        continue;
      }
      contents.problems.push_back("two records are numbered " + number + "; the newer one is taken for it");
      // Both records stay in the list; the entry moves to the newer, so a third with this number
      // is compared with that one.
      first->second = contents.records.size();
    }
    contents.records.push_back(placed.record);
    contents.validBytes = placed.end;
  }
  return contents;
}

std::optional<std::uint64_t> LastRecordNumber(const std::uint8_t* tail, std::size_t tailLength) {
  if (tailLength < kSmallestRecord) return std::nullopt;
  const std::uint64_t total = Get(tail + tailLength - 4, 4);
  // Happens when the tail is too short to hold the last record; the subtraction below would
  // otherwise wrap. The tail may begin in the middle of an earlier record.
  if (total > tailLength) return std::nullopt;
  std::size_t used = 0;
  std::optional<JournalRecord> record = DecodeRecord(tail + tailLength - total, total, used);
  if (!record) return std::nullopt;
  return record->number;
}

std::optional<std::vector<std::uint64_t>> ChecksumsInPieces(
    std::uint64_t size, FunctionRef<bool(std::uint64_t offset, std::uint8_t* bytes, std::size_t length)> read) {
  std::vector<std::uint64_t> sums;
  // 1 MiB is 2048 blocks, so pieces meet at block edges and the joined list equals that of one
  // BlockChecksums call over all the bytes. A piece size that is no multiple of 512 would break
  // this.
  std::vector<std::uint8_t> piece(std::size_t{1} << 20);  // whole checksum blocks
  // With size 0 `read` is not called and the result is an empty list, which differs from the
  // nullopt of a failed read.
  for (std::uint64_t at = 0; at < size; at += piece.size()) {
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - at));
    if (!read(at, piece.data(), length)) return std::nullopt;
    std::vector<std::uint64_t> more = BlockChecksums(piece.data(), length);
    sums.insert(sums.end(), more.begin(), more.end());
  }
  return sums;
}

}  // namespace os2::journal

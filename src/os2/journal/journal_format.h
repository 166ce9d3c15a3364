// The records of the journal of writes, as bytes: a pure encoding and a
// reader that never takes damaged bytes for a record.
//
// A record, little-endian throughout:
//   "KVJ1", u32 total length, u64 number, i64 time (seconds since 1970),
//   u8 kind (0 image file, 1 block device), u8 program length,
//   u16 label length, u16 path length, u64 device, u64 inode, u64 medium size,
//   u64 offset, u32 length, the program, label and path texts,
//   one u64 checksum (FNV-1a) per 512 bytes of the new bytes, the old bytes,
//   then any number of fields (u16 tag, u32 length, the value; none in the
//   records of the first version of the program, unknown tags are passed over),
//   u32 CRC-32 of everything before it, u32 total length again (so that the
//   last record can be found from the end).
//
// The fields:
//   1 birth time of the image file: i64 seconds, u32 nanoseconds
//   2 generation of the image file's inode: u64
//   3 the whole old contents of a file about to be replaced (the record's own
//     length is then 0): the bytes
//   4 the replacement of a file is complete: u64 number of the record of its
//     old contents, then one u64 checksum per 512 bytes of the new contents
//     (the record's own length is 0, its medium size the new size)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os2/internal/function_ref.h"

namespace os2::journal {

inline constexpr std::uint32_t kChecksumBlock = 512;

struct BirthTime {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  bool operator==(const BirthTime&) const = default;
};

// What tells an image file from another one that got the same inode number
// after the first was removed; each is known only where the file system keeps it.
struct MediumMarks {
  std::optional<BirthTime> birth;
  std::optional<std::uint64_t> generation;
  bool operator==(const MediumMarks&) const = default;
};

// True unless a mark known both then and now differs.
bool MarksAgree(const MediumMarks& recorded, const MediumMarks& now);

enum class RecordKind : std::uint8_t {
  Write,            // bytes overwritten in place: `oldBytes` at `offset`
  FileReplaced,     // a file about to be replaced: `oldBytes` is its whole old contents
  ReplacementDone,  // record `replaces` is complete: `newChecksums` cover the whole new file
};

struct JournalRecord {
  std::uint64_t number = 0;
  std::int64_t time = 0;
  bool blockDevice = false;
  std::string program;  // "kelvor" or "kelvor16"
  std::string label;    // the medium as the user named it
  std::string path;     // where it was opened
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t mediumBytes = 0;
  std::uint64_t offset = 0;
  std::vector<std::uint64_t> newChecksums;  // one per 512 bytes of the new bytes
  std::vector<std::uint8_t> oldBytes;       // as many as were written
  MediumMarks marks;
  RecordKind kind = RecordKind::Write;
  std::uint64_t replaces = 0;  // of a ReplacementDone: the FileReplaced record it completes
  bool operator==(const JournalRecord&) const = default;
};

// The checksums of bytes, one per 512 (the last block may be shorter).
std::vector<std::uint64_t> BlockChecksums(const std::uint8_t* bytes, std::size_t length);

// The block checksums of `size` bytes read a piece at a time by `read(offset,
// bytes, length)`, nothing when a read fails: the bytes need not fit in
// memory, only their checksums.
std::optional<std::vector<std::uint64_t>> ChecksumsInPieces(
    std::uint64_t size, FunctionRef<bool(std::uint64_t offset, std::uint8_t* bytes, std::size_t length)> read);

std::vector<std::uint8_t> EncodeRecord(const JournalRecord& record);

struct JournalContents {
  std::vector<JournalRecord> records;  // in file order (oldest first)
  std::vector<std::string> problems;   // damaged or truncated parts, said plainly, each once
  std::uint64_t validBytes = 0;        // where the last good record ends
};

// Reads every record, in time linear in `length` however the bytes are
// damaged: the good records from the start and from the end, and those found
// again inside a damaged stretch; every stretch left out is named in `problems`.
// A record that repeats an earlier one byte for byte is left out and named too.
JournalContents ParseJournal(const std::uint8_t* bytes, std::size_t length);

// The number of the last record of a journal that ends with a good record,
// read from its end only.
std::optional<std::uint64_t> LastRecordNumber(const std::uint8_t* tail, std::size_t tailLength);

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t length);

}  // namespace os2::journal

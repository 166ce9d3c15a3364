// The records of the journal of writes, as bytes: a pure encoding and a
// reader that never takes damaged bytes for a record.
//
// A record, little-endian throughout:
//   "KVJ1", u32 total length, u64 number, i64 time (seconds since 1970),
//   u8 kind (0 image file, 1 block device), u8 program length,
//   u16 label length, u16 path length, u64 device, u64 inode, u64 medium size,
//   u64 offset, u32 length, the program, label and path texts,
//   one u64 checksum (FNV-1a) per 512 bytes of the new bytes, the old bytes,
//   u32 CRC-32 of everything before it, u32 total length again (so that the
//   last record can be found from the end).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace os2::journal {

inline constexpr std::uint32_t kChecksumBlock = 512;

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
};

// The checksums of bytes, one per 512 (the last block may be shorter).
std::vector<std::uint64_t> BlockChecksums(const std::uint8_t* bytes, std::size_t length);

std::vector<std::uint8_t> EncodeRecord(const JournalRecord& record);

struct JournalContents {
  std::vector<JournalRecord> records;  // in file order (oldest first)
  std::vector<std::string> problems;   // damaged or truncated parts, said plainly
  std::uint64_t validBytes = 0;        // where the last good record ends
};

// Reads every record; a damaged stretch is skipped up to the next record
// that checks, a truncated end is left out, and each is named in `problems`.
JournalContents ParseJournal(const std::uint8_t* bytes, std::size_t length);

// The number of the last record of a journal that ends with a good record,
// read from its end only.
std::optional<std::uint64_t> LastRecordNumber(const std::uint8_t* tail, std::size_t tailLength);

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t length);

}  // namespace os2::journal

// The FAT entry reader and writer over any bytes, and the diskette erase's
// FAT clearing built on them: the input's first byte chooses the width (bit
// 1: 28-bit, else bit 0: 16-bit), the rest is the FAT. Every entry is read,
// each one written and read back with its neighbours (and a 28-bit entry's
// top four bits) unchanged, then a FAT12 or FAT16 cleared.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "disk/erase_tables.h"
#include "core/fat_entry.h"

namespace {

using kelvor::FatEntryWidth;

std::vector<std::uint32_t> AllEntries(const std::vector<unsigned char>& fat, FatEntryWidth width) {
  std::vector<std::uint32_t> entries;
  for (std::uint32_t entry = 0;; ++entry) {
    const std::optional<std::uint32_t> value = kelvor::ReadFatEntryBytes(fat.data(), fat.size(), width, entry);
    if (!value) break;
    entries.push_back(*value);
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool fat28 = (data[0] & 2) != 0;
  const bool fat16 = !fat28 && (data[0] & 1) != 0;
  const FatEntryWidth width = fat28 ? FatEntryWidth::Bits28 : kelvor::FatEntryWidthOf(fat16);
  const std::uint32_t mask = fat28 ? 0x0FFFFFFF : fat16 ? 0xFFFF : 0x0FFF;
  std::vector<unsigned char> fat(data + 1, data + size);
  const std::vector<std::uint32_t> before = AllEntries(fat, width);
  // As many entries as fit wholly in the bytes.
  const std::size_t fitting = fat28 ? fat.size() / 4 : fat16 ? fat.size() / 2 : fat.size() * 2 / 3;
  if (before.size() != fitting) __builtin_trap();
  for (std::uint32_t entry = 0; entry < before.size() && entry < 64; ++entry) {
    std::vector<unsigned char> written = fat;
    const std::uint32_t value = ~before[entry] & mask;
    if (!kelvor::WriteFatEntryBytes(written.data(), written.size(), width, entry, value)) __builtin_trap();
    const std::vector<std::uint32_t> after = AllEntries(written, width);
    for (std::uint32_t other = 0; other < after.size(); ++other) {
      if (after[other] != (other == entry ? value : before[other])) __builtin_trap();
    }
    // The reserved top four bits of a 28-bit entry stay as they were.
    if (fat28 && (written[4 * entry + 3] & 0xF0) != (fat[4 * entry + 3] & 0xF0)) __builtin_trap();
  }
  if (kelvor::WriteFatEntryBytes(fat.data(), fat.size(), width, static_cast<std::uint32_t>(before.size()), 0)) {
    __builtin_trap();
  }
  if (fat28) return 0;  // the diskette erase clears FAT12 and FAT16 only
  kelvor::ClearFat(fat.data(), fat.size(), fat16);
  const std::vector<std::uint32_t> cleared = AllEntries(fat, width);
  const std::uint32_t bad = fat16 ? 0xFFF7 : 0x0FF7;
  for (std::uint32_t entry = 0; entry < cleared.size(); ++entry) {
    const std::uint32_t expected = entry < 2 || before[entry] == bad ? before[entry] : 0;
    if (cleared[entry] != expected) __builtin_trap();
  }
  return 0;
}

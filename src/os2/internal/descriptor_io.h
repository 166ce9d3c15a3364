// Whole reads and writes of an open POSIX file descriptor, carried on across
// interrupted and short calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace os2 {

// Reads from the descriptor's position to the end of the file into `bytes`
// (emptied first). False on a read error; `bytes` then holds what was read
// before it, and errno says why.
bool ReadAll(int fd, std::vector<std::uint8_t>& bytes);
bool ReadAll(int fd, std::string& bytes);

// Writes all `length` bytes at the descriptor's position. False when a write
// fails or writes nothing (errno says why, where the system set it).
bool WriteAll(int fd, const void* bytes, std::size_t length);

}  // namespace os2

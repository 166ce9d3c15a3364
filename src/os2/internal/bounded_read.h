// Reads a file named on the command line (a script, a media file) whole: a
// regular file or a pipe, and no more than a bound, so that a device such as
// /dev/zero is refused instead of read forever.
#pragma once

#include <cstddef>
#include <string>

namespace os2::config {

// False, with the reason, for what cannot be opened, is neither a regular
// file nor a pipe, or holds more than `limit` bytes.
bool ReadBoundedFile(const std::string& path, std::size_t limit, std::string& text, std::string& reason);

// The reason a profile at `path` cannot be used (a pipe or a device, a file
// larger than `limit`), or empty when it can (a profile that is not there
// yet can, and so can a folder, whose write fails plainly later).
std::string ProfileRefusal(const std::string& path, std::size_t limit);

}  // namespace os2::config

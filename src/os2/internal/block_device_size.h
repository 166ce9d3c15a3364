// The size of an open block device, as the kernel reports it.
#pragma once

#include <cstdint>
#include <optional>

namespace os2 {

std::optional<std::uint64_t> BlockDeviceBytes(int fd);

}  // namespace os2

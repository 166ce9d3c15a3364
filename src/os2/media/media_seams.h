// What media offer the other areas of the layer: dos opens volumes, finds
// the drives without a medium and refuses writes to media in use with it.
#pragma once

#include <array>
#include <memory>

#include "os2.h"
#include "os2/internal/open_object.h"

namespace os2::media {
// DosOpen of "L:" with OPEN_FLAGS_DASD: the volume of drive L from the media map.
// Answers 15 for a letter without a drive, 21 for a drive without a medium,
// 19 when write access is asked of read-only media.
APIRET OpenDasdVolume(char driveLetter, ULONG openMode, std::shared_ptr<OpenObject>* volume);
// The letters that the media statements in force leave without a medium
// (the last statement for a letter wins; those that do not parse are the
// media map's to report): their files cannot be reached either.
std::array<bool, 26> DrivesWithoutMedium();
// A write to the open file or device `fd` is refused with 108 (saying so)
// when it holds a file system in use (in_use.h); NO_ERROR otherwise.
APIRET RefuseWriteInUse(int fd);
}  // namespace os2::media

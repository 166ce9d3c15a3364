// The media map: what physical disks 0-3 and drives A-Z are on this machine.
//
// Built on first use from, in this order (later statements win): the
// demonstration media (--demo), the statements of KELVOR_MEDIA (';' or
// newline separated), then the layer's media options in command-line order
// (--disk, --drive, and the lines of --media files). With no disk statement
// at all the machine's whole-disk block devices that can be opened are the
// disks (read-only when not writable). Drives not named by a statement get
// their letters in DOS order from the disks' partition tables.
//
// The map is surveyed again by RebuildMediaMap, which DosPhysicalDisk's
// INFO_COUNT_PARTITIONABLE_DISKS calls: the program counts the disks at
// start-up and whenever it re-checks the drives. Handles that are open keep
// the media they were opened on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os2/media/geometry.h"
#include "os2/media/medium.h"
#include "os2/media/partition_table.h"

namespace os2::media {

struct DiskEntry {
  std::shared_ptr<Medium> medium;
  Geometry geometry;
  std::vector<Partition> partitions;
};

struct DriveEntry {
  bool exists = false;
  std::shared_ptr<Medium> medium;  // nullptr: a drive without a medium (not ready)
  std::uint64_t firstSector = 0;   // where the volume starts on the medium
  std::uint64_t sectors = 0;
  int disk = -1;  // the disk whose partition this is; -1: a volume of its own
  std::uint8_t partitionType = 0;
  Geometry geometry;  // of the disk, or of the volume's own medium
  std::optional<DisketteFormat> diskette;  // a medium of a standard diskette size
  // The volume's first sector on its disk when the map knows it (partitions
  // of a disk, partition block devices); otherwise the boot sector tells.
  std::optional<std::uint64_t> absoluteFirstSector;
};

struct MediaMap {
  std::array<std::optional<DiskEntry>, 4> disks;
  std::array<DriveEntry, 26> drives;
  std::vector<std::string> messages;  // statements that could not be used
  // Disks are numbered from 0; the count is one past the last present disk.
  int DiskCount() const;
  const DriveEntry* Drive(char letter) const;  // nullptr for a letter without a drive
};

// The map of this process, built on first use.
std::shared_ptr<const MediaMap> CurrentMediaMap();

// Forgets the map; the next use surveys the media again from the statements,
// KELVOR_MEDIA and the options as they are then.
void RebuildMediaMap();

// A statement with where it came from, as a message names it to the user:
// "--disk 0=PATH", "KELVOR_MEDIA: disk 0=PATH", "--media FILE: disk 0=PATH".
struct SourcedStatement {
  std::string text;
  std::string origin;  // empty: the statement itself names it
};

// The statements in force: demo, KELVOR_MEDIA, then the options.
std::vector<SourcedStatement> CollectMediaStatements(std::vector<std::string>& messages);

// Builds a map from statements; `defaultDisks` lists the block devices to
// use when no statement names a disk. A statement that cannot be used, and a
// medium with sectors beyond its last cylinder, leave a message that names
// the statement's option.
MediaMap BuildMediaMap(const std::vector<SourcedStatement>& statements,
                       const std::function<std::vector<std::string>()>& defaultDisks);
MediaMap BuildMediaMap(const std::vector<std::string>& statements,
                       const std::function<std::vector<std::string>()>& defaultDisks);

// Whether the map of this process has been surveyed at least once, and the
// messages of that first survey (what start-up tells the user).
bool MediaSurveyed();

}  // namespace os2::media

/*
 * Turns media statements into a map of up to four disks and 26 drive letters, and keeps one such
 * map for the whole process. CollectMediaStatements gathers the statements, BuildMediaMap parses
 * them, opens the disks, then the drives named by letter, and last gives the free letters to
 * partitions. That order matters, since partitions must go round the letters already taken. A
 * medium that a statement names but that fails to open becomes a message, and the survey goes on.
 * CurrentMediaMap builds the map on demand under the holder's lock, and RebuildMediaMap drops it
 * so that the next call surveys again.
 */
#include "os2/media/media_map.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "os2/internal/bounded_read.h"
#include "os2/internal/layer_options.h"
#include "os2/media/block_devices.h"
#include "os2/media/demo_media.h"
#include "os2/media/file_system_probe.h"
#include "os2/media/first_survey.h"
#include "os2/media/media_seams.h"
#include "os2/media/media_statement.h"

namespace os2::media {

namespace {

// The geometry of a whole disk or of a stand-alone volume: the chs= option;
// a block device's own (else LBA-assisted); a diskette's by its size; the
// one the MBR's entries imply; else 16 or 255 heads x 63.
Geometry ChooseGeometry(const Medium& medium, const MediaOptions& options, bool partitioned) {
  const std::uint64_t sectors = medium.Sectors();
  // The option wins over every other source and is returned as given, without FitCylinders, so its
  // cylinder count may leave a tail that NoteUnreachableTail reports.
  if (options.chs) return *options.chs;
  if (medium.IsBlockDevice()) {
    return FitCylinders(medium.DriverGeometry().value_or(LbaAssistedGeometry(sectors)), sectors);
  }
  // The size is tried before the boot record, so an image of exactly a standard diskette size gets
  // that format's geometry whatever its sector 0 holds.
  if (std::optional<DisketteFormat> diskette = DisketteFormatOfSize(medium.Bytes())) return diskette->geometry;
  if (partitioned) {
    std::uint8_t sector0[kSectorBytes];
    // A failed read is not an error here: like an MBR that implies no geometry, it leads to the
    // default shape below.
    if (medium.Read(0, sector0, sizeof sector0) == NO_ERROR) {
      if (std::optional<Geometry> fromMbr = GeometryFromMbr(sector0, sectors)) {
        return FitCylinders(*fromMbr, sectors);
      }
    }
  }
  return FitCylinders(DefaultGeometry(sectors), sectors);
}

// A disk without a partition table whose sector 0 starts a file system
// (a superfloppy) is one volume.
std::optional<Partition> WholeDiskVolume(const Medium& medium) {
  VolumeSpan span{&medium, 0, medium.Sectors() * kSectorBytes};
  VolumeProbe probe;
  // A probe that fails counts the same as one that finds nothing, so the disk stays in the map
  // without a volume.
  if (ProbeVolume(span, probe) != NO_ERROR || probe.kind == FileSystemKind::None) return std::nullopt;
  // Type 0 marks the volume as having no partition table entry; AssignDosLetters looks for exactly
  // this mark.
  return Partition{0, 0, medium.Sectors(), false, 0};
}

// The letters given out so far, index 0 being A. BuildMediaMap marks those of drive statements
// first; Next then marks each letter it returns, so two calls never give the same one.
struct Letters {
  std::array<bool, 26> taken{};
  // The first free letter from C on, or 0.
  char Next() {
    // Index 2 is C: A and B are never given to a partition and come into being only through a
    // drive statement.
    for (int index = 2; index < 26; ++index) {
      if (!taken[index]) {
        taken[index] = true;
        return static_cast<char>('A' + index);
      }
    }
    return 0;
  }
};

void AssignLetter(MediaMap& map, Letters& letters, int diskIndex, const Partition& partition) {
  char letter = letters.Next();
  // With C to Z used up, the partition goes without a letter and no message; it still stands in
  // its disk's partition list.
  if (letter == 0) return;
  const DiskEntry& disk = *map.disks[static_cast<std::size_t>(diskIndex)];
  DriveEntry& drive = map.drives[static_cast<std::size_t>(letter - 'A')];
  drive.exists = true;
  // The drive shares the disk's medium, so its sectors are counted from the start of the disk and
  // need firstSector added.
  drive.medium = disk.medium;
  drive.firstSector = partition.firstSector;
  drive.sectors = partition.sectors;
  drive.disk = diskIndex;
  drive.partitionType = partition.type;
  drive.geometry = disk.geometry;
  // The medium is the whole disk here, so the relative and the absolute start are the same; they
  // can differ for a drive that AddDrive opens on a partition device.
  drive.absoluteFirstSector = partition.firstSector;
}

// Whether a GPT partition gets a letter: the recognised types as in an MBR,
// and an EFI system partition that holds a FAT file system.
bool GetsGptLetter(const DiskEntry& disk, const Partition& partition) {
  if (IsRecognisedPartitionType(partition.type)) return true;
  if (partition.type != 0xEF) return false;
  // The span is in bytes: a partition at sector 2048 starts at byte 1048576.
  VolumeSpan span{disk.medium.get(), partition.firstSector * kSectorBytes, partition.sectors * kSectorBytes};
  VolumeProbe probe;
  return ProbeVolume(span, probe) == NO_ERROR && IsFat(probe.kind);
}

// DOS order: for each disk its first recognised primary, then for each disk
// the logical drives of its extended chain, then the remaining primaries.
// The partitions of GUID partition tables come after all of these, disk by
// disk in entry order.
void AssignDosLetters(MediaMap& map, Letters& letters) {
  // Points into the partition vectors of the map, so these must not change until the last pass is
  // done; AssignLetter writes to the drives alone. With two disks of two primaries and one logical
  // drive each and no letter taken, the first primaries get C and D, the logical drives E and F,
  // the second primaries G and H.
  std::array<const Partition*, 4> firstPrimary{};
  for (int disk = 0; disk < 4; ++disk) {
    if (!map.disks[disk]) continue;
    for (const Partition& partition : map.disks[disk]->partitions) {
      if (!partition.logical && !partition.inGpt && IsRecognisedPartitionType(partition.type)) {
        firstPrimary[disk] = &partition;
        break;
      }
    }
    // A superfloppy has the single type 0 entry made by WholeDiskVolume, which the loop above does
    // not look for; it takes its turn among the first primaries.
    if (firstPrimary[disk] == nullptr && map.disks[disk]->partitions.size() == 1 &&
        map.disks[disk]->partitions[0].type == 0) {
      firstPrimary[disk] = &map.disks[disk]->partitions[0];  // a whole-disk volume
    }
    if (firstPrimary[disk] != nullptr) AssignLetter(map, letters, disk, *firstPrimary[disk]);
  }
  for (int disk = 0; disk < 4; ++disk) {
    if (!map.disks[disk]) continue;
    for (const Partition& partition : map.disks[disk]->partitions) {
      if (partition.logical && IsRecognisedPartitionType(partition.type)) {
        AssignLetter(map, letters, disk, partition);
      }
    }
  }
  for (int disk = 0; disk < 4; ++disk) {
    if (!map.disks[disk]) continue;
    for (const Partition& partition : map.disks[disk]->partitions) {
      // Compared by address, not by content, to leave out the very entry that got its letter in
      // the first pass.
      if (!partition.logical && !partition.inGpt && &partition != firstPrimary[disk] &&
          IsRecognisedPartitionType(partition.type)) {
        AssignLetter(map, letters, disk, partition);
      }
    }
  }
  for (int disk = 0; disk < 4; ++disk) {
    if (!map.disks[disk]) continue;
    for (const Partition& partition : map.disks[disk]->partitions) {
      if (partition.inGpt && GetsGptLetter(*map.disks[disk], partition)) AssignLetter(map, letters, disk, partition);
    }
  }
}

// Fills a disk slot from a medium that is already open, for named disks and for the machine's own.
// Partitions come before geometry, because ChooseGeometry reads the MBR only when some were found.
void AddOpenedDisk(MediaMap& map, int index, std::shared_ptr<Medium> medium, const MediaOptions& options) {
  DiskEntry disk;
  disk.partitions = ReadPartitions(*medium);
  if (disk.partitions.empty()) {
    if (std::optional<Partition> whole = WholeDiskVolume(*medium)) disk.partitions.push_back(*whole);
  }
  disk.geometry = ChooseGeometry(*medium, options, !disk.partitions.empty());
  // The pointer is given away last, since the steps above still read through it.
  disk.medium = std::move(medium);
  map.disks[static_cast<std::size_t>(index)] = std::move(disk);
}

// The statement as the user wrote it, for a message: its origin, or the
// statement itself.
std::string Naming(const SourcedStatement& statement) {
  return statement.origin.empty() ? "\"" + statement.text + "\"" : statement.origin;
}

// Says how much of a medium lies beyond the last cylinder of its geometry.
void NoteUnreachableTail(MediaMap& map, const std::string& naming, const Geometry& geometry,
                         const Medium& medium) {
  const std::uint64_t tail = UnreachableSectors(geometry, medium.Sectors());
  if (tail == 0) return;
  // The tail ends at the last sector, so this is the first sector that cannot be reached.
  const std::uint64_t first = medium.Sectors() - tail;
  map.messages.push_back(naming + ": " + std::to_string(tail) + " sectors (" +
                         std::to_string(tail * kSectorBytes >> 20) + " MiB) from sector " +
                         std::to_string(first) + " on lie beyond cylinder " +
                         std::to_string(geometry.cylinders) + " of " + std::to_string(geometry.cylinders) + "/" +
                         std::to_string(geometry.heads) + "/" + std::to_string(geometry.sectorsPerTrack) +
                         " and cannot be reached");
}

// Opens a medium named by a statement; an image smaller than one sector is
// refused as a directory is.
APIRET OpenStatementMedium(const std::string& path, const MediaOptions& options, std::shared_ptr<Medium>& medium,
                           std::string& message) {
  if (APIRET result = Medium::Open(path, options, medium, message); result != NO_ERROR) return result;
  if (!medium->IsBlockDevice() && medium->Bytes() < kSectorBytes) {
    message = path + ": smaller than one sector (" + std::to_string(medium->Bytes()) + " bytes)";
    // Releases the image so that the caller never holds a medium together with an error; the
    // message above needs its size first.
    medium.reset();
    return ERROR_OPEN_FAILED;
  }
  return NO_ERROR;
}

// On failure the slot stays empty and the other disks keep their numbers, because a statement
// fixes the number of its disk.
void AddDisk(MediaMap& map, int index, const std::string& path, const MediaOptions& options,
             const std::string& naming) {
  std::shared_ptr<Medium> medium;
  std::string message;
  if (OpenStatementMedium(path, options, medium, message) != NO_ERROR) {
    map.messages.push_back(naming + ": " + message);
    return;
  }
  medium->SetLabel("disk " + std::to_string(index) + "=" + path);
  AddOpenedDisk(map, index, std::move(medium), options);
  const DiskEntry& disk = *map.disks[static_cast<std::size_t>(index)];
  NoteUnreachableTail(map, naming, disk.geometry, *disk.medium);
}

void AddDrive(MediaMap& map, char letter, const std::string& path, const MediaOptions& options,
              const std::string& naming) {
  DriveEntry& drive = map.drives[static_cast<std::size_t>(letter - 'A')];
  // Starts from a blank entry and sets exists before anything is opened: if the medium cannot be
  // opened, the letter remains as a drive without a medium.
  drive = DriveEntry{};
  drive.exists = true;
  if (path.empty()) return;  // a drive without a medium
  std::shared_ptr<Medium> medium;
  std::string message;
  if (OpenStatementMedium(path, options, medium, message) != NO_ERROR) {
    map.messages.push_back(naming + ": " + message);
    return;
  }
  medium->SetLabel(std::string("drive ") + letter + "=" + path);
  drive.sectors = medium->Sectors();
  drive.diskette = DisketteFormatOfSize(medium->Bytes());
  // The drive is one volume, so it is passed as not partitioned and its sector 0 is not searched
  // for MBR entries.
  drive.geometry = ChooseGeometry(*medium, options, false);
  NoteUnreachableTail(map, naming, drive.geometry, *medium);
  if (medium->IsBlockDevice()) {
    // For a device that is a partition, this is where it begins on its disk; when no start is
    // found, the entry keeps its default.
    if (std::optional<std::uint64_t> start = PartitionStartSector(medium->Device())) {
      drive.absoluteFirstSector = *start;
    }
  }
  drive.medium = std::move(medium);
}


// The lock guards both the map and surveyed. The flag outlives the map: RebuildMediaMap clears the
// pointer and leaves the flag, which keeps messages from being printed again.
struct MapHolder {
  std::mutex lock;
  std::shared_ptr<const MediaMap> map;
  bool surveyed = false;
};

MapHolder& Holder() {
  static MapHolder holder;
  return holder;
}

}  // namespace

// Counts up to the highest disk present, gaps included: with disks 0 and 2 the result is 3, so a
// caller must still test each slot.
int MediaMap::DiskCount() const {
  for (int index = 3; index >= 0; --index) {
    if (disks[static_cast<std::size_t>(index)]) return index + 1;
  }
  return 0;
}

// Accepts either case and gives nullptr for a non-letter or a drive that does not exist. The
// pointer leads into this map and is valid only as long as the map is.
const DriveEntry* MediaMap::Drive(char letter) const {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return nullptr;
  const DriveEntry& drive = drives[static_cast<std::size_t>(letter - 'A')];
  return drive.exists ? &drive : nullptr;
}

// Order is precedence: demo statements, then the environment, then the options as listed.
// BuildMediaMap lets a later statement for the same disk or letter replace an earlier one.
// Problems are appended to messages and do not stop the collection.
std::vector<SourcedStatement> CollectMediaStatements(std::vector<std::string>& messages) {
  std::vector<SourcedStatement> statements;
  const config::LayerOptions& options = config::CurrentOptions();
  if (options.demo) {
    std::string message;
    for (std::string& statement : DemoMediaStatements(message)) statements.push_back({std::move(statement), "--demo"});
    if (!message.empty()) messages.push_back("--demo: " + message);
  }
  if (const char* environment = std::getenv("KELVOR_MEDIA")) {
    for (std::string& statement : SplitMediaText(environment)) {
      // The origin copies the text before the next line moves it away; the two lines cannot be
      // swapped.
      std::string origin = "KELVOR_MEDIA: " + statement;
      statements.push_back({std::move(statement), std::move(origin)});
    }
  }
  for (const config::MediaSource& source : options.media) {
    if (source.kind == config::MediaSource::Kind::Statement) {
      statements.push_back({source.text, "--" + source.text});
      continue;
    }
    // The limit is 1048576 bytes (1 MiB); a file that cannot be read costs its own statements and
    // no others.
    constexpr std::size_t kLargestMediaFile = std::size_t{1} << 20;
    std::string text, reason;
    if (!config::ReadBoundedFile(source.text, kLargestMediaFile, text, reason)) {
      messages.push_back("--media " + source.text + ": the media file cannot be read: " + reason);
      continue;
    }
    for (std::string& statement : SplitMediaText(text)) {
      std::string origin = "--media " + source.text + ": " + statement;
      statements.push_back({std::move(statement), std::move(origin)});
    }
  }
  return statements;
}

MediaMap BuildMediaMap(const std::vector<std::string>& statements,
                       const std::function<std::vector<std::string>()>& defaultDisks) {
  std::vector<SourcedStatement> sourced;
  // With no origin, Naming quotes the statement itself in messages.
  for (const std::string& text : statements) sourced.push_back({text, {}});
  return BuildMediaMap(sourced, defaultDisks);
}

// Works in two passes: all statements are parsed and filed by disk number or letter first, and
// only the last one for each target is opened. A replaced statement therefore never touches its
// medium.
MediaMap BuildMediaMap(const std::vector<SourcedStatement>& statements,
                       const std::function<std::vector<std::string>()>& defaultDisks) {
  MediaMap map;
  std::array<std::optional<MediaStatement>, 4> diskStatements;
  std::array<std::string, 4> diskNamings;
  std::array<std::optional<MediaStatement>, 26> driveStatements;
  std::array<std::string, 26> driveNamings;
  bool anyDiskStatement = false;
  for (const SourcedStatement& sourced : statements) {
    std::string error;
    std::optional<MediaStatement> statement = ParseMediaStatement(sourced.text, error);
    if (!statement) {
      map.messages.push_back(Naming(sourced) + ": " + error);
      continue;
    }
    if (statement->target == MediaStatement::Target::Disk) {
      // Set even when the path is empty, so a statement for an empty disk is enough to keep the
      // machine's own disks out of the map.
      anyDiskStatement = true;
      diskNamings[static_cast<std::size_t>(statement->disk)] = Naming(sourced);
      diskStatements[static_cast<std::size_t>(statement->disk)] = std::move(statement);
    } else {
      driveNamings[static_cast<std::size_t>(statement->letter - 'A')] = Naming(sourced);
      driveStatements[static_cast<std::size_t>(statement->letter - 'A')] = std::move(statement);
    }
  }
  if (anyDiskStatement) {
    for (int index = 0; index < 4; ++index) {
      const std::optional<MediaStatement>& statement = diskStatements[static_cast<std::size_t>(index)];
      if (statement && !statement->path.empty()) {
        AddDisk(map, index, statement->path, statement->options, diskNamings[static_cast<std::size_t>(index)]);
      }
    }
  } else if (defaultDisks) {
    // The machine's disks, those that can be opened, in order.
    int index = 0;
    for (const std::string& path : defaultDisks()) {
      if (index == 4) break;
      std::shared_ptr<Medium> medium;
      std::string ignored;
      // A disk that cannot be opened is passed over without a message and index stays put, so the
      // next one closes the gap: if the second of three fails, the third becomes disk 1.
      if (Medium::Open(path, MediaOptions{}, medium, ignored) != NO_ERROR) continue;
      medium->SetLabel("disk " + std::to_string(index) + "=" + path);
      AddOpenedDisk(map, index, std::move(medium), MediaOptions{});
      const DiskEntry& disk = *map.disks[static_cast<std::size_t>(index)];
      NoteUnreachableTail(map, "disk " + std::to_string(index) + " (" + path + ")", disk.geometry, *disk.medium);
      ++index;
    }
  }
  Letters letters;
  for (int index = 0; index < 26; ++index) {
    const std::optional<MediaStatement>& statement = driveStatements[static_cast<std::size_t>(index)];
    if (!statement) continue;
    // Taken whether or not the medium opens. With a statement for D alone, the first two
    // partitions get C and E.
    letters.taken[static_cast<std::size_t>(index)] = true;
    AddDrive(map, static_cast<char>('A' + index), statement->path, statement->options,
             driveNamings[static_cast<std::size_t>(index)]);
  }
  AssignDosLetters(map, letters);
  return map;
}

// The survey runs with the lock held, so other threads wait for it and then share its result. The
// returned pointer keeps its map alive even after RebuildMediaMap.
std::shared_ptr<const MediaMap> CurrentMediaMap() {
  MapHolder& holder = Holder();
  std::lock_guard<std::mutex> guard(holder.lock);
  if (!holder.map) {
    std::vector<std::string> messages;
    std::vector<SourcedStatement> statements = CollectMediaStatements(messages);
    // WholeDiskDevicePaths is handed over as a function and called only when no statement names a
    // disk.
    auto map = std::make_shared<MediaMap>(BuildMediaMap(statements, WholeDiskDevicePaths));
    // Problems from collecting come first, then those from building; the map keeps both, also on
    // later surveys that print nothing.
    messages.insert(messages.end(), map->messages.begin(), map->messages.end());
    map->messages = messages;
    // The program surveys the media more than once; the user hears of a
    // problem once, at the first survey.
    if (!holder.surveyed) {
      for (const std::string& message : messages) std::fprintf(stderr, "media: %s\n", message.c_str());
    }
    holder.map = std::move(map);
    if (!holder.surveyed) {
      holder.surveyed = true;
      // Runs under the holder's lock, which is not recursive: calling CurrentMediaMap,
      // MediaSurveyed or RebuildMediaMap from here on this thread would deadlock.
      NoteFirstSurvey(*holder.map);
    }
  }
  return holder.map;
}

bool MediaSurveyed() {
  MapHolder& holder = Holder();
  std::lock_guard<std::mutex> guard(holder.lock);
  return holder.surveyed;
}

void RebuildMediaMap() {
  MapHolder& holder = Holder();
  std::lock_guard<std::mutex> guard(holder.lock);
  // Gives up only the holder's own reference; nothing is surveyed until the next CurrentMediaMap.
  holder.map.reset();
}

// Answers from the statements alone, without opening a medium or building the map, so a drive
// whose medium fails to open is not listed. The messages are dropped here.
std::array<bool, 26> DrivesWithoutMedium() {
  std::array<bool, 26> empty{};
  std::vector<std::string> messages;
  for (const SourcedStatement& source : CollectMediaStatements(messages)) {
    std::string error;
    std::optional<MediaStatement> statement = ParseMediaStatement(source.text, error);
    if (!statement || statement->target != MediaStatement::Target::Drive) continue;
    if (statement->letter < 'A' || statement->letter > 'Z') continue;
    // Assigned rather than combined, so the last statement for a letter decides, as in
    // BuildMediaMap.
    empty[statement->letter - 'A'] = statement->path.empty();
  }
  return empty;
}

}  // namespace os2::media

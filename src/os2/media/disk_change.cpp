/*
 * Compares the first sector read through an opened medium with the one its path yields now, and
 * with the one remembered from an earlier check. CheckMediumChange makes the comparison and
 * updates a process-wide table; NoteMediumWritten stores the sector again after a write by the
 * drive itself, so that the next check finds no difference. One mutex guards the table, and the
 * media map is rebuilt after it is released.
 */
#include "os2/media/disk_change.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>

#include "os2/media/media_map.h"

namespace os2::media {

namespace {

using FirstSector = std::array<unsigned char, kSectorBytes>;

// What was last seen on each removable medium: its first sector.
struct Seen {
  // Weak, so that remembering a medium does not keep it alive; the raw pointer used as the key may
  // therefore outlive its object.
  std::weak_ptr<Medium> medium;
  FirstSector firstSector{};
};

struct SeenMedia {
  std::mutex lock;
  std::map<const Medium*, Seen> media;
};

SeenMedia& Remembered() {
  static SeenMedia seen;
  return seen;
}

bool Removable(const DriveEntry& drive) { return drive.medium && drive.diskette.has_value(); }

bool ReadFirstSector(const Medium& medium, FirstSector& bytes) {
  bytes.fill(0);
  return medium.Read(0, bytes.data(), bytes.size()) == NO_ERROR;
}

// The first sector and the size of whatever the path names now.
bool ReadPath(const std::string& path, FirstSector& bytes, std::uint64_t& size) {
  // pread may deliver less than a sector from a short file; the rest then stays zero and compares
  // the same way each time.
  bytes.fill(0);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  bool ok = fstat(fd, &status) == 0;
  size = static_cast<std::uint64_t>(status.st_size);
  if (ok && S_ISREG(status.st_mode)) {
    ok = pread(fd, bytes.data(), bytes.size(), 0) >= 0;
  } else if (ok && S_ISBLK(status.st_mode)) {
    size = 0;  // compared by its contents only
    ok = pread(fd, bytes.data(), bytes.size(), 0) >= 0;
  }
  close(fd);
  return ok;
}

}  // namespace

APIRET CheckMediumChange(const DriveEntry& drive) {
  if (!Removable(drive)) return NO_ERROR;
  const Medium& medium = *drive.medium;
  FirstSector opened;
  ReadFirstSector(medium, opened);
  FirstSector now;
  std::uint64_t size = 0;
  if (!ReadPath(medium.Path(), now, size)) return ERROR_NOT_READY;
  // A size of 0 skips the size test and leaves the decision to the contents.
  bool changed = now != opened || (size != 0 && size != medium.Bytes());

  SeenMedia& seen = Remembered();
  {
    std::lock_guard<std::mutex> guard(seen.lock);
    for (auto it = seen.media.begin(); it != seen.media.end();) {
      it = it->second.medium.expired() ? seen.media.erase(it) : std::next(it);
    }
    auto found = seen.media.find(&medium);
    // A new medium can get the address of a destroyed one, so the owner is compared as well as the
    // key.
    if (found != seen.media.end() && found->second.medium.lock() == drive.medium) {
      // Overwritten in place: the same file now holds another first sector.
      changed = changed || found->second.firstSector != opened;
    }
    if (changed) {
      // With the old sector forgotten, the next check has nothing remembered to differ from, so an
      // overwrite in place is reported once.
      seen.media.erase(&medium);
    } else {
      seen.media[&medium] = Seen{drive.medium, opened};
    }
  }
  if (!changed) return NO_ERROR;
  RebuildMediaMap();
  return ERROR_DISK_CHANGE;
}

void NoteMediumWritten(const DriveEntry& drive) {
  if (!Removable(drive)) return;
  FirstSector bytes;
  if (!ReadFirstSector(*drive.medium, bytes)) return;
  SeenMedia& seen = Remembered();
  std::lock_guard<std::mutex> guard(seen.lock);
  seen.media[drive.medium.get()] = Seen{drive.medium, bytes};
}

}  // namespace os2::media

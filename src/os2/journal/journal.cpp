/*
 * Keeps the bytes that writes overwrite, so that they can be put back later. RecordWrite numbers a
 * record and appends it to the journal file, or rewrites the file without its oldest records when
 * the bound would be passed; RecordFileWrite first reads the old bytes from an open file, so it
 * has to run before the write. ListJournal and UndoRecord parse the file and compare records with
 * their media through block checksums. A mutex orders the threads of this process, and a lock on
 * the file orders processes.
 */
#include "os2/journal/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "os2/internal/layer_options.h"
#include "os2/journal/journal_format.h"
#include "os2/media/medium.h"

namespace os2::journal {

namespace {

std::mutex journalMutex;  // one append at a time within the process
// Guarded by journalMutex: SetJournalProgram changes it and RecordWrite copies it into the record.
std::string programName = "kelvor";

// Sole owner of a file descriptor, with -1 for none. Copies are forbidden because the second owner
// would close the number again, by then perhaps another file's. Closing the journal's descriptor
// also gives up its lock.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(); }
  int get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

std::string StateFolder() {
  // A relative or empty XDG_STATE_HOME is ignored, as the result must not depend on the current
  // directory. With HOME=/root the folder is /root/.local/state/kelvor.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    return std::string(state) + "/kelvor";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] == '/' ? home : "/") + "/.local/state/kelvor";
}

// Makes the missing parents first by calling itself on the path up to the last slash, and stops at
// the root. EEXIST counts as success because another process may make the folder between the stat
// and the mkdir. Mode 0700 keeps the saved bytes to their owner.
bool MakeFolders(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Reads from the current position, so a caller that has moved it must seek to the start first.
// After false, the vector may hold a part of the file.
bool ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::uint8_t buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped. A result of
// 0 counts as failure, or the loop might never end.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Opens the journal and takes its lock; a journal replaced meanwhile (by a
// trim in another process) is opened again.
bool LockJournal(const std::string& path, Descriptor& locked, std::string& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    locked.Reset(open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (locked.get() < 0) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    int status;
    do {
      status = flock(locked.get(), LOCK_EX);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    struct stat held {}, current {};
    // The lock belongs to the opened file, not to its name. If a trim renamed a new file into
    // place while this process waited, the lock is on the old one, and a record appended there
    // would be lost; comparing inode and device finds this out.
    if (fstat(locked.get(), &held) == 0 && stat(path.c_str(), &current) == 0 && held.st_ino == current.st_ino &&
        held.st_dev == current.st_dev) {
      return true;
    }
  }
  error = path + ": cannot be locked";
  return false;
}

// The number of the journal's last record, read from its end; a damaged end
// makes the whole journal be read.
std::uint64_t LastNumber(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size < 8) return 0;
  std::uint8_t trailer[8];
  if (pread(fd, trailer, 8, info.st_size - 8) == 8) {
    // The last four bytes give the record's whole length, trailer included, lowest byte first: 0,
    // 2, 0, 0 means 512. The top byte is widened before its shift so that a value of 128 or more
    // does not reach the sign bit of an int.
    const std::uint64_t total = trailer[4] | trailer[5] << 8 | trailer[6] << 16 | std::uint64_t{trailer[7]} << 24;
    // Bounds the length before it sizes a buffer and a file offset, since damaged bytes can give
    // any number.
    if (total >= 8 && total <= static_cast<std::uint64_t>(info.st_size)) {
      std::vector<std::uint8_t> last(total);
      if (pread(fd, last.data(), total, info.st_size - static_cast<off_t>(total)) == static_cast<ssize_t>(total)) {
        if (std::optional<std::uint64_t> number = LastRecordNumber(last.data(), last.size())) return *number;
      }
    }
  }
  std::vector<std::uint8_t> bytes;
  lseek(fd, 0, SEEK_SET);
  if (!ReadAll(fd, bytes)) return 0;
  JournalContents contents = ParseJournal(bytes.data(), bytes.size());
  // Stays 0 when there are no records, so the first one gets number 1 and 0 is free to mean "no
  // undo" in the options.
  std::uint64_t number = 0;
  for (const JournalRecord& record : contents.records) number = std::max(number, record.number);
  return number;
}

// Keeps the newest records within the bound, with room for the incoming
// record: the kept ones and the incoming one go to a new file that replaces
// the journal (whose lock this process holds until then).
bool TrimAndAppend(const std::string& path, int fd, const std::vector<std::uint8_t>& incoming, std::string& error) {
  std::vector<std::uint8_t> bytes;
  lseek(fd, 0, SEEK_SET);
  if (!ReadAll(fd, bytes)) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  JournalContents contents = ParseJournal(bytes.data(), bytes.size());
  std::vector<std::vector<std::uint8_t>> kept;
  std::uint64_t size = incoming.size();
  // Goes from the newest record back, with the incoming one already counted, and stops at the
  // first that does not fit, so the kept records have no gap. With a bound of 4096, 1000 bytes
  // incoming and older records of 2000, 1500 and 100, the first is kept (3000), the second would
  // make 4500, and the third goes too although it would fit.
  for (auto record = contents.records.rbegin(); record != contents.records.rend(); ++record) {
    std::vector<std::uint8_t> encoded = EncodeRecord(*record);
    if (size + encoded.size() > JournalLimit()) break;
    size += encoded.size();
    kept.push_back(std::move(encoded));
  }
  // Made beside the journal because rename replaces a file in one step only within a file system.
  std::string temporary = path + ".trim.XXXXXX";
  Descriptor out(mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) {
    error = temporary + ": " + std::strerror(errno);
    return false;
  }
  bool written = true;
  // The kept records were gathered newest first; writing them backwards restores file order, and
  // the incoming one goes last, where LastNumber looks.
  for (auto record = kept.rbegin(); record != kept.rend() && written; ++record) written = WriteAll(out.get(), *record);
  // The data has to be on disk before the rename, or a crash could leave the journal's name on an
  // incomplete file.
  written = written && WriteAll(out.get(), incoming) && fsync(out.get()) == 0;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": the oldest records cannot be dropped: " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool ReadJournal(JournalContents& contents, std::string& error) {
  const std::string path = JournalPath();
  Descriptor in(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) {
    // The contents are left as the caller passed them, which for both callers here is empty.
    if (errno == ENOENT) return true;  // no write was ever journaled
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // Waits while a writer holds the exclusive lock, so that a record still being appended is not
  // read in part.
  flock(in.get(), LOCK_SH);
  std::vector<std::uint8_t> bytes;
  if (!ReadAll(in.get(), bytes)) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  contents = ParseJournal(bytes.data(), bytes.size());
  return true;
}

// Local time in 19 characters for a four-digit year, the width of the time column in ListJournal's
// heading.
std::string TimeText(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local {};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// UndoRecord goes on only for Same; each other value has its own refusal.
enum class Holding { Same, Changed, Other, Gone };

// Whether the medium of a record is still there, the same one, and holds the
// bytes the record wrote; `changed` lists the 512-byte blocks that differ.
Holding CompareMedium(const JournalRecord& record, std::vector<std::size_t>* changed = nullptr) {
  struct stat status {};
  if (stat(record.path.c_str(), &status) != 0) return Holding::Gone;
  // A path can come to name something else, so identity rests on the device number for a block
  // device and on file system plus inode for a file. A file deleted and made anew under the same
  // name usually has another inode and then counts as Other.
  const bool sameIdentity = record.blockDevice
                                ? S_ISBLK(status.st_mode) && status.st_rdev == record.device
                                : S_ISREG(status.st_mode) && status.st_dev == record.device && status.st_ino == record.inode;
  if (!sameIdentity) return Holding::Other;
  std::shared_ptr<os2::media::Medium> medium;
  std::string message;
  os2::media::MediaOptions readOnly;
  readOnly.readOnly = true;
  if (os2::media::Medium::Open(record.path, readOnly, medium, message) != NO_ERROR) return Holding::Gone;
  // For a file the recorded size is the one expected after the write, so a file that has grown or
  // shrunk since is Other, even if the recorded bytes are intact.
  if (medium->Bytes() != record.mediumBytes) return Holding::Other;
  std::vector<std::uint8_t> now(record.oldBytes.size());
  // Reported as Changed with no blocks listed, since nothing could be compared.
  if (medium->Read(record.offset, now.data(), now.size()) != NO_ERROR) return Holding::Changed;
  std::vector<std::uint64_t> sums = BlockChecksums(now.data(), now.size());
  bool same = true;
  for (std::size_t block = 0; block < sums.size(); ++block) {
    if (block >= record.newChecksums.size() || sums[block] != record.newChecksums[block]) {
      same = false;
      if (changed) changed->push_back(block);
    }
  }
  // The counts are compared too: a record with more checksums than blocks would otherwise pass as
  // the same.
  return same && sums.size() == record.newChecksums.size() ? Holding::Same : Holding::Changed;
}

const char* HoldingText(Holding holding) {
  switch (holding) {
    case Holding::Same: return "holds the new bytes";
    case Holding::Changed: return "changed since";
    case Holding::Other: return "not the same medium now";
    case Holding::Gone: return "medium not found";
  }
  return "";
}

}  // namespace

std::string JournalPath() { return StateFolder() + "/journal"; }

// The option wins over the variable, and only the exact word "off" turns recording off; "OFF"
// leaves it on.
bool JournalEnabled() {
  if (config::CurrentOptions().noJournal) return false;
  const char* setting = std::getenv("KELVOR_JOURNAL");
  return setting == nullptr || std::strcmp(setting, "off") != 0;
}

// The variable counts only if the whole text is a number of at least 4096: "8192" is taken, while
// "64M" and "100" fall back to 67108864 bytes.
std::uint64_t JournalLimit() {
  if (const char* limit = std::getenv("KELVOR_JOURNAL_LIMIT")) {
    char* end = nullptr;
    unsigned long long value = std::strtoull(limit, &end, 10);
    if (end != limit && *end == '\0' && value >= 4096) return value;
  }
  return std::uint64_t{64} << 20;
}

void SetJournalProgram(const std::string& program) {
  std::lock_guard<std::mutex> guard(journalMutex);
  programName = program;
}

// Returns true only once the record is on disk. The order matters: lock first, then number, then
// size check, then append, because number and size can change until the lock is held.
bool RecordWrite(const WriteTarget& target, std::uint64_t offset, const std::uint8_t* oldBytes,
                 const std::uint8_t* newBytes, std::size_t length, std::string& error) {
  std::lock_guard<std::mutex> guard(journalMutex);
  const std::string path = JournalPath();
  if (!MakeFolders(StateFolder())) {
    error = StateFolder() + ": the folder of the journal cannot be made: " + std::strerror(errno);
    return false;
  }
  JournalRecord record;
  record.time = static_cast<std::int64_t>(std::time(nullptr));
  record.blockDevice = target.blockDevice;
  record.program = programName;
  record.label = target.label;
  record.path = target.path;
  record.device = target.device;
  record.inode = target.inode;
  record.mediumBytes = target.bytes;
  record.offset = offset;
  // Of the new bytes only checksums are stored; they are enough for CompareMedium to tell later
  // whether the write still stands.
  record.newChecksums = BlockChecksums(newBytes, length);
  record.oldBytes.assign(oldBytes, oldBytes + length);
  Descriptor locked;
  if (!LockJournal(path, locked, error)) return false;
  // Read under the lock, or two processes could give out the same number.
  record.number = LastNumber(locked.get()) + 1;
  std::vector<std::uint8_t> encoded = EncodeRecord(record);
  // Checked before any trim, which could drop every older record and still not make room.
  if (encoded.size() > JournalLimit()) {
    error = "a write of " + std::to_string(length) + " bytes does not fit in the journal's bound of " +
            std::to_string(JournalLimit()) + " bytes";
    return false;
  }
  struct stat info {};
  if (fstat(locked.get(), &info) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // A file that reaches the bound exactly is still appended to; one byte more leads to the trim.
  if (static_cast<std::uint64_t>(info.st_size) + encoded.size() > JournalLimit()) {
    return TrimAndAppend(path, locked.get(), encoded, error);
  }
  // The fsync puts the record on disk before the caller overwrites the bytes it saves.
  if (!WriteAll(locked.get(), encoded) || fsync(locked.get()) != 0) {
    error = path + ": the record cannot be written: " + std::strerror(errno);
    // A part of a record is never taken for one; cut it off when we can.
    if (ftruncate(locked.get(), info.st_size) != 0) error += " (and a part of it stays at the end)";
    return false;
  }
  return true;
}

// Answers true without a record whenever no existing bytes would be overwritten: not a regular
// file, a descriptor that cannot seek or that appends, a start at or past the end, or an empty
// write.
bool RecordFileWrite(int fd, const std::string& path, const void* buffer, std::size_t length, std::string& error) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return true;  // not a file's bytes
  const off_t position = lseek(fd, 0, SEEK_CUR);
  if (position < 0 || (fcntl(fd, F_GETFL) & O_APPEND) != 0) return true;
  const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
  const std::uint64_t start = static_cast<std::uint64_t>(position);
  if (start >= size || length == 0) return true;
  // Only the part inside the present file has old bytes. With a size of 1000, a position of 900
  // and a length of 300, the overlap is 100.
  const std::size_t overlap = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - start));
  std::vector<std::uint8_t> old(overlap);
  std::size_t done = 0;
  while (done < overlap) {
    // pread leaves the file position alone, so the caller's write still lands where it was
    // measured. A result of 0 means that the file has become shorter since fstat.
    ssize_t got = pread(fd, old.data() + done, overlap - done, position + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = path + ": the bytes to be overwritten cannot be read";
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  // The size is the one after the write, 1200 in the example above, because CompareMedium checks
  // it later.
  WriteTarget target{false, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                     std::max<std::uint64_t>(size, start + length), path, "file " + path};
  // Passes the overlap, not the full length, so checksums and old bytes cover the same range. An
  // undo puts those bytes back and leaves the file at its grown length.
  return RecordWrite(target, start, old.data(), static_cast<const std::uint8_t*>(buffer), overlap, error);
}

int ListJournal(std::FILE* out, std::FILE* err) {
  JournalContents contents;
  std::string error;
  if (!ReadJournal(contents, error)) {
    std::fprintf(err, "journal: %s\n", error.c_str());
    return 1;
  }
  // Damage is reported on err but does not stop the listing of the records that could be read.
  for (const std::string& problem : contents.problems) {
    std::fprintf(err, "journal: %s: %s\n", JournalPath().c_str(), problem.c_str());
  }
  if (contents.records.empty()) {
    std::fprintf(out, "The journal (%s) holds no records.\n", JournalPath().c_str());
    return 0;
  }
  std::fprintf(out, "%8s  %-19s  %-9s  %14s  %10s  %s\n", "record", "time", "program", "offset", "length", "medium");
  // Newest first. Each row opens and reads its medium again, so the last column tells the state at
  // this moment.
  for (auto record = contents.records.rbegin(); record != contents.records.rend(); ++record) {
    std::fprintf(out, "%8llu  %s  %-9s  %14llu  %10zu  %s: %s\n", static_cast<unsigned long long>(record->number),
                 TimeText(record->time).c_str(), record->program.c_str(),
                 static_cast<unsigned long long>(record->offset), record->oldBytes.size(), record->label.c_str(),
                 HoldingText(CompareMedium(*record)));
  }
  return 0;
}

// Returns 0 only when the bytes were written back and flushed; every refusal, failure or answer of
// no gives 1.
int UndoRecord(std::uint64_t number, bool yes, std::FILE* in, std::FILE* out, std::FILE* err) {
  JournalContents contents;
  std::string error;
  if (!ReadJournal(contents, error)) {
    std::fprintf(err, "undo: %s\n", error.c_str());
    return 1;
  }
  const JournalRecord* found = nullptr;
  for (const JournalRecord& record : contents.records) {
    // Points into contents, which must stay unchanged while the record is in use.
    if (record.number == number) found = &record;
  }
  if (found == nullptr) {
    std::fprintf(err, "undo: the journal (%s) holds no record %llu\n", JournalPath().c_str(),
                 static_cast<unsigned long long>(number));
    return 1;
  }
  const JournalRecord& record = *found;
  const std::uint64_t end = record.offset + record.oldBytes.size();
  std::vector<std::size_t> changed;
  switch (CompareMedium(record, &changed)) {
    case Holding::Same:
      break;
    case Holding::Gone:
      std::fprintf(err, "undo: refused: %s cannot be opened\n", record.path.c_str());
      return 1;
    case Holding::Other:
      std::fprintf(err, "undo: refused: %s is not the medium record %llu wrote to (its identity or size differ)\n",
                   record.path.c_str(), static_cast<unsigned long long>(number));
      return 1;
    case Holding::Changed: {
      std::string blocks;
      for (std::size_t block : changed) {
        const std::uint64_t first = record.offset + block * kChecksumBlock;
        // Cuts the last block at the end of the record. For offset 1024 and 700 bytes, block 1
        // starts at 1536 and is shown as 1536-1723, not 1536-2047.
        const std::uint64_t last = std::min<std::uint64_t>(first + kChecksumBlock, end) - 1;
        blocks += (blocks.empty() ? "" : ", ") + std::to_string(first) + "-" + std::to_string(last);
      }
      std::fprintf(err,
                   "undo: refused: %s no longer holds what record %llu wrote; bytes %s changed since, and "
                   "nothing was written\n",
                   record.label.c_str(), static_cast<unsigned long long>(number), blocks.c_str());
      return 1;
    }
  }
  if (!yes) {
    std::fprintf(out, "Put back the %zu bytes at offset %llu of %s as they were before record %llu? [y/N] ",
                 record.oldBytes.size(), static_cast<unsigned long long>(record.offset), record.label.c_str(),
                 static_cast<unsigned long long>(number));
    std::fflush(out);
    char answer[16] = {};
    // End of input counts as no, so a run without a terminal or --yes changes nothing.
    if (std::fgets(answer, sizeof answer, in) == nullptr || (answer[0] != 'y' && answer[0] != 'Y')) {
      std::fprintf(out, "Nothing was written.\n");
      return 1;
    }
  }
  std::shared_ptr<os2::media::Medium> medium;
  std::string message;
  // CompareMedium had its own read-only medium, so this one is opened anew for writing. ReadOnly
  // is asked as well, since a successful open alone does not settle it.
  if (os2::media::Medium::Open(record.path, {}, medium, message) != NO_ERROR || medium->ReadOnly()) {
    std::fprintf(err, "undo: refused: %s cannot be written\n", record.path.c_str());
    return 1;
  }
  medium->SetLabel(record.label);
  APIRET rc = medium->Write(record.offset, record.oldBytes.data(), record.oldBytes.size());
  // Flushes only after a good write, so rc keeps the first failure.
  if (rc == NO_ERROR) rc = medium->Flush();
  if (rc != NO_ERROR) {
    std::fprintf(err, "undo: refused: %s: %s\n", record.label.c_str(),
                 rc == ERROR_DRIVE_LOCKED ? "the medium holds a mounted file system, or another process locked it; "
                                            "nothing was written"
                                          : ("the write failed with return code " + std::to_string(rc)).c_str());
    return 1;
  }
  std::fprintf(out, "Record %llu undone: %zu bytes at offset %llu of %s are back as they were.\n",
               static_cast<unsigned long long>(number), record.oldBytes.size(),
               static_cast<unsigned long long>(record.offset), record.label.c_str());
  return 0;
}

}  // namespace os2::journal

/*
 * Records what a write is about to overwrite, so that it can be put back later. Callers wrap a
 * Record call in RecordOrRefuse; the call gathers the old bytes, the new checksums and the
 * medium's identity, and AppendRecord numbers, encodes and flushes them. Appends are serialised by
 * a mutex within the process and by a file lock between processes. When the journal would outgrow
 * its limit, the newest records and the incoming one are written to a new file that is renamed
 * over the old, which is why a lock counts only after the path is checked again.
 */
#include "os2/journal/journal.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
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

#include "os2/internal/block_device_size.h"
#include "os2/internal/descriptor_io.h"
#include "os2/internal/refusal_text.h"
#include "os2/internal/file_descriptor.h"
#include "os2/internal/layer_options.h"
#include "os2/internal/little_endian.h"
#include "os2/internal/make_folders.h"
#include "os2/journal/journal_format.h"

namespace os2::journal {

namespace {

std::mutex journalMutex;  // one append at a time within the process
// Stamped into each appended record; read and changed only under journalMutex.
std::string programName = "kelvor";

// Only absolute values are taken from the environment: a relative XDG_STATE_HOME is passed over
// for HOME, and without a usable HOME the folder is "//.local/state/kelvor", below the root.
std::string StateFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    return std::string(state) + "/kelvor";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] == '/' ? home : "/") + "/.local/state/kelvor";
}

// Opens the journal and takes its lock; a journal replaced meanwhile (by a
// trim in another process) is opened again.
bool LockJournal(const std::string& path, FileDescriptor& locked, std::string& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // O_APPEND makes each write land at the end of the file, wherever reading has left the
    // position.
    locked.Reset(open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (locked.get() < 0) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    int status;
    // A signal can interrupt the wait for another process's lock, so EINTR means ask again, not
    // failure.
    do {
      status = flock(locked.get(), LOCK_EX);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    // The lock belongs to the open file, not to its name. If a trim renamed a new journal into
    // place during the wait, this descriptor holds the old file, and a record appended there would
    // vanish with it. Only when device and inode still match those at the path does the lock
    // count; otherwise the next round opens the path again.
    struct stat held {}, current {};
    if (fstat(locked.get(), &held) == 0 && stat(path.c_str(), &current) == 0 && held.st_ino == current.st_ino &&
        held.st_dev == current.st_dev) {
      return true;
    }
  }
  error = path + ": cannot be locked";
  return false;
}

// Where the number of the next record is kept, so that it need not be found
// by reading the whole journal, and stays unique even when the journal ends
// in a copy of an older record.
std::string CounterPath(const std::string& journal) { return journal + ".next"; }

// Gives nothing when the counter is missing, empty or malformed, so that NextNumber can fall back
// on the journal itself.
std::optional<std::uint64_t> ReadCounter(const std::string& journal) {
  FileDescriptor in(open(CounterPath(journal).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) return std::nullopt;
  // Reading at most 31 bytes into the zeroed buffer keeps a terminator for strtoull; a 64-bit
  // number has at most 20 digits.
  char text[32] = {};
  const ssize_t got = pread(in.get(), text, sizeof text - 1, 0);
  if (got <= 0) return std::nullopt;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // "41" and "41" with a line feed are accepted, "41x" is not.
  if (end == text || (*end != '\n' && *end != '\0')) return std::nullopt;
  return value;
}

void WriteCounter(const std::string& journal, std::uint64_t next) {
  FileDescriptor out(open(CounterPath(journal).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600));
  if (out.get() < 0) return;  // the journal itself still holds the numbers
  const std::string text = std::to_string(next) + "\n";
  // The text is written over the old one and the rest cut off afterwards. If the cut fails, the
  // value still reads correctly, because ReadCounter stops at the line feed: "7" and its line feed
  // over "1000" leave further digits that are not looked at.
  if (pwrite(out.get(), text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
    (void)ftruncate(out.get(), static_cast<off_t>(text.size()));
  }
}

// The number of the journal's last record, read from its end.
std::optional<std::uint64_t> LastNumber(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size < 8) return std::nullopt;
  std::uint8_t trailer[8];
  if (pread(fd, trailer, 8, info.st_size - 8) != 8) return std::nullopt;
  // The last four bytes of the file hold the length of the whole last record, trailer included.
  // With a file of 500 bytes and a length of 120, the record is read from offset 380.
  const std::uint64_t total = Le32(trailer + 4);
  // Checked before the buffer is allocated, so that a damaged trailer cannot ask for more than the
  // file holds or the limit allows.
  if (total < 8 || total > static_cast<std::uint64_t>(info.st_size) || total > JournalLimit()) return std::nullopt;
  std::vector<std::uint8_t> last(total);
  if (pread(fd, last.data(), total, info.st_size - static_cast<off_t>(total)) != static_cast<ssize_t>(total)) {
    return std::nullopt;
  }
  return LastRecordNumber(last.data(), last.size());
}

// The number the next record gets: past the kept counter and past the last
// record; the whole journal is read only when neither is known.
std::uint64_t NextNumber(const std::string& path, int fd) {
  const std::optional<std::uint64_t> counter = ReadCounter(path);
  const std::optional<std::uint64_t> last = LastNumber(fd);
  // The larger of the two wins, so a counter that lags behind does no harm: counter 12 with last
  // record 14 gives 15, counter 20 with last record 14 gives 20. A missing counter counts as 1.
  if (counter || last) return std::max(counter.value_or(1), last ? *last + 1 : 1);
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size == 0) return 1;
  std::vector<std::uint8_t> bytes;
  lseek(fd, 0, SEEK_SET);
  if (!ReadAll(fd, bytes)) return 1;
  JournalContents contents = ParseJournal(bytes.data(), bytes.size());
  std::uint64_t number = 0;
  // Takes the highest number found, not the last one, since the journal may end in a copy of an
  // older record.
  for (const JournalRecord& record : contents.records) number = std::max(number, record.number);
  return number + 1;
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
  // Starting from the incoming size reserves its room; AppendRecord has already refused a record
  // that exceeds the limit by itself.
  std::uint64_t size = incoming.size();
  for (auto record = contents.records.rbegin(); record != contents.records.rend(); ++record) {
    std::vector<std::uint8_t> encoded = EncodeRecord(*record);
    // Stops at the first record that does not fit, so the kept ones are an unbroken run of the
    // newest. With a limit of 4096, an incoming 1000 and records of 2000, 1500 and 500 from the
    // newest back, only the 2000 stays: 3000 + 1500 is too much, and the 500 is not tried.
    if (size + encoded.size() > JournalLimit()) break;
    size += encoded.size();
    kept.push_back(std::move(encoded));
  }
  // Lies beside the journal because rename works only within one file system. mkostemp fills in
  // the X's, so from then on the string is the real name used by rename and unlink.
  std::string temporary = path + ".trim.XXXXXX";
  FileDescriptor out(mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) {
    error = temporary + ": " + std::strerror(errno);
    return false;
  }
  bool written = true;
  // `kept` runs from newest to oldest; walking it backwards restores the journal's order, oldest
  // first, with the incoming record at the end.
  for (auto record = kept.rbegin(); record != kept.rend() && written; ++record) {
    written = WriteAll(out.get(), record->data(), record->size());
  }
  // The flush comes before the rename, so that the path does not come to name a file whose
  // contents are not on the disk yet. Until the rename, the old journal stays whole.
  written = written && WriteAll(out.get(), incoming.data(), incoming.size()) && fsync(out.get()) == 0;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": the oldest records cannot be dropped: " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool ReadJournal(JournalContents& contents, std::string& error) {
  const std::string path = JournalPath();
  FileDescriptor in(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) {
    if (errno == ENOENT) return true;  // no write was ever journaled
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // Waits for an appender holding LOCK_EX, so that a half-written record is not read; readers do
  // not hold each other up.
  flock(in.get(), LOCK_SH);
  std::vector<std::uint8_t> bytes;
  if (!ReadAll(in.get(), bytes)) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  contents = ParseJournal(bytes.data(), bytes.size());
  return true;
}

namespace {

// An absolute path is returned as it is, links included. A relative one is resolved by realpath,
// which needs the file to exist; failing that, it is joined to the current folder.
std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  if (char* resolved = realpath(path.c_str(), nullptr)) {
    std::string absolute(resolved);
    std::free(resolved);
    return absolute;
  }
  char folder[4096];
  if (getcwd(folder, sizeof folder) != nullptr) return std::string(folder) + "/" + path;
  return path;
}

bool ReadRange(int fd, std::uint64_t offset, std::uint8_t* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    // pread leaves the file position alone. RecordFileWrite depends on this: the caller's write is
    // still to come at the current position of the same descriptor.
    ssize_t got = pread(fd, bytes + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // Reaching the end of the file early is a failure too, because a record with part of the old
    // bytes could not restore them.
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Appends the record, numbered, and flushes it to the disk.
bool AppendRecord(JournalRecord& record, std::string& error) {
  std::lock_guard<std::mutex> guard(journalMutex);
  const std::string path = JournalPath();
  if (!MakeFolders(StateFolder())) {
    error = StateFolder() + ": the folder of the journal cannot be made: " + std::strerror(errno);
    return false;
  }
  record.time = static_cast<std::int64_t>(std::time(nullptr));
  record.program = programName;
  FileDescriptor locked;
  if (!LockJournal(path, locked, error)) return false;
  // Chosen only while the lock is held, or two processes could take the same number, and before
  // encoding, since the number is part of the record.
  record.number = NextNumber(path, locked.get());
  std::vector<std::uint8_t> encoded = EncodeRecord(record);
  // Refused before anything is dropped: trimming could remove every older record and still not
  // make room.
  if (encoded.size() > JournalLimit()) {
    error = "a write of " + std::to_string(record.oldBytes.size()) + " bytes does not fit in the journal's bound of " +
            std::to_string(JournalLimit()) + " bytes";
    return false;
  }
  struct stat info {};
  if (fstat(locked.get(), &info) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // With the default limit of 67108864 bytes, a journal of 67100000 takes a record of 8864 bytes
  // by a plain append, while one of 10000 bytes leads to a trim.
  if (static_cast<std::uint64_t>(info.st_size) + encoded.size() > JournalLimit()) {
    if (!TrimAndAppend(path, locked.get(), encoded, error)) return false;
  } else if (!WriteAll(locked.get(), encoded.data(), encoded.size()) || fsync(locked.get()) != 0) {
    // The message is built before ftruncate, which could replace the errno of the failed write.
    error = path + ": the record cannot be written: " + std::strerror(errno);
    // A part of a record is never taken for one; cut it off when we can.
    if (ftruncate(locked.get(), info.st_size) != 0) error += " (and a part of it stays at the end)";
    return false;
  }
  // Follows the flushed record and may fail without a report, as the next number can also be found
  // from the last record.
  WriteCounter(path, record.number + 1);
  return true;
}

// The whole contents of a regular file, when they fit in the journal.
bool ReadWholeFile(int fd, const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
  // Compared before the buffer is resized, so an oversized file costs no memory.
  if (size > JournalLimit()) {
    error = "a file of " + std::to_string(size) + " bytes does not fit in the journal's bound of " +
            std::to_string(JournalLimit()) + " bytes";
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  if (!ReadRange(fd, 0, bytes.data(), bytes.size())) {
    error = path + ": the bytes to be replaced cannot be read";
    return false;
  }
  return true;
}

// Fills in what both records of a replacement share, the file's identity; the callers add the
// kind, the size, and the old bytes or the new checksums.
JournalRecord FileRecord(int fd, const struct stat& status, const std::string& path) {
  JournalRecord record;
  record.label = "file " + path;
  record.path = DescriptorPath(fd, path);
  record.device = static_cast<std::uint64_t>(status.st_dev);
  record.inode = static_cast<std::uint64_t>(status.st_ino);
  record.marks = ReadMarks(fd);
  return record;
}

}  // namespace

std::string JournalPath() { return StateFolder() + "/journal"; }

// The option wins over the environment, and only the exact word "off" turns the journal off: "OFF"
// or "0" leaves it on.
bool JournalEnabled() {
  if (config::CurrentOptions().noJournal) return false;
  const char* setting = std::getenv("KELVOR_JOURNAL");
  return setting == nullptr || std::strcmp(setting, "off") != 0;
}

std::uint64_t JournalLimit() {
  if (const char* limit = std::getenv("KELVOR_JOURNAL_LIMIT")) {
    char* end = nullptr;
    unsigned long long value = std::strtoull(limit, &end, 10);
    // The whole text must be a number of at least 4096: "8192" is taken, while "64M" and "100"
    // fall back to the default of 67108864.
    if (end != limit && *end == '\0' && value >= 4096) return value;
  }
  return std::uint64_t{64} << 20;
}

void SetJournalProgram(const std::string& program) {
  std::lock_guard<std::mutex> guard(journalMutex);
  programName = program;
}

std::string DescriptorPath(int fd, const std::string& named) {
  char link[4096];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = readlink(self.c_str(), link, sizeof link - 1);
  // Names such as "pipe:[123]" do not begin with a slash and are passed over. readlink adds no
  // terminator, hence the explicit length.
  if (length > 0 && link[0] == '/') {
    const std::string path(link, static_cast<std::size_t>(length));
    // Linux adds this suffix to the link of a file that has been removed; such a path leads
    // nowhere, so the given name is used instead.
    const std::string gone = " (deleted)";
    if (path.size() < gone.size() || path.compare(path.size() - gone.size(), gone.size(), gone) != 0) return path;
  }
  return AbsolutePath(named);
}

MediumMarks ReadMarks(int fd) {
  MediumMarks marks;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return marks;
  struct statx extended {};
  // With AT_EMPTY_PATH and an empty name, statx describes the descriptor itself. The mask tells
  // whether the file system supplied a birth time; without one the mark stays unset.
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &extended) == 0 && (extended.stx_mask & STATX_BTIME) != 0) {
    marks.birth = BirthTime{extended.stx_btime.tv_sec, extended.stx_btime.tv_nsec};
  }
  long generation = 0;
  if (ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) marks.generation = static_cast<std::uint32_t>(generation);
  return marks;
}

// Both buffers must hold `length` bytes. The old bytes are kept whole, the new ones only as
// checksums.
bool RecordWrite(const WriteTarget& target, std::uint64_t offset, const std::uint8_t* oldBytes,
                 const std::uint8_t* newBytes, std::size_t length, std::string& error) {
  JournalRecord record;
  record.blockDevice = target.blockDevice;
  record.label = target.label;
  record.path = AbsolutePath(target.path);
  record.device = target.device;
  record.inode = target.inode;
  record.mediumBytes = target.bytes;
  record.offset = offset;
  record.marks = target.marks;
  record.newChecksums = BlockChecksums(newBytes, length);
  record.oldBytes.assign(oldBytes, oldBytes + length);
  return AppendRecord(record, error);
}

bool RecordFileWrite(int fd, const std::string& path, const void* buffer, std::size_t length, std::string& error) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return true;
  const bool blockDevice = S_ISBLK(status.st_mode);
  if (!blockDevice && !S_ISREG(status.st_mode)) return true;  // not a medium's bytes
  const off_t position = lseek(fd, 0, SEEK_CUR);
  // With O_APPEND a write goes to the end whatever the position is, so it overwrites nothing.
  if (position < 0 || (fcntl(fd, F_GETFL) & O_APPEND) != 0) return true;
  const std::uint64_t size =
      blockDevice ? BlockDeviceBytes(fd).value_or(0) : static_cast<std::uint64_t>(status.st_size);
  const std::uint64_t start = static_cast<std::uint64_t>(position);
  if (start >= size || length == 0) return true;
  // Only the part inside the present size is recorded: 300 bytes written at 900 into a file of
  // 1000 give an overlap of 100, and just the first 100 bytes of the buffer are checksummed.
  const std::size_t overlap = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - start));
  std::vector<std::uint8_t> old(overlap);
  if (!ReadRange(fd, start, old.data(), overlap)) {
    error = path + ": the bytes to be overwritten cannot be read";
    return false;
  }
  WriteTarget target;
  target.blockDevice = blockDevice;
  // For a block device st_rdev is the device itself, while st_dev would be the file system that
  // holds its node.
  target.device = static_cast<std::uint64_t>(blockDevice ? status.st_rdev : status.st_dev);
  target.inode = blockDevice ? 0 : static_cast<std::uint64_t>(status.st_ino);
  // The size the file will have after the write: 1200 in the example above, not 1000.
  target.bytes = blockDevice ? size : std::max<std::uint64_t>(size, start + length);
  target.path = DescriptorPath(fd, path);
  target.label = "file " + path;
  target.marks = ReadMarks(fd);
  return RecordWrite(target, start, old.data(), static_cast<const std::uint8_t*>(buffer), overlap, error);
}

// Has to run before the file is cut, since it reads the old contents through `fd`. `number` stays
// 0 when nothing was recorded or the recording failed.
bool RecordReplacement(int fd, const std::string& path, std::uint64_t& number, std::string& error) {
  number = 0;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) return true;  // nothing to keep
  JournalRecord record = FileRecord(fd, status, path);
  record.kind = RecordKind::FileReplaced;
  record.mediumBytes = static_cast<std::uint64_t>(status.st_size);
  if (!ReadWholeFile(fd, path, record.oldBytes, error) || !AppendRecord(record, error)) return false;
  number = record.number;
  return true;
}

bool RecordReplacementDone(int fd, const std::string& path, std::uint64_t replaced, std::string& error) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = path + ": the new contents cannot be recorded";
    return false;
  }
  JournalRecord record = FileRecord(fd, status, path);
  record.kind = RecordKind::ReplacementDone;
  // Ties this record to the one that holds the old contents, by the number RecordReplacement gave.
  record.replaces = replaced;
  // The new contents need not fit in the journal, only their checksums.
  const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
  // Read piece by piece through the callback, so a new file larger than the journal's limit can
  // still be recorded.
  std::optional<std::vector<std::uint64_t>> sums =
      ChecksumsInPieces(size, [&](std::uint64_t at, std::uint8_t* bytes, std::size_t length) {
        return ReadRange(fd, at, bytes, length);
      });
  if (!sums) {
    error = path + ": the new contents cannot be read";
    return false;
  }
  record.newChecksums = std::move(*sums);
  record.mediumBytes = size;
  return AppendRecord(record, error);
}

APIRET RecordOrRefuse(const std::string& what, FunctionRef<bool(std::string& error)> record) {
  if (!JournalEnabled()) return NO_ERROR;
  std::string error;
  if (record(error)) return NO_ERROR;
  std::fprintf(stderr, "journal: %s; %s was not written\n", error.c_str(), what.c_str());
  // TakeText matches by code, so the reason is found only when the text of this same code is asked
  // for on this thread.
  return WithText(ERROR_WRITE_FAULT,
                  "Nothing was written: the journal of writes cannot record it. Make room for the journal, or start "
                  "with --no-journal. (" + error + ")");
}

}  // namespace os2::journal

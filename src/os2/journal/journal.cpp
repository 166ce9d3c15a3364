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

#include "os2/internal/file_descriptor.h"
#include "os2/internal/layer_options.h"
#include "os2/internal/little_endian.h"
#include "os2/journal/journal_format.h"
#include "os2/media/block_devices.h"
#include "os2/media/medium.h"

namespace os2::journal {

namespace {

std::mutex journalMutex;  // one append at a time within the process
std::string programName = "kelvor";

std::string StateFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    return std::string(state) + "/kelvor";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] == '/' ? home : "/") + "/.local/state/kelvor";
}

bool MakeFolders(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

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
bool LockJournal(const std::string& path, FileDescriptor& locked, std::string& error) {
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

std::optional<std::uint64_t> ReadCounter(const std::string& journal) {
  FileDescriptor in(open(CounterPath(journal).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) return std::nullopt;
  char text[32] = {};
  const ssize_t got = pread(in.get(), text, sizeof text - 1, 0);
  if (got <= 0) return std::nullopt;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || (*end != '\n' && *end != '\0')) return std::nullopt;
  return value;
}

void WriteCounter(const std::string& journal, std::uint64_t next) {
  FileDescriptor out(open(CounterPath(journal).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600));
  if (out.get() < 0) return;  // the journal itself still holds the numbers
  const std::string text = std::to_string(next) + "\n";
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
  const std::uint64_t total = Le32(trailer + 4);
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
  if (counter || last) return std::max(counter.value_or(1), last ? *last + 1 : 1);
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size == 0) return 1;
  std::vector<std::uint8_t> bytes;
  lseek(fd, 0, SEEK_SET);
  if (!ReadAll(fd, bytes)) return 1;
  JournalContents contents = ParseJournal(bytes.data(), bytes.size());
  std::uint64_t number = 0;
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
  std::uint64_t size = incoming.size();
  for (auto record = contents.records.rbegin(); record != contents.records.rend(); ++record) {
    std::vector<std::uint8_t> encoded = EncodeRecord(*record);
    if (size + encoded.size() > JournalLimit()) break;
    size += encoded.size();
    kept.push_back(std::move(encoded));
  }
  std::string temporary = path + ".trim.XXXXXX";
  FileDescriptor out(mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) {
    error = temporary + ": " + std::strerror(errno);
    return false;
  }
  bool written = true;
  for (auto record = kept.rbegin(); record != kept.rend() && written; ++record) written = WriteAll(out.get(), *record);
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
  FileDescriptor in(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) {
    if (errno == ENOENT) return true;  // no write was ever journaled
    error = path + ": " + std::strerror(errno);
    return false;
  }
  flock(in.get(), LOCK_SH);
  std::vector<std::uint8_t> bytes;
  if (!ReadAll(in.get(), bytes)) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  contents = ParseJournal(bytes.data(), bytes.size());
  return true;
}

std::string TimeText(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local {};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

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
    ssize_t got = pread(fd, bytes + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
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
  record.number = NextNumber(path, locked.get());
  std::vector<std::uint8_t> encoded = EncodeRecord(record);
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
  if (static_cast<std::uint64_t>(info.st_size) + encoded.size() > JournalLimit()) {
    if (!TrimAndAppend(path, locked.get(), encoded, error)) return false;
  } else if (!WriteAll(locked.get(), encoded) || fsync(locked.get()) != 0) {
    error = path + ": the record cannot be written: " + std::strerror(errno);
    // A part of a record is never taken for one; cut it off when we can.
    if (ftruncate(locked.get(), info.st_size) != 0) error += " (and a part of it stays at the end)";
    return false;
  }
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

JournalRecord FileRecord(int fd, const struct stat& status, const std::string& path) {
  JournalRecord record;
  record.label = "file " + path;
  record.path = DescriptorPath(fd, path);
  record.device = static_cast<std::uint64_t>(status.st_dev);
  record.inode = static_cast<std::uint64_t>(status.st_ino);
  record.marks = ReadMarks(fd);
  return record;
}

enum class Holding { Same, NotWritten, Changed, Unfinished, Other, Gone };

// Whether `path` still names the medium the record was made for.
Holding CheckIdentity(const JournalRecord& record) {
  FileDescriptor probe(open(record.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat status {};
  if (probe.get() < 0 || fstat(probe.get(), &status) != 0) return Holding::Gone;
  const bool sameIdentity = record.blockDevice
                                ? S_ISBLK(status.st_mode) && status.st_rdev == record.device
                                : S_ISREG(status.st_mode) && status.st_dev == record.device && status.st_ino == record.inode;
  if (!sameIdentity) return Holding::Other;
  if (!record.blockDevice && !MarksAgree(record.marks, ReadMarks(probe.get()))) return Holding::Other;
  return Holding::Same;
}

// The blocks of 512 bytes where the checksums of now differ from those recorded.
std::vector<std::size_t> ChangedBlocks(const std::vector<std::uint64_t>& current,
                                       const std::vector<std::uint64_t>& sums) {
  std::vector<std::size_t> changed;
  for (std::size_t block = 0; block < std::max(current.size(), sums.size()); ++block) {
    if (block >= current.size() || block >= sums.size() || current[block] != sums[block]) changed.push_back(block);
  }
  return changed;
}

std::vector<std::size_t> ChangedBlocks(const std::vector<std::uint8_t>& now, const std::vector<std::uint64_t>& sums) {
  return ChangedBlocks(BlockChecksums(now.data(), now.size()), sums);
}

// The checksums of `size` bytes read a piece at a time by `read(offset,
// bytes, length)`, true when it read them all: the bytes need not fit in
// memory, only their checksums.
template <typename Read>
std::optional<std::vector<std::uint64_t>> ChecksumsInPieces(std::uint64_t size, Read read) {
  std::vector<std::uint64_t> sums;
  std::vector<std::uint8_t> piece(std::size_t{1} << 20);  // whole checksum blocks
  for (std::uint64_t at = 0; at < size; at += piece.size()) {
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - at));
    if (!read(at, piece.data(), length)) return std::nullopt;
    std::vector<std::uint64_t> more = BlockChecksums(piece.data(), length);
    sums.insert(sums.end(), more.begin(), more.end());
  }
  return sums;
}

// The checksums of a whole medium.
std::optional<std::vector<std::uint64_t>> WholeChecksums(const os2::media::Medium& medium) {
  return ChecksumsInPieces(medium.Bytes(), [&](std::uint64_t at, std::uint8_t* bytes, std::size_t length) {
    return medium.Read(at, bytes, length) == NO_ERROR;
  });
}

// Whether the medium holds the bytes an in-place write put there, still the
// bytes from before it (the write never reached it), or neither.
Holding CompareWrite(const JournalRecord& record, const os2::media::Medium& medium, std::vector<std::size_t>* changed) {
  if (medium.Bytes() != record.mediumBytes) return Holding::Other;
  std::vector<std::uint8_t> now(record.oldBytes.size());
  if (medium.Read(record.offset, now.data(), now.size()) != NO_ERROR) return Holding::Changed;
  std::vector<std::size_t> differing = ChangedBlocks(now, record.newChecksums);
  if (differing.empty()) return Holding::Same;
  if (now == record.oldBytes) return Holding::NotWritten;
  if (changed) *changed = std::move(differing);
  return Holding::Changed;
}

// The record that completes a file replacement, if one was made.
const JournalRecord* CompletionOf(const JournalContents& contents, const JournalRecord& replaced) {
  const JournalRecord* done = nullptr;
  for (const JournalRecord& record : contents.records) {
    if (record.kind == RecordKind::ReplacementDone && record.replaces == replaced.number &&
        record.path == replaced.path && record.device == replaced.device && record.inode == replaced.inode) {
      done = &record;
    }
  }
  return done;
}

// Whether a replaced file holds what its replacement wrote, its old contents
// (never replaced), or something else; Unfinished when the replacement never
// completed, so that what it wrote is not known.
Holding CompareReplacement(const JournalRecord& record, const JournalRecord* done, const os2::media::Medium& medium,
                           std::vector<std::size_t>* changed) {
  const std::uint64_t size = medium.Bytes();
  if (done != nullptr && size == done->mediumBytes) {
    std::optional<std::vector<std::uint64_t>> sums = WholeChecksums(medium);
    if (!sums) return Holding::Changed;
    std::vector<std::size_t> differing = ChangedBlocks(*sums, done->newChecksums);
    if (differing.empty()) return Holding::Same;
    if (changed) *changed = std::move(differing);
  }
  if (size == record.oldBytes.size()) {
    std::vector<std::uint8_t> now(record.oldBytes.size());
    if (medium.Read(0, now.data(), now.size()) == NO_ERROR && now == record.oldBytes) return Holding::NotWritten;
  }
  return done ? Holding::Changed : Holding::Unfinished;
}

// Whether a later record wrote to the same medium where this one did (an
// undo, for one): bytes from before are then not a sign that the write never
// reached the medium.
bool WrittenOverLater(const JournalContents& contents, const JournalRecord& record) {
  const bool whole = record.kind == RecordKind::FileReplaced;
  bool later = false;
  for (const JournalRecord& other : contents.records) {
    if (&other == &record) {
      later = true;
      continue;
    }
    if (!later || other.kind == RecordKind::ReplacementDone || other.path != record.path ||
        other.device != record.device || other.inode != record.inode) {
      continue;
    }
    if (whole || other.kind == RecordKind::FileReplaced) return true;
    if (other.offset < record.offset + record.oldBytes.size() && record.offset < other.offset + other.oldBytes.size()) {
      return true;
    }
  }
  return false;
}

Holding CompareMedium(const JournalContents& contents, const JournalRecord& record, const os2::media::Medium& medium,
                      std::vector<std::size_t>* changed = nullptr) {
  const Holding holding = record.kind == RecordKind::FileReplaced
                              ? CompareReplacement(record, CompletionOf(contents, record), medium, changed)
                              : CompareWrite(record, medium, changed);
  if (holding == Holding::NotWritten && WrittenOverLater(contents, record)) return Holding::Changed;
  return holding;
}

// What the listing says of a record.
Holding StatusOf(const JournalContents& contents, const JournalRecord& record) {
  if (Holding identity = CheckIdentity(record); identity != Holding::Same) return identity;
  std::shared_ptr<os2::media::Medium> medium;
  std::string message;
  os2::media::MediaOptions readOnly;
  readOnly.readOnly = true;
  if (os2::media::Medium::Open(record.path, readOnly, medium, message) != NO_ERROR) return Holding::Gone;
  return CompareMedium(contents, record, *medium);
}

const char* HoldingText(Holding holding) {
  switch (holding) {
    case Holding::Same: return "holds the new bytes";
    case Holding::NotWritten: return "not written (holds the bytes from before)";
    case Holding::Changed: return "changed since";
    case Holding::Unfinished: return "replacement not finished";
    case Holding::Other: return "not the same medium now";
    case Holding::Gone: return "medium not found";
  }
  return "";
}

// "0-511, 1024-1535": the byte ranges of changed blocks.
std::string BlockRanges(const std::vector<std::size_t>& changed, std::uint64_t start, std::uint64_t end) {
  std::string blocks;
  for (std::size_t block : changed) {
    const std::uint64_t first = start + block * kChecksumBlock;
    if (first >= end) {
      blocks += (blocks.empty() ? "" : ", ") + std::string("the size");
      break;
    }
    const std::uint64_t last = std::min<std::uint64_t>(first + kChecksumBlock, end) - 1;
    blocks += (blocks.empty() ? "" : ", ") + std::to_string(first) + "-" + std::to_string(last);
  }
  if (blocks.empty()) return end > start ? std::to_string(start) + "-" + std::to_string(end - 1) : "the size";
  return blocks;
}

// Explains why a record cannot be undone now; false when it can.
bool RefuseUndo(Holding holding, const JournalRecord& record, std::uint64_t end,
                const std::vector<std::size_t>& changed, bool afterQuestion, std::FILE* out, std::FILE* err,
                int& exitCode) {
  const auto number = static_cast<unsigned long long>(record.number);
  exitCode = 1;
  switch (holding) {
    case Holding::Same:
      return false;
    case Holding::Gone:
      std::fprintf(err, "undo: refused: %s cannot be opened\n", record.path.c_str());
      return true;
    case Holding::Other:
      std::fprintf(err, "undo: refused: %s is not the medium record %llu wrote to (its identity or size differ)\n",
                   record.path.c_str(), number);
      return true;
    case Holding::NotWritten:
      std::fprintf(out, "Record %llu was never written: %s holds the bytes from before it; nothing was written.\n",
                   number, record.label.c_str());
      exitCode = 0;
      return true;
    case Holding::Unfinished:
      std::fprintf(err,
                   "undo: refused: the replacement of %s by record %llu was not finished (the program stopped before "
                   "it closed the file), so what the file should hold is not known; nothing was written\n",
                   record.label.c_str(), number);
      return true;
    case Holding::Changed:
      std::fprintf(err, "undo: refused: %s no longer holds what record %llu wrote; bytes %s changed %s, and nothing "
                        "was written\n",
                   record.label.c_str(), number, BlockRanges(changed, record.offset, end).c_str(),
                   afterQuestion ? "while the question was asked" : "since");
      return true;
  }
  return true;
}

// Puts back the whole old contents of a replaced file: the contents it holds
// now are recorded first, as any replacement.
bool PutBackReplacedFile(const JournalRecord& record, std::string& error) {
  FileDescriptor fd(open(record.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (fd.get() < 0 || fstat(fd.get(), &status) != 0) {
    error = record.path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode) || status.st_dev != record.device || status.st_ino != record.inode) {
    error = record.path + " is not the same file now";
    return false;
  }
  std::uint64_t replacing = 0;
  if (JournalEnabled() && !RecordReplacement(fd.get(), record.path, replacing, error)) return false;
  std::size_t done = 0;
  while (done < record.oldBytes.size()) {
    ssize_t put = pwrite(fd.get(), record.oldBytes.data() + done, record.oldBytes.size() - done,
                         static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error = record.path + ": " + std::strerror(errno);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  if (ftruncate(fd.get(), static_cast<off_t>(record.oldBytes.size())) != 0 || fsync(fd.get()) != 0) {
    error = record.path + ": " + std::strerror(errno);
    return false;
  }
  std::string notRecorded;
  if (replacing != 0 && !RecordReplacementDone(fd.get(), record.path, replacing, notRecorded)) {
    std::fprintf(stderr, "journal: %s\n", notRecorded.c_str());
  }
  return true;
}

}  // namespace

std::string JournalPath() { return StateFolder() + "/journal"; }

bool JournalEnabled() {
  if (config::CurrentOptions().noJournal) return false;
  const char* setting = std::getenv("KELVOR_JOURNAL");
  return setting == nullptr || std::strcmp(setting, "off") != 0;
}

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

std::string DescriptorPath(int fd, const std::string& named) {
  char link[4096];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = readlink(self.c_str(), link, sizeof link - 1);
  if (length > 0 && link[0] == '/') {
    const std::string path(link, static_cast<std::size_t>(length));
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
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &extended) == 0 && (extended.stx_mask & STATX_BTIME) != 0) {
    marks.birth = BirthTime{extended.stx_btime.tv_sec, extended.stx_btime.tv_nsec};
  }
  long generation = 0;
  if (ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) marks.generation = static_cast<std::uint32_t>(generation);
  return marks;
}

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
  if (position < 0 || (fcntl(fd, F_GETFL) & O_APPEND) != 0) return true;
  const std::uint64_t size =
      blockDevice ? os2::media::BlockDeviceBytes(fd).value_or(0) : static_cast<std::uint64_t>(status.st_size);
  const std::uint64_t start = static_cast<std::uint64_t>(position);
  if (start >= size || length == 0) return true;
  const std::size_t overlap = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - start));
  std::vector<std::uint8_t> old(overlap);
  if (!ReadRange(fd, start, old.data(), overlap)) {
    error = path + ": the bytes to be overwritten cannot be read";
    return false;
  }
  WriteTarget target;
  target.blockDevice = blockDevice;
  target.device = static_cast<std::uint64_t>(blockDevice ? status.st_rdev : status.st_dev);
  target.inode = blockDevice ? 0 : static_cast<std::uint64_t>(status.st_ino);
  target.bytes = blockDevice ? size : std::max<std::uint64_t>(size, start + length);
  target.path = DescriptorPath(fd, path);
  target.label = "file " + path;
  target.marks = ReadMarks(fd);
  return RecordWrite(target, start, old.data(), static_cast<const std::uint8_t*>(buffer), overlap, error);
}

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
  record.replaces = replaced;
  // The new contents need not fit in the journal, only their checksums.
  const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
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

int ListJournal(std::FILE* out, std::FILE* err) {
  JournalContents contents;
  std::string error;
  if (!ReadJournal(contents, error)) {
    std::fprintf(err, "journal: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& problem : contents.problems) {
    std::fprintf(err, "journal: %s: %s\n", JournalPath().c_str(), problem.c_str());
  }
  bool any = false;
  for (const JournalRecord& record : contents.records) any = any || record.kind != RecordKind::ReplacementDone;
  if (!any) {
    std::fprintf(out, "The journal (%s) holds no records.\n", JournalPath().c_str());
    return 0;
  }
  std::fprintf(out, "%8s  %-19s  %-9s  %14s  %10s  %s\n", "record", "time", "program", "offset", "length", "medium");
  for (auto record = contents.records.rbegin(); record != contents.records.rend(); ++record) {
    if (record->kind == RecordKind::ReplacementDone) continue;  // told with the record it completes
    std::fprintf(out, "%8llu  %s  %-9s  %14llu  %10zu  %s%s: %s\n", static_cast<unsigned long long>(record->number),
                 TimeText(record->time).c_str(), record->program.c_str(),
                 static_cast<unsigned long long>(record->offset), record->oldBytes.size(), record->label.c_str(),
                 record->kind == RecordKind::FileReplaced ? " (replaced whole)" : "",
                 HoldingText(StatusOf(contents, *record)));
  }
  return 0;
}

int UndoRecord(std::uint64_t number, bool yes, std::FILE* in, std::FILE* out, std::FILE* err) {
  JournalContents contents;
  std::string error;
  if (!ReadJournal(contents, error)) {
    std::fprintf(err, "undo: %s\n", error.c_str());
    return 1;
  }
  const JournalRecord* found = nullptr;
  for (const JournalRecord& record : contents.records) {
    if (record.number == number) found = &record;
  }
  if (found == nullptr) {
    std::fprintf(err, "undo: the journal (%s) holds no record %llu\n", JournalPath().c_str(),
                 static_cast<unsigned long long>(number));
    return 1;
  }
  const JournalRecord& record = *found;
  if (record.kind == RecordKind::ReplacementDone) {
    std::fprintf(err, "undo: record %llu only completes record %llu; undo record %llu to put the old file back\n",
                 static_cast<unsigned long long>(number), static_cast<unsigned long long>(record.replaces),
                 static_cast<unsigned long long>(record.replaces));
    return 1;
  }
  const bool wholeFile = record.kind == RecordKind::FileReplaced;
  const std::uint64_t end = record.offset + record.oldBytes.size();
  int exitCode = 1;
  std::vector<std::size_t> changed;
  if (RefuseUndo(CheckIdentity(record), record, end, changed, false, out, err, exitCode)) return exitCode;
  // The medium is opened for writing before it is compared, and the same
  // handle is compared again after the question and then written.
  std::shared_ptr<os2::media::Medium> medium;
  std::string message;
  if (os2::media::Medium::Open(record.path, {}, medium, message) != NO_ERROR || medium->ReadOnly()) {
    std::fprintf(err, "undo: refused: %s cannot be written\n", record.path.c_str());
    return 1;
  }
  medium->SetLabel(record.label);
  if (RefuseUndo(CompareMedium(contents, record, *medium, &changed), record, end, changed, false, out, err,
                 exitCode)) {
    return exitCode;
  }
  if (!yes) {
    if (wholeFile) {
      std::fprintf(out, "Put back the whole old contents (%zu bytes) of %s as they were before record %llu? [y/N] ",
                   record.oldBytes.size(), record.label.c_str(), static_cast<unsigned long long>(number));
    } else {
      std::fprintf(out, "Put back the %zu bytes at offset %llu of %s as they were before record %llu? [y/N] ",
                   record.oldBytes.size(), static_cast<unsigned long long>(record.offset), record.label.c_str(),
                   static_cast<unsigned long long>(number));
    }
    std::fflush(out);
    char answer[16] = {};
    if (std::fgets(answer, sizeof answer, in) == nullptr || (answer[0] != 'y' && answer[0] != 'Y')) {
      std::fprintf(out, "Nothing was written.\n");
      return 1;
    }
  }
  // Held from the second look to the write: no other handle of the program
  // writes the medium in between.
  os2::media::MediumLock lock;
  APIRET rc = lock.Acquire(*medium);
  if (rc == NO_ERROR) {
    changed.clear();
    if (RefuseUndo(CheckIdentity(record), record, end, changed, true, out, err, exitCode) ||
        RefuseUndo(CompareMedium(contents, record, *medium, &changed), record, end, changed, true, out, err,
                   exitCode)) {
      return exitCode == 0 ? 1 : exitCode;
    }
    if (wholeFile) {
      if (!PutBackReplacedFile(record, error)) {
        std::fprintf(err, "undo: refused: %s; nothing was written\n", error.c_str());
        return 1;
      }
    } else {
      rc = medium->Write(record.offset, record.oldBytes.data(), record.oldBytes.size(), &lock);
      if (rc == NO_ERROR) rc = medium->Flush();
    }
  }
  if (rc != NO_ERROR) {
    std::fprintf(err, "undo: refused: %s: %s\n", record.label.c_str(),
                 rc == ERROR_DRIVE_LOCKED ? "the medium holds a mounted file system, or another process locked it; "
                                            "nothing was written"
                                          : ("the write failed with return code " + std::to_string(rc)).c_str());
    return 1;
  }
  if (wholeFile) {
    std::fprintf(out, "Record %llu undone: the %zu bytes of %s are back as they were.\n",
                 static_cast<unsigned long long>(number), record.oldBytes.size(), record.label.c_str());
  } else {
    std::fprintf(out, "Record %llu undone: %zu bytes at offset %llu of %s are back as they were.\n",
                 static_cast<unsigned long long>(number), record.oldBytes.size(),
                 static_cast<unsigned long long>(record.offset), record.label.c_str());
  }
  return 0;
}

}  // namespace os2::journal

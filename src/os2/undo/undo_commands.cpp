/*
 * Lists the journal's writes with the present state of their media, and puts back the old bytes of
 * one record. CheckIdentity asks whether the path still names the same device or file, then
 * CompareMedium compares its contents with the recorded checksums and old bytes. Both answer with
 * a Holding; only Same lets an undo go on, and RefuseUndo words the other cases. UndoJournalRecord
 * runs both checks before its question and again under the medium's lock after it. An in-place
 * write is then undone through the medium, a replaced file through PutBackReplacedFile.
 */
#include "os2/undo/undo_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os2/internal/file_descriptor.h"
#include "os2/journal/journal.h"
#include "os2/media/medium.h"

namespace os2::undo {

using journal::BlockChecksums;
using journal::ChecksumsInPieces;
using journal::JournalContents;
using journal::JournalEnabled;
using journal::JournalPath;
using journal::JournalRecord;
using journal::MarksAgree;
using journal::ReadJournal;
using journal::ReadMarks;
using journal::RecordKind;
using journal::RecordReplacement;
using journal::RecordReplacementDone;
using journal::kChecksumBlock;

namespace {

// Local time, always 19 characters for a four-digit year, which is the width of the time column in
// ListJournal.
std::string TimeText(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local {};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The result of both the identity check and the contents check. CheckIdentity gives only Same,
// Other or Gone, and its Same means no more than that the contents are worth comparing.
enum class Holding { Same, NotWritten, Changed, Unfinished, Other, Gone };

// Whether `path` still names the medium the record was made for.
Holding CheckIdentity(const JournalRecord& record) {
  // O_NONBLOCK keeps the open from waiting if the path has become a named pipe, and O_NOCTTY keeps
  // a terminal from becoming the controlling one.
  FileDescriptor probe(open(record.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat status {};
  if (probe.get() < 0 || fstat(probe.get(), &status) != 0) return Holding::Gone;
  // A block device is known by its own device number, a regular file by the file system it lies on
  // and its inode.
  const bool sameIdentity = record.blockDevice
                                ? S_ISBLK(status.st_mode) && status.st_rdev == record.device
                                : S_ISREG(status.st_mode) && status.st_dev == record.device && status.st_ino == record.inode;
  if (!sameIdentity) return Holding::Other;
  // An inode number can be given to a new file once the old one is deleted, so a regular file must
  // also agree in its marks.
  if (!record.blockDevice && !MarksAgree(record.marks, ReadMarks(probe.get()))) return Holding::Other;
  return Holding::Same;
}

// The blocks of 512 bytes where the checksums of now differ from those recorded.
std::vector<std::size_t> ChangedBlocks(const std::vector<std::uint64_t>& current,
                                       const std::vector<std::uint64_t>& sums) {
  std::vector<std::size_t> changed;
  for (std::size_t block = 0; block < std::max(current.size(), sums.size()); ++block) {
    // A block that only one side has counts as changed: with 4 sums now and 6 recorded, blocks 4
    // and 5 are listed. The two bounds tests must come first, as they keep the comparison inside
    // both vectors.
    if (block >= current.size() || block >= sums.size() || current[block] != sums[block]) changed.push_back(block);
  }
  return changed;
}

std::vector<std::size_t> ChangedBlocks(const std::vector<std::uint8_t>& now, const std::vector<std::uint64_t>& sums) {
  return ChangedBlocks(BlockChecksums(now.data(), now.size()), sums);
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
  // An in-place write does not change the size, so a different size means a different medium, not
  // changed contents.
  if (medium.Bytes() != record.mediumBytes) return Holding::Other;
  std::vector<std::uint8_t> now(record.oldBytes.size());
  // A failed read leaves the list of changed blocks empty, and BlockRanges then names the whole
  // range of the record.
  if (medium.Read(record.offset, now.data(), now.size()) != NO_ERROR) return Holding::Changed;
  std::vector<std::size_t> differing = ChangedBlocks(now, record.newChecksums);
  // The new checksums are tested before the old bytes. If a write put down the very bytes that
  // were there, both match, and the answer is Same rather than NotWritten.
  if (differing.empty()) return Holding::Same;
  if (now == record.oldBytes) return Holding::NotWritten;
  if (changed) *changed = std::move(differing);
  return Holding::Changed;
}

// The record that completes a file replacement, if one was made.
const JournalRecord* CompletionOf(const JournalContents& contents, const JournalRecord& replaced) {
  const JournalRecord* done = nullptr;
  for (const JournalRecord& record : contents.records) {
    // The number alone is not enough: path, device and inode must match as well. If several
    // records match, the last in the journal counts.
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
  // Checksums are read and compared only when the size is the one recorded at completion; a file
  // of another size cannot hold what the replacement wrote.
  if (done != nullptr && size == done->mediumBytes) {
    std::optional<std::vector<std::uint64_t>> sums = WholeChecksums(medium);
    if (!sums) return Holding::Changed;
    std::vector<std::size_t> differing = ChangedBlocks(*sums, done->newChecksums);
    if (differing.empty()) return Holding::Same;
    if (changed) *changed = std::move(differing);
  }
  // Reached without a completion record too: a file that still holds its old contents is then
  // NotWritten, and only one with other contents is Unfinished.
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
    // Found by address, not by number, so the record passed in must be an element of
    // contents.records. With a copy, later would stay false and no overwriting would be seen.
    if (&other == &record) {
      later = true;
      continue;
    }
    // A ReplacementDone record describes a write already told by its FileReplaced record, so it
    // does not count as another one.
    if (!later || other.kind == RecordKind::ReplacementDone || other.path != record.path ||
        other.device != record.device || other.inode != record.inode) {
      continue;
    }
    // A replacement concerns the whole file, so with one on either side there are no ranges to
    // compare.
    if (whole || other.kind == RecordKind::FileReplaced) return true;
    // The ranges overlap if each starts before the other ends. For 512 bytes at offset 1024, a
    // later write at 1535 overlaps and one at 1536 does not.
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
  // The old bytes may be back because a later write, such as an undo, put them there. The record's
  // own write did reach the medium then, so NotWritten would be false.
  if (holding == Holding::NotWritten && WrittenOverLater(contents, record)) return Holding::Changed;
  return holding;
}

// What the listing says of a record.
Holding StatusOf(const JournalContents& contents, const JournalRecord& record) {
  // Identity comes first, so the contents of some other file now at this path are not compared
  // with the record.
  if (Holding identity = CheckIdentity(record); identity != Holding::Same) return identity;
  std::shared_ptr<os2::media::Medium> medium;
  std::string message;
  os2::media::MediaOptions readOnly;
  // Looking at the state needs no write access, so the listing asks for none.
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
    // Block numbers count from the start of the record, not of the medium. With start 1000, end
    // 1700 and blocks of 512, block 0 gives 1000-1511 and block 1 gives 1512-1699, cut at end.
    const std::uint64_t first = start + block * kChecksumBlock;
    // The blocks come in rising order, so once one begins at or past end the rest do too, and one
    // phrase covers them all.
    if (first >= end) {
      blocks += (blocks.empty() ? "" : ", ") + std::string("the size");
      break;
    }
    const std::uint64_t last = std::min<std::uint64_t>(first + kChecksumBlock, end) - 1;
    blocks += (blocks.empty() ? "" : ", ") + std::to_string(first) + "-" + std::to_string(last);
  }
  // No list means the blocks are not known, so the whole range is named. The test keeps end - 1
  // from wrapping round for an empty range that starts at 0.
  if (blocks.empty()) return end > start ? std::to_string(start) + "-" + std::to_string(end - 1) : "the size";
  return blocks;
}

// Explains why a record cannot be undone now; false when it can.
bool RefuseUndo(Holding holding, const JournalRecord& record, std::uint64_t end,
                const std::vector<std::size_t>& changed, bool afterQuestion, UndoResult& result) {
  const std::string number = std::to_string(record.number);
  // Set before the case is known, so the outcome is Refused even when this returns false. The
  // caller must set its own outcome on each path that follows.
  result.outcome = UndoOutcome::Refused;
  switch (holding) {
    case Holding::Same:
      return false;
    case Holding::Gone:
      result.text = "refused: " + record.path + " cannot be opened";
      return true;
    case Holding::Other:
      result.text = "refused: " + record.path + " is not the medium record " + number +
                    " wrote to (its identity or size differ)";
      return true;
    case Holding::NotWritten:
      result.outcome = UndoOutcome::NotWritten;
      result.text = "Record " + number + " was never written: " + record.label +
                    " holds the bytes from before it; nothing was written.";
      return true;
    case Holding::Unfinished:
      result.text = "refused: the replacement of " + record.label + " by record " + number +
                    " was not finished (the program stopped before it closed the file), so what the file should "
                    "hold is not known; nothing was written";
      return true;
    case Holding::Changed:
      result.text = "refused: " + record.label + " no longer holds what record " + number + " wrote; bytes " +
                    BlockRanges(changed, record.offset, end) + " changed " +
                    (afterQuestion ? "while the question was asked" : "since") + ", and nothing was written";
      return true;
  }
  // A value outside the enumeration still blocks the undo.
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
  // The path is opened anew here, so the identity is tested once more on the very descriptor that
  // will be written.
  if (!S_ISREG(status.st_mode) || status.st_dev != record.device || status.st_ino != record.inode) {
    error = record.path + " is not the same file now";
    return false;
  }
  std::uint64_t replacing = 0;
  // This must come before the first pwrite, while the file still holds the contents to be saved.
  // If they cannot be recorded, the file is left untouched. With the journal off, replacing stays
  // 0.
  if (JournalEnabled() && !RecordReplacement(fd.get(), record.path, replacing, error)) return false;
  std::size_t done = 0;
  // pwrite may take only part of the bytes, so the loop goes on from where it stopped. An
  // interrupted call is repeated; a result of 0 ends the loop as an error, since it would
  // otherwise never finish.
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
  // Writing alone would leave the tail of a longer file: with 1000 old bytes over 1500, bytes
  // 0-999 are written and the rest is cut off here. The flush comes before the completion is
  // recorded, so that record is not made for data that failed to reach the disk.
  if (ftruncate(fd.get(), static_cast<off_t>(record.oldBytes.size())) != 0 || fsync(fd.get()) != 0) {
    error = record.path + ": " + std::strerror(errno);
    return false;
  }
  std::string notRecorded;
  // The old contents are already back by now, so a failure to record the completion is reported
  // but does not make the undo fail.
  if (replacing != 0 && !RecordReplacementDone(fd.get(), record.path, replacing, notRecorded)) {
    std::fprintf(stderr, "journal: %s\n", notRecorded.c_str());
  }
  return true;
}

}  // namespace

// Returns 1 only when the journal cannot be read. Problems with parts of it go to err, and the
// records that could be read are still listed.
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
  // Completion records get no line of their own, so a journal with nothing else is told as empty.
  for (const JournalRecord& record : contents.records) any = any || record.kind != RecordKind::ReplacementDone;
  if (!any) {
    std::fprintf(out, "The journal (%s) holds no records.\n", JournalPath().c_str());
    return 0;
  }
  std::fprintf(out, "%8s  %-19s  %-9s  %14s  %10s  %s\n", "record", "time", "program", "offset", "length", "medium");
  for (auto record = contents.records.rbegin(); record != contents.records.rend(); ++record) {
    if (record->kind == RecordKind::ReplacementDone) continue;  // told with the record it completes
    // The state is worked out anew for each line by opening the medium; a finished replacement
    // whose size still matches is read in full, so a listing can take time.
    std::fprintf(out, "%8llu  %s  %-9s  %14llu  %10zu  %s%s: %s\n", static_cast<unsigned long long>(record->number),
                 TimeText(record->time).c_str(), record->program.c_str(),
                 static_cast<unsigned long long>(record->offset), record->oldBytes.size(), record->label.c_str(),
                 record->kind == RecordKind::FileReplaced ? " (replaced whole)" : "",
                 HoldingText(StatusOf(contents, *record)));
  }
  return 0;
}

UndoResult UndoJournalRecord(std::uint64_t number, FunctionRef<bool(const std::string& question)> ask) {
  UndoResult result;
  JournalContents contents;
  std::string error;
  if (!ReadJournal(contents, error)) {
    result.text = error;
    return result;
  }
  const JournalRecord* found = nullptr;
  for (const JournalRecord& record : contents.records) {
    // The search runs to the end, so if a number occurs twice the later record is taken.
    if (record.number == number) found = &record;
  }
  if (found == nullptr) {
    result.text = "the journal (" + JournalPath() + ") holds no record " + std::to_string(number);
    return result;
  }
  const JournalRecord& record = *found;
  if (record.kind == RecordKind::ReplacementDone) {
    result.text = "record " + std::to_string(number) + " only completes record " + std::to_string(record.replaces) +
                  "; undo record " + std::to_string(record.replaces) + " to put the old file back";
    return result;
  }
  const bool wholeFile = record.kind == RecordKind::FileReplaced;
  const std::uint64_t end = record.offset + record.oldBytes.size();
  std::vector<std::size_t> changed;
  // Done before the medium is opened for writing, so a path that now names something else is not
  // opened that way.
  if (RefuseUndo(CheckIdentity(record), record, end, changed, false, result)) return result;
  // The medium is opened for writing before it is compared, and the same
  // handle is compared again after the question and then written.
  std::shared_ptr<os2::media::Medium> medium;
  std::string message;
  // Opening can succeed and still give a read-only medium, so both are tested before the user is
  // asked.
  if (os2::media::Medium::Open(record.path, {}, medium, message) != NO_ERROR || medium->ReadOnly()) {
    result.outcome = UndoOutcome::Refused;
    result.text = "refused: " + record.path + " cannot be written";
    return result;
  }
  medium->SetLabel(record.label);
  if (RefuseUndo(CompareMedium(contents, record, *medium, &changed), record, end, changed, false, result)) {
    return result;
  }
  const std::string question =
      wholeFile ? "Put back the whole old contents (" + std::to_string(record.oldBytes.size()) + " bytes) of " +
                      record.label + " as they were before record " + std::to_string(number) + "?"
                : "Put back the " + std::to_string(record.oldBytes.size()) + " bytes at offset " +
                      std::to_string(record.offset) + " of " + record.label + " as they were before record " +
                      std::to_string(number) + "?";
  if (!ask(question)) {
    result.outcome = UndoOutcome::Declined;
    result.text = "Nothing was written.";
    return result;
  }
  // Set only after a yes. It lets callers tell a NotWritten found at the first look, where nothing
  // was needed, from one found after the user had agreed to a write.
  result.asked = true;
  // Held from the second look to the write: no other handle of the program
  // writes the medium in between.
  os2::media::MediumLock lock;
  APIRET rc = lock.Acquire(*medium);
  if (rc == NO_ERROR) {
    changed.clear();
    // The medium may have changed while the question stood open, so both checks are repeated, now
    // under the lock. The path is probed again for identity, and the contents are read through the
    // handle opened earlier.
    if (RefuseUndo(CheckIdentity(record), record, end, changed, true, result) ||
        RefuseUndo(CompareMedium(contents, record, *medium, &changed), record, end, changed, true, result)) {
      return result;
    }
    if (wholeFile) {
      if (!PutBackReplacedFile(record, error)) {
        result.outcome = UndoOutcome::Refused;
        result.text = "refused: " + error + "; nothing was written";
        return result;
      }
    } else {
      rc = medium->Write(record.offset, record.oldBytes.data(), record.oldBytes.size(), &lock);
      // The undo counts as done only once the flush has succeeded too; its return code takes the
      // place of the write's.
      if (rc == NO_ERROR) rc = medium->Flush();
    }
  }
  // Here rc may come from taking the lock, from the write or from the flush. A whole file that
  // could not be put back has already returned above.
  if (rc != NO_ERROR) {
    result.outcome = UndoOutcome::Refused;
    result.text = "refused: " + record.label + ": " +
                  (rc == ERROR_DRIVE_LOCKED ? std::string("the medium holds a mounted file system, or another "
                                                          "process locked it; nothing was written")
                                            : "the write failed with return code " + std::to_string(rc));
    return result;
  }
  result.outcome = UndoOutcome::Done;
  if (wholeFile) {
    result.text = "Record " + std::to_string(number) + " undone: the " + std::to_string(record.oldBytes.size()) +
                  " bytes of " + record.label + " are back as they were.";
  } else {
    result.text = "Record " + std::to_string(number) + " undone: " + std::to_string(record.oldBytes.size()) +
                  " bytes at offset " + std::to_string(record.offset) + " of " + record.label +
                  " are back as they were.";
  }
  return result;
}

// Asks on out and reads the answer from in, unless yes is set. The result is the exit code: 0 when
// the old bytes are in place, 1 when the undo was declined or refused.
int UndoRecord(std::uint64_t number, bool yes, std::FILE* in, std::FILE* out, std::FILE* err) {
  const UndoResult result = UndoJournalRecord(number, [&](const std::string& question) {
    if (yes) return true;
    std::fprintf(out, "%s [y/N] ", question.c_str());
    // The prompt ends without a newline, so a buffered stream might not show it before the program
    // waits for the answer.
    std::fflush(out);
    char answer[16] = {};
    // Only the first character counts: "y" and "Yes" agree, while an empty line, a leading space
    // or the end of input means no.
    return std::fgets(answer, sizeof answer, in) != nullptr && (answer[0] == 'y' || answer[0] == 'Y');
  });
  switch (result.outcome) {
    case UndoOutcome::Done:
      std::fprintf(out, "%s\n", result.text.c_str());
      return 0;
    case UndoOutcome::NotWritten:
      std::fprintf(out, "%s\n", result.text.c_str());
      // Found so only after the question: the bytes changed back meanwhile.
      return result.asked ? 1 : 0;
    case UndoOutcome::Declined:
      std::fprintf(out, "%s\n", result.text.c_str());
      return 1;
    case UndoOutcome::Refused:
      break;
  }
  std::fprintf(err, "undo: %s\n", result.text.c_str());
  return 1;
}

}  // namespace os2::undo

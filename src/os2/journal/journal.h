// The journal of writes: before the layer writes to a medium, one record of
// the write (the medium, the offset, the old bytes and checksums of the new
// ones) is appended to $XDG_STATE_HOME/kelvor/journal (or
// ~/.local/state/kelvor/journal) and flushed to the disk. When the record
// cannot be written, neither is the medium, unless the journal is off
// (--no-journal, or KELVOR_JOURNAL=off). The journal keeps its newest records
// within a bound (64 MiB, or KELVOR_JOURNAL_LIMIT bytes); the oldest go first.
//
// A file that is replaced (opened to be written anew) has its whole old
// contents recorded before it is cut, and, when the new contents are complete,
// a second record with their checksums, so that the old file can be put back.
//
// `kelvor --journal` and `kelvor --undo N` read it (undo/undo_commands.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "os2.h"
#include "os2/internal/function_ref.h"
#include "os2/journal/journal_format.h"

namespace os2::journal {

std::string JournalPath();
bool JournalEnabled();
std::uint64_t JournalLimit();

// The program that records are made for ("kelvor", "kelvor16").
void SetJournalProgram(const std::string& program);

// The medium a write goes to.
struct WriteTarget {
  bool blockDevice = false;
  std::uint64_t device = 0;  // st_rdev of a device, st_dev of an image file
  std::uint64_t inode = 0;
  std::uint64_t bytes = 0;
  std::string path;   // made absolute when the record is written
  std::string label;  // as the user named it
  MediumMarks marks;
};

// The full path of the open file `fd` (as the kernel has it, whatever the
// current folder is now), else `named` made absolute.
std::string DescriptorPath(int fd, const std::string& named);

// The marks of the open file `fd` that tell it from a later file with the
// same inode number (none for a block device).
MediumMarks ReadMarks(int fd);

// Appends and flushes the record of a write about to be made of `length`
// bytes at `offset`. False, with the reason, when the record cannot be made.
bool RecordWrite(const WriteTarget& target, std::uint64_t offset, const std::uint8_t* oldBytes,
                 const std::uint8_t* newBytes, std::size_t length, std::string& error);

// The record of a write of `length` bytes at the current position of the
// open file `fd` (at `path`): the bytes it overwrites in place, if any.
// Bytes beyond the end of the file overwrite nothing and are not recorded.
bool RecordFileWrite(int fd, const std::string& path, const void* buffer, std::size_t length, std::string& error);

// The record of the whole contents of the open file `fd` (at `path`), made
// before it is cut to be written anew; `number` receives the record's number,
// 0 when the file was empty and nothing needed recording.
bool RecordReplacement(int fd, const std::string& path, std::uint64_t& number, std::string& error);

// The record that the replacement recorded as `replaced` is complete: the
// checksums of what the file `fd` now holds.
bool RecordReplacementDone(int fd, const std::string& path, std::uint64_t replaced, std::string& error);

// The records of the journal as they are now; true with none when no write
// was ever journaled, false with the reason when it cannot be read.
bool ReadJournal(JournalContents& contents, std::string& error);

// The one way a write is journaled: `record` (one of the calls above) makes
// the record of a write about to be made to `what`. NO_ERROR when it did, or
// when the journal is off (`record` is then not called); otherwise
// ERROR_WRITE_FAULT (29), said on standard error too, and the next text of 29
// tells how to go on. Without a record, the caller writes nothing.
APIRET RecordOrRefuse(const std::string& what, FunctionRef<bool(std::string& error)> record);

}  // namespace os2::journal

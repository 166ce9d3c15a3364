// The lines of the journal window: where a record wrote, as a sector, a byte
// offset or a whole file, with its number, local time, length and medium.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "shell/journal_lines.h"

namespace {

// snprintf cuts a medium that is too long for the field and always ends it with a zero.
KVRJOURNALRECORD Record(std::uint64_t number, std::uint64_t offset, ULONG length, ULONG kind, const char* medium) {
  KVRJOURNALRECORD record{};
  record.ullNumber = number;
  record.llTime = 1798859696;  // 2027-01-02 03:14:56 UTC
  record.ullOffset = offset;
  record.cbWritten = length;
  record.fsKind = kind;
  std::snprintf(record.szMedium, sizeof record.szMedium, "%s", medium);
  return record;
}

TEST(JournalLines, TellWhereEachRecordWrote) {
  const char* zone = std::getenv("TZ");
  // The value is copied because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  const std::string saved = zone != nullptr ? zone : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  // Offset 1536 on a disk is shown as sector 3, since 1536 / 512 = 3, while 1537 in a file stays a
  // byte offset. The record number fills six places, and a longer one widens the line. The last
  // offset is beyond 32 bits.
  struct Case {
    KVRJOURNALRECORD record;
    const char* line;
  } cases[] = {
      {Record(3, 1536, 512, KVRJR_WRITE, "disk 0=/images/d.img"),
       "     3  2027-01-02 03:14:56  sector 3               512 bytes  disk 0=/images/d.img"},
      {Record(12, 1537, 511, KVRJR_WRITE, "file /tmp/a.bin"),
       "    12  2027-01-02 03:14:56  offset 1537            511 bytes  file /tmp/a.bin"},
      {Record(4000000, 0, 70000, KVRJR_REPLACED, "file /tmp/saved.buf"),
       "4000000  2027-01-02 03:14:56  whole file           70000 bytes  file /tmp/saved.buf"},
      {Record(1, 512ull * 4000000000ull, 1024, KVRJR_WRITE, "drive C=/dev/sdb1"),
       "     1  2027-01-02 03:14:56  sector 4000000000     1024 bytes  drive C=/dev/sdb1"},
  };
  // EXPECT lets the test go on after a difference; an ASSERT would leave before the time zone is
  // put back.
  for (const Case& c : cases) EXPECT_EQ(kelvor::JournalLine(c.record), c.line);
  // A name that fills its whole room, without an ending zero, is cut there.
  KVRJOURNALRECORD full = Record(5, 0, 1, KVRJR_WRITE, "");
  std::memset(full.szMedium, 'x', sizeof full.szMedium);
  const std::string line = kelvor::JournalLine(full);
  // The medium ends the line, so the last characters, as many as the field holds, must all be its
  // own.
  EXPECT_EQ(line.substr(line.size() - sizeof full.szMedium), std::string(sizeof full.szMedium, 'x'));
  if (zone != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    // An empty TZ is not the same as none, so a variable that was unset before is removed again.
    unsetenv("TZ");
  }
  tzset();
}

TEST(JournalLines, BoxTextsBeginWithACapital) {
  EXPECT_EQ(kelvor::BoxText("refused: disk 0=x cannot be opened"), "Refused: disk 0=x cannot be opened");
  EXPECT_EQ(kelvor::BoxText("Record 1 undone."), "Record 1 undone.");
  EXPECT_EQ(kelvor::BoxText(""), "");
  // A null pointer counts as an empty text.
  EXPECT_EQ(kelvor::BoxText(nullptr), "");
}

}  // namespace

/*
 * Exercises the DOS-call layer through its public calls: system values, the error pop-up setting,
 * beeps, memory blocks and segments, and message texts. The tests compare return codes and filled
 * buffers; what a call leaves inside the layer is read back through seams such as
 * ErrorPopUpSetting and TakeRecordedBeeps. The beep record outlives a single test, so the beep
 * tests empty it before they start. The last test reads the error header from the source tree at
 * run time and asks the message call for a text for each code it finds.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "os2.h"
#include "os2/dos/dos_seams.h"
#include "os2/dos/system_values.h"

namespace {

TEST(SystemValues, QuerySysInfoReportsPathLengthAndVersion) {
  // The query starts at index 1, so the value with index n lands in element n - 1.
  ULONG values[QSV_MAX] = {};
  ASSERT_EQ(DosQuerySysInfo(1, QSV_MAX, values, sizeof values), NO_ERROR);
  EXPECT_EQ(values[QSV_MAX_PATH_LENGTH - 1], 260u);
  EXPECT_EQ(values[QSV_BOOT_DRIVE - 1], 3u);
  EXPECT_EQ(values[QSV_VERSION_MAJOR - 1], 20u);
  EXPECT_EQ(values[QSV_VERSION_MINOR - 1], 45u);
  // A multiple is enough: a host with 16384-byte pages passes as well.
  EXPECT_EQ(values[QSV_PAGE_SIZE - 1] % 4096, 0u);
  ULONG version[2] = {};
  // The buffer is filled from its start whatever the first index is: the major version is element
  // 0 here, not element QSV_VERSION_MAJOR - 1.
  ASSERT_EQ(DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, version, sizeof version), NO_ERROR);
  EXPECT_EQ(version[0], 20u);
  EXPECT_EQ(version[1], 45u);

  struct Case {
    ULONG first, last, size;
    APIRET rc;
  };
  // Index zero, a reversed range, one index past the end, 7 bytes for two 4-byte values, and a
  // single value that just fits. The third row offers enough bytes for its range, so the index and
  // not the size has to cause the refusal.
  const Case cases[] = {
      {0, 1, 8, ERROR_INVALID_PARAMETER},
      {3, 2, 8, ERROR_INVALID_PARAMETER},
      {1, QSV_MAX + 1, 4 * (QSV_MAX + 1), ERROR_INVALID_PARAMETER},
      {1, 2, 7, ERROR_BUFFER_OVERFLOW},
      {QSV_MS_COUNT, QSV_MS_COUNT, 4, NO_ERROR},
  };
  for (const Case& c : cases) {
    // One element more than QSV_MAX, because the third row announces 4 * (QSV_MAX + 1) bytes.
    ULONG buffer[QSV_MAX + 1] = {};
    EXPECT_EQ(DosQuerySysInfo(c.first, c.last, buffer, c.size), c.rc) << c.first << "-" << c.last;
  }
}

TEST(SystemValues, SixteenBitVersionAndPathLength) {
  USHORT version = 0;
  ASSERT_EQ(DosGetVersion(&version), NO_ERROR);
  // Major version in the high byte, minor in the low byte: 20 * 256 + 45 = 5165.
  EXPECT_EQ(version, 20 * 256 + 45);
  USHORT length = 0;
  ASSERT_EQ(DosQSysInfo(Q_MAX_PATH_LENGTH, reinterpret_cast<PBYTE>(&length), sizeof length), NO_ERROR);
  EXPECT_EQ(length, 260);
  // The length is a 16-bit value, so one byte cannot take it.
  EXPECT_EQ(DosQSysInfo(Q_MAX_PATH_LENGTH, reinterpret_cast<PBYTE>(&length), 1), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosQSysInfo(7, reinterpret_cast<PBYTE>(&length), sizeof length), ERROR_INVALID_PARAMETER);
}

TEST(SystemValues, DosErrorKeepsTheSetting) {
  ASSERT_EQ(DosError(FERR_DISABLEHARDERR | FERR_DISABLEEXCEPTION), NO_ERROR);
  EXPECT_EQ(os2::dos::ErrorPopUpSetting(), 2u);
  ASSERT_EQ(DosError(FERR_ENABLEHARDERR), NO_ERROR);
  // A new setting replaces the old one instead of being merged with it: 2 becomes 1, not 3.
  EXPECT_EQ(os2::dos::ErrorPopUpSetting(), 1u);
  EXPECT_EQ(DosError(4), ERROR_INVALID_PARAMETER);
  // The refused value 4 leaves the earlier setting in force.
  EXPECT_EQ(os2::dos::ErrorPopUpSetting(), 1u);
}

TEST(Beeps, EveryValidBeepIsRecordedInOrder) {
  // Beeps left by an earlier test would shift the indexes checked below.
  os2::dos::TakeRecordedBeeps();
  // Muting stops the sound, not the recording.
  os2::dos::SetBeepSoundMuted(true);
  EXPECT_EQ(DosBeep(100, 30), NO_ERROR);
  EXPECT_EQ(DosBeep(36, 100), ERROR_INVALID_FREQUENCY);
  EXPECT_EQ(DosBeep(32768, 100), ERROR_INVALID_FREQUENCY);
  EXPECT_EQ(DosBeep(1500, 120), NO_ERROR);
  // The upper limit itself is valid, and so is a duration of zero. Of the five calls, the two
  // refused ones leave no record, which gives the three entries below.
  EXPECT_EQ(DosBeep(32767, 0), NO_ERROR);
  auto beeps = os2::dos::TakeRecordedBeeps();
  ASSERT_EQ(beeps.size(), 3u);
  EXPECT_EQ(beeps[0].frequency, 100u);
  EXPECT_EQ(beeps[0].duration, 30u);
  EXPECT_EQ(beeps[1].frequency, 1500u);
  EXPECT_EQ(beeps[1].duration, 120u);
  EXPECT_EQ(beeps[2].frequency, 32767u);
  // Taking the record also empties it.
  EXPECT_TRUE(os2::dos::TakeRecordedBeeps().empty());
}

TEST(Beeps, PlayingNeverFailsWithOrWithoutADevice) {
  os2::dos::TakeRecordedBeeps();
  os2::dos::SetBeepSoundMuted(false);
  for (const char* device : {"null", "kelvor-no-such-device", ""}) {
    // The last argument lets setenv replace the value of the previous round.
    setenv("KELVOR_SOUND_DEVICE", device, 1);
    EXPECT_EQ(DosBeep(440, 40), NO_ERROR) << device;
  }
  unsetenv("KELVOR_SOUND_DEVICE");
  os2::dos::SetBeepSoundMuted(true);
  // One entry per device value: a beep is recorded even if its device cannot be opened.
  EXPECT_EQ(os2::dos::TakeRecordedBeeps().size(), 3u);
}

TEST(Memory, AllocMemGivesZeroedWritablePages) {
  PVOID block = nullptr;
  // Refused in turn: a size of zero, flags without an access right, and flags with 0x10000 set.
  EXPECT_EQ(DosAllocMem(&block, 0, PAG_COMMIT | PAG_READ | PAG_WRITE), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosAllocMem(&block, 100, PAG_COMMIT), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosAllocMem(&block, 100, 0x10000 | PAG_READ), ERROR_INVALID_PARAMETER);
  ASSERT_EQ(DosAllocMem(&block, 1025, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
  auto* bytes = static_cast<unsigned char*>(block);
  // 1025 bytes were asked for, but the block is a whole page, zeroed up to byte 4095.
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(bytes[i], 0) << i;
  std::memset(bytes, 0xF6, 4096);  // the whole page is the program's
  EXPECT_EQ(DosFreeMem(block), NO_ERROR);
  // A second free must come back as an error code, as must the address of a local variable that
  // was never allocated.
  EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);
  int local = 0;
  EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_ADDRESS);
}

TEST(Memory, SegmentsAndTheirSelectors) {
  SEL big = 0;
  SEL stack = 0;
  // Size 0 asks for the full 64 KB, which is why offset 65535 is readable and writable below.
  ASSERT_EQ(DosAllocSeg(0, &big, SEG_NONSHARED), NO_ERROR);
  ASSERT_EQ(DosAllocSeg(16384, &stack, SEG_NONSHARED), NO_ERROR);
  EXPECT_NE(big, stack);
  auto* base = static_cast<unsigned char*>(MAKEP(big, 0));
  ASSERT_NE(base, nullptr);
  // Offsets in one segment are contiguous in flat memory, so ordinary pointer arithmetic works on
  // the base.
  EXPECT_EQ(static_cast<unsigned char*>(MAKEP(big, 10)), base + 10);
  EXPECT_EQ(base[65535], 0);
  base[65535] = 1;
  auto* top = static_cast<unsigned char*>(MAKEP(stack, 16383));
  EXPECT_EQ(*top, 0);
  EXPECT_EQ(DosFreeSeg(big), NO_ERROR);
  EXPECT_EQ(DosFreeSeg(big), ERROR_ACCESS_DENIED);
  // Once freed, a selector no longer resolves to an address.
  EXPECT_EQ(KvrSelectorBase(big), nullptr);
  EXPECT_EQ(DosFreeSeg(stack), NO_ERROR);
  EXPECT_EQ(DosFreeSeg(0x1234), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DosAllocSeg(10, nullptr, 0), ERROR_INVALID_PARAMETER);
}

// The expected text applies to failing calls too, since they also fill the buffer.
struct MessageCase {
  std::vector<const char*> insertions;
  ULONG bufferSize;
  ULONG number;
  const char* file;
  APIRET rc;
  const char* text;
};

TEST(Messages, GetMessageAnswersWithOurTexts) {
  // Failures answer with a message of their own: 9999 gives text 317 with number and file filled
  // in, an unknown file gives 318, ten insertions give 320. An insertion that was not supplied
  // leaves its %1 standing. With 10 bytes the text is cut to "SYS0002: T", exactly ten characters.
  const MessageCase cases[] = {
      {{}, 200, 21, "OSO001.MSG", NO_ERROR, "SYS0021: The drive is not ready.\r\n"},
      {{}, 200, 2, "C:\\OS2\\SYSTEM\\oso001.msg", NO_ERROR, "SYS0002: The file cannot be found.\r\n"},
      {{"12", "X.MSG"}, 200, 317, "OSO001.MSG", NO_ERROR,
       "SYS0317: Message 12 cannot be found in the message file X.MSG.\r\n"},
      {{}, 200, 318, "OSO001.MSG", NO_ERROR, "SYS0318: The message file %1 cannot be found or read.\r\n"},
      {{}, 200, 9999, "OSO001.MSG", ERROR_MR_MID_NOT_FOUND,
       "SYS0317: Message 9999 cannot be found in the message file OSO001.MSG.\r\n"},
      {{}, 200, 2, "OTHER.MSG", ERROR_MR_UN_ACC_MSGF,
       "SYS0318: The message file OTHER.MSG cannot be found or read.\r\n"},
      {{}, 10, 2, "OSO001.MSG", ERROR_MR_MSG_TOO_LONG, "SYS0002: T"},
      {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 200, 2, "OSO001.MSG", ERROR_MR_INV_IVCOUNT,
       "SYS0320: Too many insertion texts were given for the message.\r\n"},
  };
  for (const MessageCase& c : cases) {
    std::vector<PCHAR> table;
    for (const char* text : c.insertions) table.push_back(const_cast<PCHAR>(text));
    // The filler makes a length that is too large visible: the compared string would then contain
    // '#'.
    std::vector<CHAR> buffer(c.bufferSize, '#');
    ULONG length = 0;
    EXPECT_EQ(DosGetMessage(table.data(), static_cast<ULONG>(table.size()), buffer.data(), c.bufferSize,
                            c.number, c.file, &length),
              c.rc)
        << c.number;
    // Built from the returned length, because a completely filled buffer has no room for a
    // terminating zero.
    EXPECT_EQ(std::string(buffer.data(), length), c.text) << c.number;
  }
}

// Every return code the layer declares has a text of its own.
TEST(Messages, EveryDeclaredErrorHasAText) {
  // The environment variable wins; otherwise the path is derived from where this source was
  // compiled, two folders up from tests/os2_dos.
  const char* source = std::getenv("KELVOR_SOURCE_DIR");
  std::string path = source != nullptr ? std::string(source) + "/src/os2/include/os2/errors.h"
                                       : (std::filesystem::path(__FILE__).parent_path() /
                                          "../../src/os2/include/os2/errors.h").string();
  std::ifstream header(path);
  ASSERT_TRUE(header.good()) << path;
  std::regex definition(R"(#define\s+(ERROR_\w+)\s+(\d+))");
  std::string line;
  int checked = 0;
  while (std::getline(header, line)) {
    std::smatch match;
    // Include guards, comments and other lines without a numeric ERROR_ definition are passed
    // over.
    if (!std::regex_search(line, match, definition)) continue;
    ULONG number = static_cast<ULONG>(std::stoul(match[2]));
    CHAR buffer[200];
    ULONG length = 0;
    // No insertions are given, which is no error: placeholders just stay in the text. A text that
    // does not fit 200 bytes would fail here.
    EXPECT_EQ(DosGetMessage(nullptr, 0, buffer, sizeof buffer, number, "OSO001.MSG", &length), NO_ERROR)
        << match[1];
    ++checked;
  }
  // If the pattern matched nothing, the loop would pass without having tested a single code.
  EXPECT_GT(checked, 0);
}

}  // namespace

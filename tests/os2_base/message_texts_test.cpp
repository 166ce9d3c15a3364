// Every return code the layer declares has a text of its own in DosGetMessage,
// so that no report shows "Message 0421 cannot be found".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/dos/message_texts.h"
#include "os2/media/locked_drive.h"

namespace {

struct DeclaredCode {
  std::string name;
  ULONG number;
};

// The ERROR_* numbers of the layer's headers.
std::vector<DeclaredCode> DeclaredCodes() {
  const char* source = std::getenv("KELVOR_SOURCE_DIR");
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The empty list
  // returned then stops the caller at its count.
  EXPECT_NE(source, nullptr) << "KELVOR_SOURCE_DIR is not set (run the tests through ctest)";
  std::vector<DeclaredCode> codes;
  if (source == nullptr) return codes;
  // Takes plain decimal numbers only: 108 matches, but in 0x1F the x follows the 0 without a word
  // boundary, so the line is passed over.
  const std::regex define(R"(^\s*#define\s+(ERROR_\w+)\s+(\d+)\b)");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(source) + "/src/os2/include")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (std::regex_search(line, match, define)) codes.push_back({match[1], static_cast<ULONG>(std::stoul(match[2]))});
    }
  }
  return codes;
}

TEST(MessageTexts, EveryDeclaredReturnCodeHasItsOwnText) {
  std::vector<DeclaredCode> codes = DeclaredCodes();
  // Without a lower bound, a wrong folder or a pattern that finds nothing would let the loop pass
  // with no code checked.
  ASSERT_GT(codes.size(), 100u);
  for (const DeclaredCode& code : codes) {
    const char* text = os2::dos::SystemMessageText(code.number);
    EXPECT_NE(text, nullptr) << code.name << " " << code.number;
    char buffer[512];
    ULONG length = 0;
    APIRET rc = DosGetMessage(nullptr, 0, buffer, sizeof buffer, code.number, "OSO001.MSG", &length);
    EXPECT_EQ(rc, NO_ERROR) << code.name << " " << code.number;
    char prefix[16];
    // Pads to four digits, so 421 gives "SYS0421: ". The rfind from position 0 below then matches
    // at the start of the text only.
    std::snprintf(prefix, sizeof prefix, "SYS%04lu: ", static_cast<unsigned long>(code.number));
    EXPECT_EQ(std::string(buffer, length).rfind(prefix, 0), 0u) << code.name;
  }
}

TEST(MessageTexts, ARefusedCellSizeIsExplained) {
  char buffer[512];
  ULONG length = 0;
  ASSERT_EQ(DosGetMessage(nullptr, 0, buffer, sizeof buffer, ERROR_VIO_INVALID_PARMS, "OSO001.MSG", &length),
            NO_ERROR);
  const std::string text(buffer, length);
  EXPECT_EQ(text.rfind("SYS0421: ", 0), 0u) << text;
  EXPECT_NE(text.find("cell size"), std::string::npos) << text;
}

TEST(MessageTexts, ALockedDriveSaysWhetherAMountedFileSystemIsTheCause) {
  // Read before any cause is noted, to have the plain text for comparison. Each text is copied
  // into a string, since the same code gives different texts in later calls.
  const std::string lockText = os2::dos::SystemMessageText(ERROR_DRIVE_LOCKED);
  EXPECT_EQ(os2::media::DriveLocked(os2::media::LockedCause::MountedFileSystem), ERROR_DRIVE_LOCKED);
  const std::string mountedText = os2::dos::SystemMessageText(ERROR_DRIVE_LOCKED);
  EXPECT_NE(mountedText, lockText);
  EXPECT_NE(mountedText.find("mounted file system"), std::string::npos);
  // Told once: the next 108 is a lock's again, unless its cause is noted anew.
  EXPECT_EQ(os2::dos::SystemMessageText(ERROR_DRIVE_LOCKED), lockText);
  // No text is read between these two calls, so the second cause has to replace the first;
  // otherwise the mounted file system would still be blamed.
  os2::media::DriveLocked(os2::media::LockedCause::MountedFileSystem);
  os2::media::DriveLocked(os2::media::LockedCause::OtherHolder);
  EXPECT_EQ(os2::dos::SystemMessageText(ERROR_DRIVE_LOCKED), lockText);
}

}  // namespace

// The real kelvor program run with --script on the fixture disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class KelvorScript : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = Environment("TMPDIR").empty() ? "/tmp" : Environment("TMPDIR");
    folder_ = base + "/kelvor-e2e-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    disk_ = Environment("KELVOR_FIXTURES") + "/disk.img";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs kelvor with the script; returns its standard output, and its exit
  // code in exitCode_.
  std::string Run(const std::string& script, const std::string& extraOptions = "") {
    const std::string scriptPath = folder_ + "/test.script";
    std::ofstream(scriptPath) << script;
    const std::string command = Quoted(Environment("KELVOR_BINARY_DIR") + "/kelvor") + " --script " +
                                Quoted(scriptPath) + " --disk " + Quoted("0=" + disk_ + ",ro") + " --profile " +
                                Quoted(folder_ + "/os2.ini") + " " + extraOptions + " 2>" +
                                Quoted(folder_ + "/stderr.txt");
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string output;
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    const int status = pclose(pipe);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    return output;
  }

  std::vector<unsigned char> DiskSector(unsigned long sector) {
    std::ifstream in(disk_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(sector * 512));
    std::vector<unsigned char> bytes(512);
    in.read(reinterpret_cast<char*>(bytes.data()), 512);
    return bytes;
  }

  std::string folder_;
  std::string disk_;
  int exitCode_ = -1;
};

// The lines of the n-th dump block (0-based) of the output.
std::vector<std::string> DumpBlock(const std::string& output, int n) {
  std::istringstream in(output);
  std::vector<std::string> block;
  std::string line;
  int index = -1;
  while (std::getline(in, line)) {
    if (line == "--- dump") {
      ++index;
      continue;
    }
    if (index == n) block.push_back(line);
    if (index > n) break;
  }
  return block;
}

std::string Field(const std::vector<std::string>& block, const std::string& name) {
  for (const std::string& line : block) {
    if (line.rfind(name + ": ", 0) == 0) return line.substr(name.size() + 2);
    if (line == name + ":") return "";
  }
  return "<missing " + name + ">";
}

// Row r of the dump of a 512-byte sector in printable characters, as it
// should appear: 16 hex pairs, the marker column, 16 characters, the offset,
// then the seven untouched cells.
std::string ExpectedRow(const std::vector<unsigned char>& sector, int r) {
  std::string row;
  char text[8];
  for (int k = 0; k < 16; ++k) {
    std::snprintf(text, sizeof text, "%02X ", sector[16 * r + k]);
    row += text;
  }
  row += ' ';
  for (int k = 0; k < 16; ++k) {
    const unsigned char byte = sector[16 * r + k];
    row += byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.';
  }
  std::snprintf(text, sizeof text, " %03X", 16 * r);
  row += text;
  row += std::string(7, ' ');
  return row;
}

TEST_F(KelvorScript, EditDiskZeroShowsSectorZero) {
  const std::string output = Run("wait 100\ndump\ncmd 4225\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> idle = DumpBlock(output, 0);
  EXPECT_EQ(Field(idle, "title"), "KELVOR - File System Editor");
  EXPECT_EQ(Field(idle, "status"), "Printing-Off");
  EXPECT_EQ(Field(idle, "mode"), "0");

  const std::vector<std::string> disk = DumpBlock(output, 1);
  EXPECT_EQ(Field(disk, "status"), "Sector:0000000000 Disk:0 Sector:01 Head:000 Cylinder:0000 Cursor at 000");
  EXPECT_EQ(Field(disk, "mode"), "10");
  EXPECT_EQ(Field(disk, "beeps"), "");
  const std::vector<unsigned char> sector = DiskSector(0);
  for (int r = 0; r < 32; ++r) {
    char name[16];
    std::snprintf(name, sizeof name, "row %02d", r);
    EXPECT_EQ(Field(disk, name), ExpectedRow(sector, r)) << name;
  }
}

TEST_F(KelvorScript, FirstStartAnnouncesTheMissingOptionsOnce) {
  const std::string output = Run("wait 50\ndump\nquit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> block = DumpBlock(output, 0);
  const std::string shown = Field(block, "boxes");
  EXPECT_EQ(shown.rfind("0 \"", 0), 0u) << shown;
  EXPECT_EQ(shown.find("; 0 \""), std::string::npos) << "one notice only: " << shown;
  std::ifstream profile(folder_ + "/os2.ini");
  const std::string text((std::istreambuf_iterator<char>(profile)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("OPTIONS=000000000001046D000000000000"), std::string::npos) << text;
  // The second start finds its options and says nothing.
  const std::string again = Run("wait 50\ndump\nquit\n");
  EXPECT_EQ(Field(DumpBlock(again, 0), "boxes"), "");
}

TEST_F(KelvorScript, ExitAsksAndNoKeepsTheProgramRunning) {
  const std::string output = Run(
      "answer 4763 press ~No\n"
      "cmd 4200\n"
      "dump\n"
      "cmd 4290\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> asked = DumpBlock(output, 0);
  EXPECT_NE(Field(asked, "boxes").find("4763 \"KELVOR - File System Editor\" \"Do you want to quit now ?\""),
            std::string::npos)
      << Field(asked, "boxes");
  EXPECT_EQ(Field(DumpBlock(output, 1), "mode"), "0") << "still running after No";
}

TEST_F(KelvorScript, ClicksPlaceTheCursorOnABytesCell) {
  const std::string output = Run(
      "wait 100\n"
      "click 3 52\n"  // no block shown yet: only a beep
      "dump\n"
      "cmd 4225\n"
      "click 3 52\n"  // the character column
      "dump\n"
      "click 0 2\n"  // the blank between two bytes
      "dump\n"
      "click 6 70\n"  // beyond the characters
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  EXPECT_EQ(Field(DumpBlock(output, 0), "beeps"), "50/50");
  const std::vector<std::string> character = DumpBlock(output, 1);
  EXPECT_EQ(Field(character, "cursor"), "3 52");
  EXPECT_EQ(Field(character, "status"), "Sector:0000000000 Disk:0 Sector:01 Head:000 Cylinder:0000 Cursor at 051");
  const std::vector<std::string> between = DumpBlock(output, 2);
  EXPECT_EQ(Field(between, "cursor"), "0 3");
  EXPECT_EQ(Field(between, "beeps"), "50/10");
  EXPECT_EQ(Field(between, "status").substr(58), "Cursor at 001");
  const std::vector<std::string> beyond = DumpBlock(output, 3);
  EXPECT_EQ(Field(beyond, "cursor"), "6 64");
  EXPECT_EQ(Field(beyond, "status").substr(58), "Cursor at 111");
}

TEST_F(KelvorScript, AcceleratorsReachTheirCommands) {
  const std::string output = Run(
      "wait 50\n"
      "dump\n"
      "key Ctrl+t\n"
      "dump\n"
      "answer 4763 press ~No\n"
      "key F3\n"
      "dump\n"
      "quit\n");
  EXPECT_EQ(exitCode_, 0);
  EXPECT_EQ(Field(DumpBlock(output, 1), "boxes").rfind("4756 \"Control keys\"", 0), 0u)
      << Field(DumpBlock(output, 1), "boxes");
  EXPECT_NE(Field(DumpBlock(output, 2), "boxes").find("\"Do you want to quit now ?\""), std::string::npos);
}

}  // namespace

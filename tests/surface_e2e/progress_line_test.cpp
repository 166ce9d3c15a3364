// The surface analysis' progress window through the real kelvor with
// --script: the line that stays names the last track read, every failing
// track is listed once and in order, and a stop ends the run after the track
// being read, however fast the tracks are read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_support/script_folder.h"
#include "program_support/script_run.h"

namespace {

using namespace harness;

constexpr unsigned kProgressLine = 4331;
constexpr unsigned kErrorList = 4333;

class SurfaceProgress : public ScriptFolderTest {
 protected:
  SurfaceProgress() : ScriptFolderTest("kelvor-surface-progress") {}
};

// The lines "C=c H=h" of every track from (0, 0) on, `count` of them.
std::string ListedTracks(unsigned count, unsigned heads) {
  std::string line = "4333 list";
  for (unsigned track = 0; track < count; ++track) {
    line += (track == 0 ? " \"C=" : "; \"C=") + std::to_string(track / heads) + " H=" +
            std::to_string(track % heads) + "\"";
  }
  return count == 0 ? line : line + ";";
}

unsigned Occurrences(const std::string& text, const std::string& part) {
  unsigned count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST_F(SurfaceProgress, TheLineThatStaysNamesTheLastTrackRead) {
  // 4 cylinders of 16 heads and 63 sectors, but the medium ends 10 sectors
  // short: its last track (cylinder 3, head 15) is partial, and read.
  const std::string image = BlankImage(4 * 16 * 63 - 10);
  struct Case {
    const char* what;
    const char* range;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"the whole disk", "", "4331 static \"Disk 0, Track = 3, Head = 15 \""},
      {"cylinders 1 to 2", "field 0 1 field 1 2 ", "4331 static \"Disk 0, Track = 2, Head = 15 \""},
      {"cylinder 0 alone", "field 0 0 field 1 0 ", "4331 static \"Disk 0, Track = 0, Head = 15 \""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string output = Run(std::string("answer 4319 ") + test.range +
                                       "press 1\n"
                                       "cmd 4315\n"
                                       "wait 1500\n"
                                       "in 4330 show press 1\n"
                                       "quit\n",
                                   "--disk " + Quoted("0=" + image + ",chs=4/16/63"));
    EXPECT_EQ(exitCode_, 0);
    const std::vector<std::string> dialog = DialogBlock(output, 0);
    ASSERT_FALSE(dialog.empty()) << output;
    EXPECT_EQ(ControlLine(dialog, kProgressLine), test.line);
    EXPECT_EQ(ControlLine(dialog, kErrorList), "4333 list");
  }
}

TEST_F(SurfaceProgress, EveryFailingTrackIsListedOnceInOrder) {
  // Every sector is bad: each of the 64 tracks, the partial last one too,
  // fails and is listed.
  const std::string image = BlankImage(4 * 16 * 63 - 10);
  const std::string output = Run(
      "answer 4319 press 1\n"
      "cmd 4315\n"
      "wait 2500\n"
      "in 4330 show press 1\n"
      "dump\n"
      "quit\n",
      "--disk " + Quoted("0=" + image + ",chs=4/16/63,bad=0-4021"));
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  ASSERT_FALSE(dialog.empty()) << output;
  EXPECT_EQ(ControlLine(dialog, kErrorList), ListedTracks(64, 16));
  EXPECT_EQ(ControlLine(dialog, kProgressLine), "4331 static \"Disk 0, Track = 3, Head = 15 \"");
  EXPECT_EQ(Occurrences(Field(DumpBlock(output, 0), "beeps"), "100/100"), 64u);
}

TEST_F(SurfaceProgress, AStopEndsTheRunAfterTheTrackBeingRead) {
  // 16 cylinders of 4095 heads and 16 sectors, every track bad: the run
  // would list 65520 tracks. It is stopped early; each failing track beeps,
  // so the beeps count the tracks read.
  const std::string image = BlankImage(16ul * 4095 * 16);
  const std::string output = Run(
      "answer 4319 press 1\n"
      "cmd 4315\n"
      "wait 100\n"
      "in 4330 show press 1\n"
      "wait 300\n"
      "dump\n"
      "wait 300\n"
      "dump\n"
      "quit\n",
      "--disk " + Quoted("0=" + image + ",chs=16/4095/16,bad=0-1048319"));
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  ASSERT_FALSE(dialog.empty()) << output;
  const std::string listed = ControlLine(dialog, kErrorList);
  const unsigned shown = Occurrences(listed, "\"C=");
  ASSERT_GT(shown, 0u) << "no track was read before the stop";
  // What was listed when the window was stopped: every track from the first, in order.
  EXPECT_EQ(listed, ListedTracks(shown, 4095));
  // Meanwhile the line has followed the worker: it names a track of cylinder 0.
  EXPECT_EQ(ControlLine(dialog, kProgressLine).rfind("4331 static \"Disk 0, Track = 0, Head = ", 0), 0u)
      << ControlLine(dialog, kProgressLine);
  // Every listed track was read. The worker reads on until the press reaches
  // the window (its error lines are served meanwhile), so more may have been
  // read by the first dump; once stopped, no further track is read.
  const unsigned read = Occurrences(Field(DumpBlock(output, 0), "beeps"), "100/100");
  EXPECT_GE(read, shown);
  EXPECT_EQ(Field(DumpBlock(output, 1), "beeps"), "") << "tracks were read after the stop";
}

}  // namespace

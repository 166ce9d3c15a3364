// The surface analysis run through the real kelvor with --script: the range
// dialog, the worker's error list and progress line (the line that stays
// names the last track read; every failing track is listed once, in order),
// the refusal of a second analysis, and stopping from the progress window
// (after the track being read, however fast the tracks are read).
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

class SurfaceAnalysis : public ScriptFolderTest {
 protected:
  SurfaceAnalysis() : ScriptFolderTest("kelvor-surface") {}
};

// The number of times `part` occurs in `text`.
unsigned Occurrences(const std::string& text, const std::string& part) {
  unsigned count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The lines "C=c H=h" of every track from (0, 0) on, `count` of them.
std::string ListedTracks(unsigned count, unsigned heads) {
  std::string line = "4333 list";
  for (unsigned track = 0; track < count; ++track) {
    line += (track == 0 ? " \"C=" : "; \"C=") + std::to_string(track / heads) + " H=" +
            std::to_string(track % heads) + "\"";
  }
  return count == 0 ? line : line + ";";
}

// An analysis run to its end: the tracks listed, the line that stays (the
// last track read), one beep for each failing track, and after OK the
// disk's geometry in the main window.
TEST_F(SurfaceAnalysis, ARunToTheEndListsTheFailingTracksAndNamesTheLastTrackRead) {
  struct Case {
    const char* what;
    unsigned long sectors;  // a blank disk image of this size; 0: the 1.44 MB diskette as drive A
    const char* options;    // after the medium's path
    const char* range;      // the range dialog's steps before its OK
    const char* list;
    const char* line;
    const char* cylinders;  // "Number of cylinders" after OK (disk only)
  };
  const std::string sixtyFourTracks = ListedTracks(64, 16);
  // 4 cylinders of 16 heads and 63 sectors: 64 tracks of 1008 sectors a
  // cylinder. Sectors 100-117 lie on track 1 of cylinder 0, 2000 on cylinder
  // 1 head 15, 4031 on the last track. A medium 10 sectors short of the
  // geometry has a partial last track (cylinder 3, head 15), which is read.
  const Case cases[] = {
      {"bad sectors on three tracks", 4 * 16 * 63, ",chs=4/16/63,bad=100-117,2000,4031", "",
       "4333 list \"C=0 H=1\"; \"C=1 H=15\"; \"C=3 H=15\";", "4331 static \"Disk 0, Track = 3, Head = 15 \"", "4"},
      {"every track bad, the last one partial", 4 * 16 * 63 - 10, ",chs=4/16/63,bad=0-4021", "",
       sixtyFourTracks.c_str(), "4331 static \"Disk 0, Track = 3, Head = 15 \"", "4"},
      {"the whole disk, no bad sector", 4 * 16 * 63 - 10, ",chs=4/16/63", "", "4333 list",
       "4331 static \"Disk 0, Track = 3, Head = 15 \"", "4"},
      {"cylinders 1 to 2", 4 * 16 * 63 - 10, ",chs=4/16/63", "field 0 1 field 1 2 ", "4333 list",
       "4331 static \"Disk 0, Track = 2, Head = 15 \"", "4"},
      {"cylinder 0 alone", 4 * 16 * 63 - 10, ",chs=4/16/63", "field 0 0 field 1 0 ", "4333 list",
       "4331 static \"Disk 0, Track = 0, Head = 15 \"", "4"},
      {"a first cylinder above the last reads nothing", 8 * 16 * 63, ",chs=8/16/63,bad=0-8063",
       "field 0 5 field 1 3 ", "4333 list", "4331 static \"\"", "8"},
      // 18 sectors a track, 2 heads: sector 40 is on cylinder 1, head 0.
      {"diskette tracks are read by their drive", 0, ",bad=40", "", "4333 list \"C=1 H=0\";",
       "4331 static \"Disk A, Track = 79, Head = 1 \"", nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::string media;
    if (test.sectors == 0) {
      const std::string copy = folder_ + "/floppy.img";
      std::filesystem::remove(copy);
      std::filesystem::copy_file(Environment("KELVOR_FIXTURES") + "/floppy-1440.img", copy);
      media = "--drive " + Quoted("A=" + copy + test.options);
    } else {
      media = "--disk " + Quoted("0=" + BlankImage(test.sectors) + test.options);
    }
    const std::string output = Run(std::string("answer 4319 ") + test.range + "press 1\n" +
                                       (test.sectors == 0 ? "cmd 4328\n" : "cmd 4315\n") +
                                       "wait for dialog 4330 within 30000\n"
                                       "wait for idle within 300000\n"
                                       "in 4330 show press 1\n"
                                       "wait for idle within 30000\n"
                                       "dump\n"
                                       "quit\n",
                                   media);
    EXPECT_EQ(exitCode_, 0) << RunErrors(folder_);
    const std::vector<std::string> dialog = DialogBlock(output, 0);
    ASSERT_FALSE(dialog.empty()) << output;
    EXPECT_EQ(dialog[0], "--- dialog 4330 \"KELVOR surface analysis\"");
    EXPECT_EQ(ControlLine(dialog, kErrorList), test.list);
    EXPECT_EQ(ControlLine(dialog, kProgressLine), test.line);
    const std::vector<std::string> block = DumpBlock(output, 0);
    EXPECT_EQ(Occurrences(Field(block, "beeps"), "100/100"), Occurrences(test.list, "\"C="))
        << Field(block, "beeps").substr(0, 200);
    if (test.cylinders != nullptr) {
      EXPECT_EQ(Field(block, "mode"), "0");
      EXPECT_EQ(Field(block, "row 03").rfind(std::string("Number of cylinders       : ") + test.cylinders, 0), 0u)
          << Field(block, "row 03");
    }
  }
}

TEST_F(SurfaceAnalysis, ACylinderBeyondTheDiskIsRefusedAndTheDialogStays) {
  const std::string image = BlankImage(4 * 16 * 63);
  const std::string output = Run(
      "answer 4319 field 1 4 press 1 show press 2\n"
      "cmd 4315\n"
      "wait for idle within 30000\n"
      "dump\n"
      "cmd 4315\n"
      "dump\n"
      "quit\n",
      "--disk " + Quoted("0=" + image + ",chs=4/16/63"));
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  ASSERT_FALSE(dialog.empty()) << output;
  EXPECT_EQ(dialog[0], "--- dialog 4319 \"KELVOR surface analysis\"");
  EXPECT_EQ(ControlLine(dialog, 4325), "4325 static \"Maximum = 3\"");
  const std::vector<std::string> first = DumpBlock(output, 0);
  // The range message, then Cancel: back to Idle, no worker, no progress window.
  EXPECT_NE(Field(first, "boxes").find("4753 "), std::string::npos) << Field(first, "boxes");
  EXPECT_EQ(Field(first, "boxes").find("4330 "), std::string::npos) << Field(first, "boxes");
  EXPECT_EQ(Field(first, "mode"), "0");
  // The flag was cleared: a new analysis opens its range dialog again.
  EXPECT_NE(Field(DumpBlock(output, 1), "boxes").find("4319 "), std::string::npos);
}

// 16 cylinders of 4095 heads and 16 sectors, every sector bad: each track
// fails, and its line waits for the window thread, so that the run lasts
// while the script goes on.
std::string EveryTrackBad(const std::string& image) {
  return "--disk " + Quoted("0=" + image + ",chs=16/4095/16,bad=0-1048319");
}

TEST_F(SurfaceAnalysis, ASecondAnalysisIsRefusedWithABeepWhileOneRuns) {
  const std::string image = BlankImage(16ul * 4095 * 16);
  const std::string output = Run(
      "answer 4319 press 1\n"
      "cmd 4315\n"
      "wait for dialog 4330 within 30000\n"
      "cmd 4315\n"
      "cmd 4328\n"
      "dump\n"
      "in 4330 press 1\n"
      "wait for idle within 60000\n"
      "quit\n",
      EveryTrackBad(image));
  const std::vector<std::string> block = DumpBlock(output, 0);
  // Among the beeps of the failing tracks, the two short ones of the refusals.
  EXPECT_EQ(Occurrences(Field(block, "beeps"), "100/30"), 2u) << Field(block, "beeps").substr(0, 200);
  const std::string boxes = Field(block, "boxes");
  // One range dialog and one progress window: the refused commands opened none.
  EXPECT_EQ(boxes.find("4319 "), boxes.rfind("4319 ")) << boxes;
  EXPECT_NE(boxes.find("4330 "), std::string::npos) << boxes;
}

TEST_F(SurfaceAnalysis, ClosingTheProgressWindowStopsAfterTheCurrentTrack) {
  const std::string image = BlankImage(16ul * 4095 * 16);
  const std::string output = Run(
      "answer 4319 press 1\n"
      "cmd 4315\n"
      "wait for beeps 2 within 30000\n"
      "in 4330 press 1\n"
      "wait for idle within 60000\n"
      "dump\n"
      "wait for idle within 30000\n"
      "dump\n"
      "cmd 4315\n"
      "dump\n"
      "quit\n",
      EveryTrackBad(image));
  const std::vector<std::string> stopped = DumpBlock(output, 0);
  EXPECT_NE(Field(stopped, "beeps"), "") << "no track was read before the stop";
  EXPECT_NE(Field(stopped, "boxes").find("4330 "), std::string::npos);
  // Once stopped, the worker ends (the program became idle) and no further track is read.
  EXPECT_EQ(exitCode_, 0) << RunErrors(folder_);
  EXPECT_EQ(Field(DumpBlock(output, 1), "beeps"), "") << "a track past the stop was read";
  // The stop cleared the running flag: another analysis may start.
  const std::vector<std::string> next = DumpBlock(output, 2);
  EXPECT_EQ(Field(next, "beeps"), "");
  EXPECT_NE(Field(next, "boxes").find("4319 "), std::string::npos);
}

TEST_F(SurfaceAnalysis, AStopEndsTheRunAfterTheTrackBeingRead) {
  // 16 cylinders of 4095 heads and 16 sectors, every track bad: the run
  // would list 65520 tracks. It is stopped early; each failing track beeps,
  // so the beeps count the tracks read.
  const std::string image = BlankImage(16ul * 4095 * 16);
  const std::string output = Run(
      "answer 4319 press 1\n"
      "cmd 4315\n"
      "wait for beeps 2 within 30000\n"
      "wait for text 4330 4331 \"Disk 0, Track = *\" within 30000\n"
      "in 4330 show press 1\n"
      "wait for idle within 60000\n"
      "dump\n"
      "wait for idle within 30000\n"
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

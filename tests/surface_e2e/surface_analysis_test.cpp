// The surface analysis run through the real kelvor with --script: the range
// dialog, the worker's error list and progress line, the refusal of a second
// analysis, and stopping from the progress window.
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

// 4 cylinders of 16 heads and 63 sectors: 64 tracks of 1008 sectors a cylinder.
TEST_F(SurfaceAnalysis, ListsExactlyTheTracksWithBadSectors) {
  const std::string image = BlankImage(4 * 16 * 63);
  const std::string output = Run(
      "answer 4319 press 1\n"
      "cmd 4315\n"
      "wait 2500\n"
      "in 4330 show press 1\n"
      "wait 100\n"
      "dump\n"
      "quit\n",
      "--disk " + Quoted("0=" + image + ",chs=4/16/63,bad=100-117,2000,4031"));
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  ASSERT_FALSE(dialog.empty()) << output;
  EXPECT_EQ(dialog[0], "--- dialog 4330 \"KELVOR surface analysis\"");
  // Sectors 100-117 lie on track 1 of cylinder 0, 2000 on cylinder 1 head 15,
  // 4031 on the last track.
  EXPECT_EQ(ControlLine(dialog, kErrorList), "4333 list \"C=0 H=1\"; \"C=1 H=15\"; \"C=3 H=15\";");
  EXPECT_EQ(ControlLine(dialog, kProgressLine), "4331 static \"Disk 0, Track = 3, Head = 15 \"");
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "beeps"), "100/100 100/100 100/100");
  // After OK the main window shows the disk's geometry.
  EXPECT_EQ(Field(block, "mode"), "0");
  EXPECT_EQ(Field(block, "row 03").rfind("Number of cylinders       : 4", 0), 0u) << Field(block, "row 03");
}

TEST_F(SurfaceAnalysis, DisketteTracksAreReadByTheirDrive) {
  const std::string copy = folder_ + "/floppy.img";
  std::filesystem::copy_file(Environment("KELVOR_FIXTURES") + "/floppy-1440.img", copy);
  const std::string output = Run(
      "answer 4319 press 1\n"
      "cmd 4328\n"
      "wait 2500\n"
      "in 4330 show press 1\n"
      "quit\n",
      "--drive " + Quoted("A=" + copy + ",bad=40"));
  EXPECT_EQ(exitCode_, 0);
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  ASSERT_FALSE(dialog.empty()) << output;
  // 18 sectors a track, 2 heads: sector 40 is on cylinder 1, head 0.
  EXPECT_EQ(ControlLine(dialog, kErrorList), "4333 list \"C=1 H=0\";");
  EXPECT_EQ(ControlLine(dialog, kProgressLine), "4331 static \"Disk A, Track = 79, Head = 1 \"");
}

TEST_F(SurfaceAnalysis, AFirstCylinderAboveTheLastReadsNothing) {
  const std::string image = BlankImage(8 * 16 * 63);
  const std::string output = Run(
      "answer 4319 field 0 5 field 1 3 press 1\n"
      "cmd 4315\n"
      "wait 300\n"
      "in 4330 show press 1\n"
      "dump\n"
      "quit\n",
      "--disk " + Quoted("0=" + image + ",chs=8/16/63,bad=0-8063"));
  const std::vector<std::string> dialog = DialogBlock(output, 0);
  ASSERT_FALSE(dialog.empty()) << output;
  EXPECT_EQ(ControlLine(dialog, kErrorList), "4333 list");
  EXPECT_EQ(ControlLine(dialog, kProgressLine), "4331 static \"\"");
  EXPECT_EQ(Field(DumpBlock(output, 0), "beeps"), "");
}

TEST_F(SurfaceAnalysis, ACylinderBeyondTheDiskIsRefusedAndTheDialogStays) {
  const std::string image = BlankImage(4 * 16 * 63);
  const std::string output = Run(
      "answer 4319 field 1 4 press 1 show press 2\n"
      "cmd 4315\n"
      "wait 100\n"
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

// The number of times `part` occurs in `text`.
unsigned Occurrences(const std::string& text, const std::string& part) {
  unsigned count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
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
      "wait 50\n"
      "cmd 4315\n"
      "cmd 4328\n"
      "dump\n"
      "in 4330 press 1\n"
      "wait 300\n"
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
      "wait 50\n"
      "in 4330 press 1\n"
      "wait 300\n"
      "dump\n"
      "wait 300\n"
      "dump\n"
      "cmd 4315\n"
      "dump\n"
      "quit\n",
      EveryTrackBad(image));
  const std::vector<std::string> stopped = DumpBlock(output, 0);
  EXPECT_NE(Field(stopped, "beeps"), "") << "no track was read before the stop";
  EXPECT_NE(Field(stopped, "boxes").find("4330 "), std::string::npos);
  // Once stopped, no further track is read.
  EXPECT_EQ(Field(DumpBlock(output, 1), "beeps"), "") << "a track past the stop was read";
  // The stop cleared the running flag: another analysis may start.
  const std::vector<std::string> next = DumpBlock(output, 2);
  EXPECT_EQ(Field(next, "beeps"), "");
  EXPECT_NE(Field(next, "boxes").find("4319 "), std::string::npos);
}

}  // namespace

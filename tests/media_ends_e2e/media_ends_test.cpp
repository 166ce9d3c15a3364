// The ends of media and the places of their sectors, through the real kelvor
// with --script: a disk whose last cylinder is partial (its totals, the
// value dialogs' ranges, paging and the surface analysis), volumes whose
// cylinders go beyond 16 bits and volumes of sectors larger than the
// buffers. What a write changed is judged by cmp against an image changed
// independently with printf and dd.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "program_support/script_folder.h"
#include "program_support/script_run.h"

namespace {

using namespace harness;

constexpr unsigned long kSectors = 98304;  // 48 MiB: 97.5 cylinders of 16 x 63, 6.1 of 255 x 63
constexpr unsigned kRangeText = 4755;      // the range message's text
constexpr unsigned kErrorList = 4333;
constexpr unsigned kProgressLine = 4331;

class MediaEnds : public ScriptFolderTest {
 protected:
  MediaEnds() : ScriptFolderTest("kelvor-media-ends") {}

  std::string Shell(const std::string& command) {
    int status = 0;
    const std::string output = Capture("( " + command + " ) 2>&1", status);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    return output;
  }

  // A sparse image of `sectors` sectors; with `partitioned`, one partition
  // from 2048 to the end as sfdisk lays it out (it writes the CHS of 255
  // heads and 63 sectors).
  std::string Image(const std::string& name, unsigned long sectors, bool partitioned) {
    const std::string path = folder_ + "/" + name;
    Shell("truncate -s " + std::to_string(sectors * 512) + " " + Quoted(path));
    if (partitioned) {
      Shell("printf 'label: dos\\nstart=2048, type=6\\n' | sfdisk -q --no-reread --no-tell-kernel " + Quoted(path));
    }
    return path;
  }

  // Writes TEXT at byte OFFSET of the image, as printf and dd do.
  void Put(const std::string& image, unsigned long long offset, const std::string& text) {
    Shell("printf '%s' " + Quoted(text) + " | dd of=" + Quoted(image) + " bs=1 seek=" + std::to_string(offset) +
          " conv=notrunc status=none");
  }

  // A sparse copy, to be changed independently into the expected image.
  std::string Copy(const std::string& image, const std::string& name) {
    const std::string path = folder_ + "/" + name;
    Shell("cp --sparse=always " + Quoted(image) + " " + Quoted(path));
    return path;
  }

  // cmp's answer: "" when the images are the same.
  std::string Differences(const std::string& expected, const std::string& actual) {
    int status = 0;
    const std::string output = Capture("cmp -l " + Quoted(expected) + " " + Quoted(actual) + " 2>&1 | head -5", status);
    return output;
  }
};

// The range a value dialog states when it refuses a value.
std::string StatedRange(const std::string& output, int n) {
  const std::string line = ControlLine(DialogBlock(output, n), kRangeText);
  const std::size_t at = line.find("from ");
  return at == std::string::npos ? line : line.substr(at, line.size() - at - 1);
}

TEST_F(MediaEnds, DiskFormatCountsTheRealSectorsAndAPartitionedImageKeepsItsTableGeometry) {
  struct Case {
    const char* name;
    bool partitioned;
    const char* cylinders;
    const char* heads;
  };
  const Case cases[] = {
      {"sfdisk.img", true, "7", "255"},  // 6 cylinders of 255 x 63 and a partial one
      {"blank.img", false, "98", "16"},  // 97 cylinders of 16 x 63 and a partial one
  };
  for (const Case& item : cases) {
    const std::string image = Image(item.name, kSectors, item.partitioned);
    const std::string output = Run("wait 100\ncmd 4220\ndump\nquit\n", "--disk " + Quoted("0=" + image + ",ro"));
    const std::vector<std::string> block = DumpBlock(output, 0);
    EXPECT_EQ(Field(block, "row 03").rfind(std::string("Number of cylinders       : ") + item.cylinders + " ", 0), 0u)
        << item.name << ": " << Field(block, "row 03");
    EXPECT_EQ(Field(block, "row 04").rfind(std::string("Number of heads           : ") + item.heads + " ", 0), 0u)
        << item.name << ": " << Field(block, "row 04");
    EXPECT_EQ(Field(block, "row 05").rfind("Sectors per track         : 63 ", 0), 0u) << item.name;
    EXPECT_EQ(Field(block, "row 06").rfind("Total number of sectors   : 98304 ", 0), 0u)
        << item.name << ": " << Field(block, "row 06");
  }
}

TEST_F(MediaEnds, TheValueDialogsAndPagingEndAtTheLastSector) {
  const std::string image = Image("disk.img", kSectors, true);
  Put(image, (kSectors - 1) * 512, "LAST");
  const std::string output = Run(
      "wait 100\n"
      "cmd 4225\n"
      "answer 4727 field 0 98304 press 1 press 2\n"
      "answer 4753 show press 1\n"
      "cmd 4286\n"
      "answer 4727 field 0 98303 press 1\n"
      "cmd 4286\n"
      "dump\n"
      "answer 4727 field 0 31 press 1 press 2\n"
      "answer 4753 show press 1\n"
      "cmd 4293\n"
      "answer 4727 field 0 7 press 1 press 2\n"
      "answer 4753 show press 1\n"
      "cmd 4292\n"
      "key PageDown\n"
      "dump\n"
      "quit\n",
      "--disk " + Quoted("0=" + image + ",ro"));
  EXPECT_EQ(exitCode_, 0);
  EXPECT_EQ(StatedRange(output, 0), "from 0 to 98303") << "the absolute sector";
  // The last cylinder (6) holds heads 0-30, the last of them 24 sectors.
  EXPECT_EQ(StatedRange(output, 1), "from 0 to 30") << "the head on the last cylinder";
  EXPECT_EQ(StatedRange(output, 2), "from 0 to 6") << "the cylinder";
  const std::vector<std::string> last = DumpBlock(output, 0);
  EXPECT_EQ(Field(last, "status").rfind("Sector:0000098303 Disk:0 Sector:24 Head:030 Cylinder:0006", 0), 0u)
      << Field(last, "status");
  EXPECT_EQ(Field(last, "row 00").substr(0, 12), "4C 41 53 54 ") << "the sector itself is shown";
  // Page Down at the last sector beeps and stays.
  const std::vector<std::string> paged = DumpBlock(output, 1);
  EXPECT_EQ(Field(paged, "beeps"), "300/100");
  EXPECT_EQ(Field(paged, "status"), Field(last, "status"));
  EXPECT_EQ(Field(paged, "boxes").find("Error"), std::string::npos) << "no read past the end";
}

// A sector that cannot be read shows the packet and the error, and no row of
// the sector shown before it.
TEST_F(MediaEnds, AFailedReadLeavesNoRowOfThePreviousSector) {
  const std::string image = Image("disk.img", kSectors, true);
  const std::string output = Run(
      "wait 100\n"
      "cmd 4225\n"
      "answer 4727 field 0 98302 press 1\n"
      "cmd 4286\n"
      "dump\n"
      "key PageDown\n"
      "dump\n"
      "quit\n",
      "--disk " + Quoted("0=" + image + ",ro,bad=98303"));
  const std::vector<std::string> before = DumpBlock(output, 0);
  ASSERT_EQ(Field(before, "row 10").substr(0, 3), "00 ") << "the sector is shown";
  const std::vector<std::string> failed = DumpBlock(output, 1);
  EXPECT_EQ(Field(failed, "status").rfind("Sector:0000098303 ", 0), 0u) << Field(failed, "status");
  EXPECT_NE(Field(failed, "boxes").find("KELVOR0665"), std::string::npos) << Field(failed, "boxes");
  EXPECT_EQ(Field(failed, "row 10"), std::string(76, ' '));
  EXPECT_EQ(Field(failed, "row 31"), std::string(76, ' '));
}

TEST_F(MediaEnds, TheSurfaceAnalysisReadsThePartialTrackAndListsNothingPastTheEnd) {
  struct Case {
    const char* name;
    bool partitioned;
    const char* bad;
    const char* list;
    const char* progress;  // the last track read
  };
  const Case cases[] = {
      {"sfdisk.img", true, "", "4333 list", "Disk 0, Track = 6, Head = 30 "},
      {"blank.img", false, "", "4333 list", "Disk 0, Track = 97, Head = 8 "},
      // The partial track's last sector is read: a bad one there is listed.
      {"bad-end.img", false, ",bad=98303", "4333 list \"C=97 H=8\";", "Disk 0, Track = 97, Head = 8 "},
  };
  for (const Case& item : cases) {
    const std::string image = Image(item.name, kSectors, item.partitioned);
    const std::string output = Run(
        "wait 100\n"
        "answer 4319 press 1\n"
        "cmd 4315\n"
        "wait 4000\n"
        "in 4330 show press 1\n"
        "quit\n",
        "--disk " + Quoted("0=" + image + ",ro" + item.bad));
    const std::vector<std::string> dialog = DialogBlock(output, 0);
    ASSERT_FALSE(dialog.empty()) << item.name << "\n" << output;
    EXPECT_EQ(ControlLine(dialog, kErrorList), item.list) << item.name;
    EXPECT_EQ(ControlLine(dialog, kProgressLine), std::string("4331 static \"") + item.progress + "\"") << item.name;
  }
}

TEST_F(MediaEnds, TheLastSectorOfAPartialCylinderIsWrittenInPlace) {
  const std::string image = Image("disk.img", kSectors, true);
  Put(image, (kSectors - 1) * 512, "LAST");
  const std::string expected = Copy(image, "expected.img");
  Put(expected, (kSectors - 1) * 512, "A");
  const std::string output = Run(
      "wait 100\n"
      "cmd 4225\n"
      "answer 4727 field 0 98303 press 1\n"
      "cmd 4286\n"
      "click 0 0\n"
      "type 41\n"
      "answer 4763 press Yes\nanswer 4763 press Yes\n"
      "cmd 4409\n"
      "dump\n"
      "quit\n",
      "--disk " + Quoted("0=" + image));
  EXPECT_EQ(exitCode_, 0);
  EXPECT_EQ(Differences(expected, image), "");
  EXPECT_EQ(Field(DumpBlock(output, 0), "boxes").find("Error"), std::string::npos);
}

// mkfs.fat -g 1/1: one head and one sector a track, so a volume sector's
// cylinder is its disk-absolute number. Relative sector 70000 lies on
// cylinder 70000 (72048 behind 2048 hidden sectors), beyond the 16 bits of a
// track packet: it is read and written at its own place, by position, and
// nowhere else (not at 70000 - 65536). Cylinder 65535, the last a packet
// names, is reached through the packet.
TEST_F(MediaEnds, AVolumeSectorIsReadAndWrittenAtItsOwnPlaceOnEitherSideOfSixteenBitCylinders) {
  struct Case {
    const char* name;
    unsigned long first;     // the volume's first sector on its medium
    unsigned long relative;  // the sector moved, counted from the volume's start
  };
  const Case cases[] = {
      {"alone-70000", 0, 70000},
      {"partition-70000", 2048, 70000},
      {"alone-65535", 0, 65535},
      {"partition-63487", 2048, 63487},
  };
  for (const Case& item : cases) {
    const std::string image = folder_ + "/" + item.name + ".img";
    std::string media;
    if (item.first == 0) {
      Shell("mkfs.fat -F 16 -g 1/1 -C " + Quoted(image) + " 40960 >/dev/null");
      media = "--drive " + Quoted("C=" + image);
    } else {
      Shell("truncate -s " + std::to_string((item.first + 81920) * 512) + " " + Quoted(image));
      Shell("printf 'label: dos\\nstart=2048, size=81920, type=6\\n' | sfdisk -q --no-reread --no-tell-kernel " +
            Quoted(image));
      Shell("mkfs.fat -F 16 -g 1/1 --offset 2048 -h 2048 " + Quoted(image) + " 40960 >/dev/null");
      media = "--disk " + Quoted("0=" + image);
    }
    const unsigned long long absolute = item.first + item.relative;
    Put(image, absolute * 512, "SEVENTY");
    if (absolute >= 65536) Put(image, (absolute - 65536) * 512, "WRAPPED");
    const std::string expected = Copy(image, std::string(item.name) + "-expected.img");
    Put(expected, absolute * 512, "A");
    const std::string output = Run(
        "wait 100\n"
        "cmd 4262\n"
        "answer 4727 field 0 " + std::to_string(item.relative) + " press 1\n"
        "cmd 4418\n"
        "dump\n"
        "click 0 0\n"
        "type 41\n"
        "answer 4763 press Yes\nanswer 4763 press Yes\n"
        "cmd 4409\n"
        "dump\n"
        "quit\n",
        media);
    EXPECT_EQ(exitCode_, 0) << item.name;
    const std::vector<std::string> read = DumpBlock(output, 0);
    char status[32];
    std::snprintf(status, sizeof status, "Sector:%010lu Disk:C", item.relative);
    EXPECT_EQ(Field(read, "status").rfind(status, 0), 0u) << item.name << ": " << Field(read, "status");
    EXPECT_EQ(Field(read, "row 00").substr(0, 21), "53 45 56 45 4E 54 59 ") << item.name << ": the sector itself";
    EXPECT_EQ(Differences(expected, image), "") << item.name;
    EXPECT_EQ(Field(DumpBlock(output, 1), "boxes").find("Error"), std::string::npos) << item.name;
  }
}

// Sectors of 2048 or 4096 bytes do not fit the 1025-byte buffers: the volume
// is told of once, by its sector size; its sectors are shown by their first
// bytes at their own offsets; the FAT commands are off and nothing is
// written, neither by the write-back nor anywhere inside the boot sector.
TEST_F(MediaEnds, AVolumeOfSectorsLargerThanTheBuffersIsNeitherFatWorkNorWritten) {
  for (unsigned size : {2048u, 4096u}) {
    const std::string image = folder_ + "/large-" + std::to_string(size) + ".img";
    Shell("mkfs.fat -S " + std::to_string(size) + " -C " + Quoted(image) + " 8192 >/dev/null");
    Put(image, size, "SECOND");  // volume sector 1, the first FAT
    const std::string original = Copy(image, "original-" + std::to_string(size) + ".img");
    const std::string output = Run(
        "wait 100\n"
        "cmd 4262\n"
        "dump\n"
        "cmd 4417\n"
        "cmd 4750\n"
        "answer 4727 field 0 1 press 1\n"
        "cmd 4418\n"
        "dump\n"
        "click 0 0\n"
        "type 41\n"
        "answer 4763 press Yes\nanswer 4763 press Yes\n"
        "cmd 4409\n"
        "dump\n"
        "cmd 4232\n"
        "dump\n"
        "quit\n",
        "--drive " + Quoted("C=" + image));
    EXPECT_EQ(exitCode_, 0) << size;
    const std::string named = "has sectors of " + std::to_string(size) + " bytes";
    const std::vector<std::string> opened = DumpBlock(output, 0);
    EXPECT_NE(Field(opened, "boxes").find("4753 \"KELVOR\\nSector size\""), std::string::npos) << Field(opened, "boxes");
    EXPECT_NE(Field(opened, "boxes").find(named), std::string::npos) << Field(opened, "boxes");
    // Root and the assistant are off: two beeps, no move.
    const std::vector<std::string> second = DumpBlock(output, 1);
    EXPECT_EQ(Field(second, "beeps"), "300/100 300/100") << size;
    EXPECT_EQ(Field(second, "status").rfind("Sector:0000000001 Disk:C", 0), 0u) << Field(second, "status");
    EXPECT_EQ(Field(second, "row 00"), ExpectedDumpRow(ImageSector(image, size / 512), 0)) << size;
    // The write-back is refused, naming the size again, and the image is as it was.
    const std::vector<std::string> written = DumpBlock(output, 2);
    EXPECT_NE(Field(written, "boxes").find(named), std::string::npos) << Field(written, "boxes");
    EXPECT_EQ(Field(written, "boxes").find("4763 "), std::string::npos) << "no question is asked";
    // The map is FAT work too: refused with the same words.
    EXPECT_NE(Field(DumpBlock(output, 3), "boxes").find(named), std::string::npos) << Field(DumpBlock(output, 3), "boxes");
    EXPECT_EQ(Differences(original, image), "") << size;
  }
}

TEST_F(MediaEnds, AfterReCheckingTheDrivesTheStatusLineNamesTheVolumesFirstSector) {
  const std::string disk = Environment("KELVOR_FIXTURES") + "/disk.img";
  const std::string output = Run(
      "wait 100\n"
      "cmd 4262\n"
      "key PageDown\n"
      "answer 4890 press 1\n"
      "cmd 4827\n"
      "dump\n"
      "quit\n",
      "--disk " + Quoted("0=" + disk + ",ro"));
  const std::vector<std::string> block = DumpBlock(output, 0);
  EXPECT_EQ(Field(block, "mode"), "20");
  EXPECT_EQ(Field(block, "status").rfind("Sector:0000000000 Disk:C", 0), 0u) << Field(block, "status");
}

}  // namespace

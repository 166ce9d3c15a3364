// Logical drives in the real main window: the drive survey and its scopes,
// opening a volume and the clamping of volumeSector, the positioned
// fallbacks on a partition with hidden sectors, the FAT copy, the
// disk-change rule, FAT32 and damaged parameter blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fat/fat_copy.h"
#include "fat/logical_drive.h"
#include "core/text_window.h"
#include "disk/track_layout.h"
#include "fat/write_back.h"
#include "editing/editing_harness.h"
#include "core/fat_volume.h"
#include "fat/volume_navigation.h"
#include "program_support/fixture_media.h"
#include "core/navigation_buttons.h"

namespace {

using namespace editing;

constexpr ULONG kDriveCFirst = 2048;
constexpr ULONG kDriveCSectors = 40950;  // what mkfs.fat made of the 40960 (fsstat: 0 - 40949)

std::string Row(USHORT row) {
  char cells[76] = {};
  USHORT length = sizeof cells;
  VioReadCharStr(cells, &length, row, 0, editor.presentationSpace);
  std::string text(cells, length);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Formatted(const char* format, const char* argument) {
  char text[128];
  std::snprintf(text, sizeof text, format, argument);
  return text;
}
std::string Formatted(const char* format, char argument) {
  char text[128];
  std::snprintf(text, sizeof text, format, argument);
  return text;
}

USHORT EditVolumeItem(char letter) { return static_cast<USHORT>(IDM_EDIT_VOLUME_A + (letter - 'A')); }
USHORT MapItem(char letter) { return static_cast<USHORT>(IDM_MAP_DRIVE_A + (letter - 'A')); }

class LogicalDrive : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    disk_ = folder_ + "/fixture-disk.img";
    std::filesystem::copy_file(harness::FixturePath("disk.img"), disk_);
  }

  // The program with the fixture disk as disk 0, and further statements.
  void StartWith(const std::vector<std::string>& more = {}) {
    std::vector<std::string> media = {"disk 0=" + disk_};
    media.insert(media.end(), more.begin(), more.end());
    Start("", media);
  }

  std::vector<unsigned char> DiskSector(ULONG sector) const {
    return harness::FileBytes(disk_, 512ull * sector, 512);
  }
  std::vector<unsigned char> Buffer() const {
    return std::vector<unsigned char>(editor.activeBuffer->bytes, editor.activeBuffer->bytes + 512);
  }
  std::string Copy(const std::string& fixture, const std::string& name) {
    const std::string path = folder_ + "/" + name;
    std::filesystem::copy_file(harness::FixturePath(fixture), path);
    return path;
  }
  static void Patch(const std::string& path, std::uint64_t offset, std::vector<unsigned char> bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::string disk_;
};

TEST_F(LogicalDrive, TheSurveyWritesALinePerDriveAndFillsTheTables) {
  StartWith({"drive A="});
  ClearTextWindow();
  editor.surveyScope = 'A';
  SurveyDrives();
  // A is empty: one failed query, the not-ready line, "R", its entries as
  // they were.
  EXPECT_EQ(Row(0), Formatted(textTable[255], "A:"));
  EXPECT_EQ(editor.driveTable[0], 'A');
  EXPECT_EQ(editor.fileSystemTable[0], 'R');
  EXPECT_EQ(Row(1), Formatted(textTable[256], 'B'));
  // C: "Drive C:   file system: FAT" and its label.
  char line[128];
  std::snprintf(line, sizeof line, textTable[257], "C:", textTable[191], "FAT");
  EXPECT_EQ(Row(2).rfind(line, 0), 0u) << Row(2);
  EXPECT_NE(Row(2).find("KELVOR_C"), std::string::npos);
  EXPECT_EQ(editor.fileSystemTable[2], 'F');
  EXPECT_FALSE(IsDisabled(EditVolumeItem('C')));
  EXPECT_FALSE(IsDisabled(MapItem('C')));
  // F holds FAT32: its name is not "FAT", so it is no FAT volume here.
  EXPECT_NE(Row(5).find("FAT32"), std::string::npos);
  EXPECT_NE(editor.fileSystemTable[5], 'F');
  EXPECT_FALSE(IsFatDrive('F'));
  EXPECT_EQ(editor.fileSystemTable[7], 'H');
  // No drive beyond H: no line, disabled.
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(editor.driveTable[8], 0);
  EXPECT_TRUE(IsDisabled(EditVolumeItem('I')));
  EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(LogicalDrive, TheScopesChooseTheLettersAndLeaveTheDisketteEntriesAlone) {
  StartWith({"drive A="});
  for (bool entriesOn : {false, true}) {
    EnableItem(MapItem('A'), entriesOn);
    EnableItem(EditVolumeItem('A'), entriesOn);
    editor.driveTable[0] = 0;
    editor.fileSystemTable[0] = 0;
    ClearTextWindow();
    editor.surveyScope = 'H';
    SurveyDrives();
    EXPECT_EQ(Row(0), Formatted(textTable[256], 'A'));
    EXPECT_EQ(Row(1), Formatted(textTable[256], 'B'));
    EXPECT_EQ(editor.driveTable[0], 0);  // not queried
    EXPECT_EQ(editor.fileSystemTable[0], 0);
    EXPECT_NE(Row(2).find("FAT"), std::string::npos);
    EXPECT_EQ(IsDisabled(MapItem('A')), !entriesOn);
    // "A": A answers not ready; its entries still stay as they were.
    editor.surveyScope = 'A';
    SurveyDrives();
    EXPECT_EQ(editor.fileSystemTable[0], 'R');
    EXPECT_EQ(IsDisabled(MapItem('A')), !entriesOn);
    EXPECT_EQ(IsDisabled(EditVolumeItem('A')), !entriesOn);
    // "B": B has no drive at all: no line, and its entries stay too.
    ClearTextWindow();
    editor.surveyScope = 'B';
    SurveyDrives();
    EXPECT_EQ(Row(1), "");
  }
}

TEST_F(LogicalDrive, EditVolumeShowsTheBootSectorAndClampsThePosition) {
  StartWith();
  Command(EditVolumeItem('C'));
  EXPECT_EQ(editor.mode, EditorMode::Volume);
  EXPECT_EQ(editor.volumeSector, kDriveCFirst);  // a fresh start: the boot sector
  EXPECT_EQ(editor.volumeSize, kDriveCSectors);
  EXPECT_EQ(Buffer(), DiskSector(kDriveCFirst));
  EXPECT_TRUE(editor.fatVolume.loaded);
  EXPECT_TRUE(IsFat16(editor.fatVolume));
  EXPECT_EQ(editor.fatVolume.copy, harness::FileBytes(disk_, 512ull * (kDriveCFirst + 4), 40 * 512));
  EXPECT_EQ(editor.transferPacket.origin, 'C');
  EXPECT_EQ(editor.transferPacket.sector, kDriveCFirst);
  EXPECT_FALSE(IsDisabled(IDM_ROOT_DIRECTORY));
  EXPECT_TRUE(IsDisabled(IDM_ABSOLUTE_SECTOR));
  struct Case {
    ULONG asked;
    ULONG shown;
  };
  const Case cases[] = {
      {kDriveCFirst + kDriveCSectors, kDriveCFirst + kDriveCSectors - 1},
      {0xFFFFFFFF, kDriveCFirst + kDriveCSectors - 1},
      {kDriveCFirst + kDriveCSectors - 1, kDriveCFirst + kDriveCSectors - 1},
      {kDriveCFirst - 1, kDriveCFirst},
      {0, kDriveCFirst},
      {kDriveCFirst + 7, kDriveCFirst + 7},
  };
  for (const Case& c : cases) {
    editor.volumeSector = c.asked;
    OpenVolume();
    EXPECT_EQ(editor.volumeSector, c.shown) << c.asked;
    EXPECT_EQ(Buffer(), DiskSector(c.shown)) << c.asked;
  }
  EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(LogicalDrive, AVolumeWithoutA16BitTotalUsesTheLargeOne) {
  StartWith();
  Command(EditVolumeItem('F'));  // FAT32
  EXPECT_EQ(static_cast<unsigned>(editor.fatVolume.bpb.cSectors), 0u);
  EXPECT_EQ(editor.volumeSize, 73710u);  // mkfs.fat's total of the partition
  // A FAT32 volume: its FAT is read through the cache, never copied.
  EXPECT_FALSE(editor.fatVolume.loaded);
  EXPECT_FALSE(IsDisabled(IDM_ROOT_DIRECTORY));
  EXPECT_FALSE(IsDisabled(IDM_CLUSTER));
  EXPECT_FALSE(IsDisabled(IDM_BOOT_SECTOR));
  EXPECT_TRUE(IsButtonEnabled(RootButton));
  EXPECT_TRUE(IsButtonEnabled(NextSectorButton));
  EXPECT_EQ(Buffer(), DiskSector(98304));
}

TEST_F(LogicalDrive, ThePositionedFallbacksReachTheSectorTheTrackPacketNames) {
  StartWith();
  Command(EditVolumeItem('C'));
  // With 256-byte entries the track packet names a place before the volume:
  // the category 8 transfers fail and the positioned ones must do the work.
  SetChecked(IDM_SECTOR_SIZE_512, false);
  SetChecked(IDM_SECTOR_SIZE_256, true);
  const ULONG sector = kDriveCFirst + 50;
  editor.volumeSector = sector;
  HFILE handle = NULLHANDLE;
  ASSERT_EQ(OpenDrive(false, handle), NO_ERROR);
  ReadLogicalSector(handle);
  DosClose(handle);
  EXPECT_TRUE(boxes().shown.empty());
  EXPECT_EQ(Buffer(), DiskSector(sector));  // not sector + hidden
  ASSERT_NE(editor.transferPacket.bytes, nullptr);
  EXPECT_EQ(editor.transferPacket.sector, sector);

  // The positioned write goes there too, and nowhere else.
  const std::vector<unsigned char> before = harness::FileBytes(disk_, 0, 512 * 5000);
  editor.activeBuffer->bytes[7] ^= 0xFF;
  editor.activeBuffer->bytes[500] ^= 0x0F;
  WriteLogicalSector();
  EXPECT_TRUE(boxes().shown.empty());
  EXPECT_EQ(editor.clean, 1u);
  std::vector<unsigned char> expected = before;
  expected[512 * sector + 7] ^= 0xFF;
  expected[512 * sector + 500] ^= 0x0F;
  EXPECT_TRUE(harness::FileBytes(disk_, 0, 512 * 5000) == expected);

  // The FAT copy is read with the positioned fallback as well.
  ReleaseFatCopy(editor.fatVolume);
  LoadFatCopy();
  EXPECT_TRUE(editor.fatVolume.loaded);
  EXPECT_EQ(editor.fatVolume.copy, harness::FileBytes(disk_, 512ull * (kDriveCFirst + 4), 40 * 512));
  SetChecked(IDM_SECTOR_SIZE_256, false);
  SetChecked(IDM_SECTOR_SIZE_512, true);
}

TEST_F(LogicalDrive, TheWriteBackOfAVolumeAsksTwiceAndWritesTheSectorRead) {
  StartWith();
  Command(EditVolumeItem('C'));
  editor.volumeSector = kDriveCFirst + 84;  // the root directory
  OpenVolume();
  editor.activeBuffer->bytes[45] = 0x07;
  editor.clean = 0;
  EnableItem(IDM_WRITE_BACK_SECTOR, true);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  Command(IDM_WRITE_BACK_SECTOR);
  ASSERT_EQ(boxes().shown.size(), 2u);
  char body[300];
  // The sector as the status line counts it: from the volume's start.
  std::snprintf(body, sizeof body, textTable[37], 84ul);
  EXPECT_EQ(boxes().shown[0].lower, body);
  EXPECT_EQ(boxes().shown[1].lower,
            std::string(textTable[192]) + "\nsector 84 of drive C:, the last sector read.\nDo you want to go on ?");
  std::vector<unsigned char> expected = harness::FileBytes(harness::FixturePath("disk.img"), 512ull * (kDriveCFirst + 84), 512);
  expected[45] = 0x07;
  EXPECT_EQ(DiskSector(kDriveCFirst + 84), expected);
  EXPECT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR));

  // A packet of another drive, or of another sector, is refused unasked.
  boxes().shown.clear();
  editor.driveSpec[0] = 'D';
  Command(IDM_WRITE_BACK_SECTOR);
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].lower, textTable[187]);
  editor.driveSpec[0] = 'C';
  editor.volumeSector = kDriveCFirst + 85;
  boxes().shown.clear();
  Command(IDM_WRITE_BACK_SECTOR);
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].lower, textTable[187]);
  // In a disk mode the drive's packet is no disk's.
  editor.mode = EditorMode::Disk0;
  editor.diskSector = kDriveCFirst + 84;
  boxes().shown.clear();
  Command(IDM_WRITE_BACK_SECTOR);
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].lower, textTable[187]);
}

TEST_F(LogicalDrive, AReplacedDisketteDisablesItsEntriesOnceAndARecheckBringsThemBack) {
  const std::string diskette = Copy("floppy-1440.img", "a.img");
  const std::string other = Copy("floppy-720.img", "b.img");
  StartWith({"drive A=" + diskette});
  ASSERT_FALSE(IsDisabled(MapItem('A')));
  Command(EditVolumeItem('A'));
  ASSERT_EQ(Buffer(), harness::FileBytes(diskette, 0, 512));
  std::filesystem::rename(other, diskette);
  boxes().shown.clear();
  Command(IDM_EDIT_VOLUME_A);
  ASSERT_FALSE(boxes().shown.empty());
  EXPECT_EQ(boxes().shown[0].templateId, IDD_NOTICE_BOX);
  EXPECT_EQ(boxes().shown[0].upper, textTable[38]);
  EXPECT_TRUE(IsDisabled(MapItem('A')));
  EXPECT_TRUE(IsDisabled(EditVolumeItem('A')));
  EXPECT_FALSE(IsDisabled(EditVolumeItem('C')));  // nothing else
  Command(IDM_RECHECK_DRIVES);
  EXPECT_FALSE(IsDisabled(EditVolumeItem('A')));
  boxes().shown.clear();
  Command(IDM_EDIT_VOLUME_A);
  EXPECT_TRUE(boxes().shown.empty());
  EXPECT_EQ(Buffer(), harness::FileBytes(diskette, 0, 512));
  EXPECT_EQ(static_cast<unsigned>(editor.fatVolume.bpb.usSectorsPerTrack), 9u);
}

TEST_F(LogicalDrive, AFatTooLargeForTheCopyIsRefusedAndTheChainCommandsWithIt) {
  // A diskette whose FATs claim 300 sectors: 153600 bytes, more than 128 KiB.
  const std::string large = Copy("floppy-1440.img", "large.img");
  Patch(large, 22, {0x2C, 0x01});
  // And one whose FAT is exactly 128 KiB: 256 sectors.
  const std::string limit = Copy("floppy-1440.img", "limit.img");
  Patch(limit, 22, {0x00, 0x01});
  StartWith({"drive A=" + large, "drive B=" + limit});
  Command(IDM_EDIT_VOLUME_A);
  ASSERT_EQ(boxes().shown.size(), 1u);  // once, not again at every read
  EXPECT_EQ(boxes().shown[0].templateId, IDD_WARNING_BOX);
  EXPECT_EQ(boxes().shown[0].upper, textTable[98]);
  Command(ID_BUTTON_NEXT_SECTOR);
  EXPECT_EQ(boxes().shown.size(), 1u);
  EXPECT_FALSE(editor.fatVolume.loaded);
  // The root directory is reached without the FAT; the cluster step is not.
  Command(ID_BUTTON_ROOT);
  EXPECT_EQ(editor.volumeSector, 1u + 2u * 300u);
  boxes().shown.clear();
  Command(ID_BUTTON_NEXT_ENTRY);  // README.TXT's entry
  Command(ID_BUTTON_NEXT_CLUSTER);
  boxes().shown.clear();
  EXPECT_EQ(editor.volumeSector, 1u + 2u * 300u + 14u);  // warning 0: cluster 2
  Command(ID_BUTTON_NEXT_CLUSTER);
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].upper, textTable[220]);
  EXPECT_EQ(editor.volumeSector, 1u + 2u * 300u + 14u);

  boxes().shown.clear();
  editor.surveyScope = 'B';
  SurveyDrives();
  Command(static_cast<USHORT>(IDM_EDIT_VOLUME_A + 1));
  EXPECT_TRUE(boxes().shown.empty());
  EXPECT_TRUE(editor.fatVolume.loaded);
  EXPECT_EQ(editor.fatVolume.copy.size(), kFatCopyLimit);
}

TEST_F(LogicalDrive, AVolumeMarkedFatWithUnusableFieldsIsShownSectorBySector) {
  StartWith();
  // H carries HPFS; its parameter block (made up by the system) has no FAT.
  // Marked as FAT all the same, it must still be handled as not FAT.
  editor.fileSystemTable[7] = 'F';
  Command(static_cast<USHORT>(IDM_EDIT_VOLUME_A + 7));
  ASSERT_FALSE(boxes().shown.empty());
  EXPECT_EQ(boxes().shown[0].upper, textTable[218]);
  EXPECT_FALSE(editor.fatVolume.loaded);
  EXPECT_TRUE(IsDisabled(IDM_ROOT_DIRECTORY));
  EXPECT_FALSE(IsButtonEnabled(RootButton));
  EXPECT_EQ(Buffer(), DiskSector(51200));
  boxes().shown.clear();
  Command(ID_BUTTON_NEXT_CLUSTER);  // disabled: a beep, no move
  EXPECT_EQ(editor.volumeSector, 51200u);
  EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(LogicalDrive, TheVolumeSurveyFillsTheThirteenLines) {
  const std::string diskette = Copy("floppy-1440.img", "a.img");
  StartWith({"drive A=" + diskette});
  struct Case {
    char letter;
    std::vector<std::string> lines;  // an empty text: the line must be empty
  };
  auto format = [](const char* text, auto... values) {
    char line[128];
    std::snprintf(line, sizeof line, text, values...);
    return std::string(line);
  };
  // C: 10208 clusters of 4 sectors (fsstat: 2 - 10209), 40950 sectors;
  // the diskette: 2847 clusters of one sector, 2880 sectors.
  ULONG cMaximumPath = 0;
  DosQuerySysInfo(QSV_MAX_PATH_LENGTH, QSV_MAX_PATH_LENGTH, &cMaximumPath, sizeof cMaximumPath);
  const std::string pathLine = format("Maximum Path Length    =    %u", static_cast<unsigned>(cMaximumPath & 0xFFFF));
  const Case cases[] = {
      {'C',
       {"DRIVE       C", format(textTable[253], "KELVOR_C"), format(textTable[250], 10208ul, 10208ul * 2048ul), "",
        format(textTable[251], 512u, 63u), format(textTable[248], 4ul, 255u), "File System type is     FAT",
        textTable[242], pathLine, textTable[235], "", "", format(textTable[246], 40950u)}},
      {'A',
       {"DRIVE       A", format(textTable[253], "KELVOR_A"), format(textTable[250], 2847ul, 2847ul * 512ul), "",
        format(textTable[251], 512u, 18u), format(textTable[248], 1ul, 2u), "File System type is     FAT",
        textTable[242], pathLine, textTable[233], textTable[230], textTable[229], format(textTable[246], 2880u)}},
  };
  for (const Case& c : cases) {
    editor.mode = EditorMode::Idle;
    editor.driveSpec[0] = c.letter;
    editor.driveSpec[1] = ':';
    for (int line = 0; line < kMapTextLineCount; ++line) std::memset(editor.mapTextLines[line], 'x', 10);
    ASSERT_EQ(SurveyVolume(), 0) << c.letter;
    for (int line = 0; line < kMapTextLineCount; ++line) {
      if (line == 3) continue;  // the free clusters: counted by the layer from the FAT
      EXPECT_EQ(std::string(editor.mapTextLines[line]), c.lines[static_cast<std::size_t>(line)])
          << c.letter << " line " << line;
    }
    EXPECT_EQ(std::string(editor.mapTextLines[3]).rfind(format(textTable[249], 0ul, 0ul).substr(0, 20), 0), 0u);
  }
  EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(LogicalDrive, AReadWithoutHeadsSectorsOrSectorSizeIsRefusedBeforeAnyDivision) {
  StartWith();
  Command(EditVolumeItem('C'));
  struct Case {
    const char* name;
    void (*damage)(BIOSPARAMETERBLOCK&);
  };
  const Case cases[] = {
      {"no heads", [](BIOSPARAMETERBLOCK& b) { b.cHeads = 0; }},
      {"no sectors per track", [](BIOSPARAMETERBLOCK& b) { b.usSectorsPerTrack = 0; }},
      {"no bytes per sector", [](BIOSPARAMETERBLOCK& b) { b.usBytesPerSector = 0; }},
  };
  for (const Case& c : cases) {
    const BIOSPARAMETERBLOCK good = editor.fatVolume.bpb;
    c.damage(editor.fatVolume.bpb);
    boxes().shown.clear();
    HFILE handle = NULLHANDLE;
    ASSERT_EQ(OpenDrive(false, handle), NO_ERROR);
    ReadLogicalSector(handle);
    DosClose(handle);
    ASSERT_EQ(boxes().shown.size(), 1u) << c.name;
    EXPECT_EQ(boxes().shown[0].lower, textTable[181]) << c.name;
    EXPECT_EQ(editor.transferPacket.bytes, nullptr) << c.name;  // and nothing to write back
    editor.fatVolume.bpb = good;
  }
}

}  // namespace

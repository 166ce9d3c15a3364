// View > Partitions and View > Extended Partitions on real disk images: what
// the two dialogs show is checked against sfdisk's own dump of the table,
// the walk of the extended chain link by link, the missing disks, the
// warnings and the help list. The images are never written.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "partition/partition_viewer.h"
#include "resources/text_table.h"
#include "core/option_items.h"
#include "viewer_harness.h"

namespace partition_test {
namespace {

// Four places are a minimum, as in the dialog's own fields; a larger number keeps all its digits.
std::string Number4(unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%04lu", value);
  return text;
}
std::string Number8(unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%8lu", value);
  return text;
}
// The blanks that pad a count are skipped by stoul, but a cleared field has no digits and makes it
// throw, so this is for filled fields only.
unsigned long Value(const std::string& text) { return std::stoul(text); }

std::string DiskStatement(int disk, const std::string& image, const std::string& chs) {
  return "disk " + std::to_string(disk) + "=" + image + ",chs=" + chs;
}

// True when the copy still equals the fixture, byte for byte (cmp).
bool SameAsFixture(const std::string& copy) {
  int status = 0;
  harness::Capture("cmp -s " + harness::Quoted(harness::Environment("KELVOR_FIXTURES") + "/disk.img") + " " +
                       harness::Quoted(copy),
                   status);
  // cmp ends with 0 only when the files are equal. A file that cannot be read gives another status
  // and so counts as changed too.
  return status == 0;
}

// Covers only the types the fixture is expected to hold. For any other, "?" matches no name in the
// dialog and the comparison fails.
const char* kNameOfType(unsigned type) {
  switch (type) {
    case 1: return "<= 16 meg";
    case 5: return "Extended";
    case 6: return ">32M primary";
    case 7: return "HPFS";
    default: return "?";
  }
}

TEST_F(ViewerTest, MasterBootRecordShowsThePrimaryEntriesAsSfdiskDefinesThem) {
  const std::string image = FixtureCopy();
  const auto partitions = SfdiskDump(image);
  // Four entries of the master boot record and three logical drives; the indexing by number below
  // relies on this count.
  ASSERT_EQ(partitions.size(), 7u);
  Start({DiskStatement(0, image, "16/255/63")});

  TableView view;
  EditorMode modeWhileOpen = EditorMode::Idle;
  std::string screenRowWhileOpen;
  // The callback runs while the dialog is open, within Command, so it must be set beforehand. It
  // copies what it sees into locals, which are checked once Command has returned.
  seen().onTable = [&](HWND dialog) {
    view = ReadTable(dialog, 4);
    modeWhileOpen = editor.mode;
    char cells[76] = {};
    USHORT length = sizeof cells;
    // The length goes in as the room in `cells` and comes back as the number of characters read,
    // which is what the string then takes.
    VioReadCharStr(cells, &length, 0, 0, editor.presentationSpace);
    screenRowWhileOpen.assign(cells, length);
  };
  Command(IDM_PARTITIONS);

  ASSERT_EQ(seen().templates, std::vector<ULONG>{IDD_PARTITION_TABLE});
  EXPECT_TRUE(seen().boxes.empty());
  EXPECT_EQ(view.diskLabel, "Disk  0");
  EXPECT_EQ(view.diskButtons, (std::vector<std::string>{"DISK ~0", "--NONE--", "--NONE--", "--NONE--"}));
  for (const SfdiskPartition& p : partitions) {
    // sfdisk numbers logical drives from 5; they are not in the master boot record, and this
    // dialog has four columns.
    if (p.number > 4) continue;
    const unsigned column = p.number - 1;
    SCOPED_TRACE("partition " + std::to_string(p.number));
    EXPECT_EQ(view.titles[column], "Partition " + std::to_string(p.number));
    // The lines of a column are the type name (0), the boot indicator (1), the start head, sector
    // and cylinder (2 to 4), the type number (5), the stop head, sector and cylinder (6 to 8), the
    // first sector (9) and the size (10).
    EXPECT_EQ(view.values[column][0], kNameOfType(p.type));
    EXPECT_EQ(view.values[column][1], "00");  // none is marked active
    EXPECT_EQ(view.values[column][5], Number4(p.type));
    EXPECT_EQ(view.values[column][9], Number8(p.start));
    EXPECT_EQ(view.values[column][10], Number8(p.size));
    // The geometry of the disk is 255 heads and 63 sectors a track; the
    // start and the last sector lie where the first sector and the size say.
    const unsigned long last = p.start + p.size - 1;
    // A cylinder has 255 * 63 = 16065 sectors. Sector 2048, for example, lies in cylinder 0 at
    // head 2048 / 63 = 32, and its number on the track is 2048 % 63 + 1 = 33, as tracks count
    // their sectors from 1.
    EXPECT_EQ(view.values[column][2], Number4(p.start % (255 * 63) / 63));
    EXPECT_EQ(view.values[column][3], Number4(p.start % 63 + 1));
    EXPECT_EQ(view.values[column][4], Number4(p.start / (255 * 63)));
    EXPECT_EQ(view.values[column][6], Number4(last % (255 * 63) / 63));
    EXPECT_EQ(view.values[column][7], Number4(last % 63 + 1));
    EXPECT_EQ(view.values[column][8], Number4(last / (255 * 63)));
  }
  // The sector is read in the partition view and not drawn in the main window.
  EXPECT_EQ(modeWhileOpen, EditorMode::PartitionView);
  EXPECT_EQ(screenRowWhileOpen.find_first_not_of(' '), std::string::npos) << screenRowWhileOpen;
  EXPECT_EQ(editor.mode, EditorMode::Idle);
  EXPECT_TRUE(SameAsFixture(image)) << "the viewer wrote to the disk";
}

// sfdisk takes types in hex while the dialog shows them in decimal: 83 becomes 0131 and c becomes
// 0012. A slot of type 0 changes only its title; its fields still show the zeros of the record.
TEST_F(ViewerTest, AnEmptySlotShowsItsRawFieldsUnderNA) {
  const std::string image =
      SfdiskImage("two.img", 16 * 16 * 63, "start=2048, size=4096, type=83\nstart=6144, size=2048, type=c\n");
  Start({DiskStatement(0, image, "16/16/63")});
  TableView view;
  seen().onTable = [&](HWND dialog) { view = ReadTable(dialog, 4); };
  Command(IDM_PARTITIONS);

  EXPECT_EQ(view.titles, (std::vector<std::string>{"Partition 1", "Partition 2", "    N/A        ",
                                                    "    N/A        "}));
  EXPECT_EQ(view.values[0][0], "Linux native");
  EXPECT_EQ(view.values[0][5], "0131");
  EXPECT_EQ(view.values[1][0], "           ");  // 0x0C has no name of its own
  EXPECT_EQ(view.values[1][5], "0012");
  for (unsigned column = 2; column < 4; ++column) {
    EXPECT_EQ(view.values[column],
              (std::vector<std::string>{"           ", "00", "0000", "0000", "0000", "0000", "0000", "0000", "0000",
                                        "       0", "       0"}));
  }
}

TEST_F(ViewerTest, WithoutATypeFiveEntryTheExtendedDialogGivesWarningEight) {
  // 0x0F is an extended partition too, but only type 5 is followed.
  const std::string image =
      SfdiskImage("nolink.img", 16 * 16 * 63, "start=2048, size=4096, type=83\nstart=6144, size=8192, type=f\n");
  Start({DiskStatement(0, image, "16/16/63")});
  TableView view;
  std::string beeps;
  // The beeps are collected while the dialog is open, together with the table, so they are the
  // ones made by opening it.
  seen().onTable = [&](HWND dialog) {
    view = ReadTable(dialog, 2);
    beeps = Beeps();
  };
  Command(IDM_EXTENDED_PARTITIONS);

  ASSERT_EQ(seen().boxes.size(), 1u);
  EXPECT_EQ(seen().boxes[0].templateId, IDD_WARNING_BOX);
  EXPECT_EQ(seen().boxes[0].upper, textTable[16]);
  EXPECT_EQ(seen().boxes[0].lower, textTable[17]);
  EXPECT_EQ(view.titles, (std::vector<std::string>{"    N/A     ", "    N/A     "}));
  for (unsigned column = 0; column < 2; ++column) {
    for (unsigned line = 1; line < kPartitionValueLines; ++line) EXPECT_EQ(view.values[column][line], "");
  }
  EXPECT_EQ(beeps, "200/300");
  // The position stays at sector 0, the master boot record, when there is no link to follow.
  EXPECT_EQ(editor.diskSector, 0u);
}

TEST_F(ViewerTest, NextPartitionWalksTheChainOfThreeLogicalDrives) {
  const std::string image = FixtureCopy();
  const auto partitions = SfdiskDump(image);
  ASSERT_EQ(partitions.size(), 7u);
  ASSERT_EQ(partitions[3].type, 5u);
  const unsigned long extendedStart = partitions[3].start;
  Start({DiskStatement(0, image, "16/255/63")});

  // One snapshot for the dialog as opened and one after each press. `boxes` is the running total
  // of message boxes, not the number that one press brought up.
  struct Step {
    TableView view;
    ULONG sector;
    size_t boxes;
    std::string beeps;
  };
  std::vector<Step> steps;
  seen().onTable = [&](HWND dialog) {
    // Press 0 only records the state after opening; four presses follow. Each snapshot is taken
    // before the next press, because the press replaces the fields and the position.
    for (int press = 0; press <= 4; ++press) {
      if (press > 0) Press(dialog, ID_PARTITION_NEXT);
      steps.push_back({ReadTable(dialog, 2), editor.diskSector, seen().boxes.size(), Beeps()});
    }
  };
  Command(IDM_EXTENDED_PARTITIONS);
  // The checks below index the steps up to 4, so a dialog that never opened must stop the test
  // here.
  ASSERT_EQ(steps.size(), 5u);

  // Opening shows the first extended boot record, two presses the second and
  // the third: each Current entry is the logical drive sfdisk lists, counted
  // from its own record; each link is counted from the extended base.
  EXPECT_EQ(steps[0].sector, extendedStart);
  EXPECT_EQ(editor.extendedBase, extendedStart);
  // The logical drives follow the four primary entries, so step k belongs to partitions[4 + k],
  // which is partition number 5 + k.
  for (unsigned k = 0; k < 3; ++k) {
    SCOPED_TRACE("logical drive " + std::to_string(k + 1));
    const Step& step = steps[k];
    const SfdiskPartition& logical = partitions[4 + k];
    EXPECT_EQ(step.boxes, 0u);
    EXPECT_EQ(step.view.titles, (std::vector<std::string>{"Current ", "Next    "}));
    EXPECT_EQ(step.view.diskLabel, "Disk  0");
    // The Current entry counts from the record it stands in, so adding that record's sector gives
    // the absolute start sfdisk reports.
    EXPECT_EQ(step.sector + Value(step.view.values[0][9]), logical.start);
    EXPECT_EQ(Value(step.view.values[0][10]), logical.size);
    EXPECT_EQ(step.view.values[0][5], Number4(logical.type));
    EXPECT_EQ(step.view.values[0][0], "");  // no names in the extended dialog
    if (k < 2) {
      EXPECT_EQ(step.view.values[1][5], "0005");
      // The link is relative: the next record is read at base + value,
      // never at the value alone.
      const unsigned long link = Value(step.view.values[1][9]);
      EXPECT_LT(link, extendedStart);
      EXPECT_EQ(steps[k + 1].sector, extendedStart + link);
    } else {
      EXPECT_EQ(step.view.values[1][5], "0000");  // the end of the chain
    }
  }
  // The third press finds no link: warning 8, cleared fields, N/A, the beep;
  // the position stays, so the next press says the same again.
  for (unsigned k = 3; k < 5; ++k) {
    const Step& step = steps[k];
    // The third press (k = 3) brings the total to one box and the fourth to two, which shows that
    // the warning is given again each time.
    EXPECT_EQ(step.boxes, k - 2);
    EXPECT_EQ(step.sector, steps[2].sector);
    EXPECT_EQ(step.view.titles, (std::vector<std::string>{"    N/A     ", "    N/A     "}));
    EXPECT_EQ(step.view.values[0][9], "");
    EXPECT_EQ(step.view.values[1][10], "");
    EXPECT_EQ(step.beeps, "200/300");
  }
  for (const ShownBox& box : seen().boxes) EXPECT_EQ(box.lower, textTable[17]);
  EXPECT_EQ(editor.mode, EditorMode::Idle);
  EXPECT_TRUE(SameAsFixture(image)) << "the viewer wrote to the disk";
}

TEST_F(ViewerTest, AMissingDiskBeepsAndTheMasterDialogFallsBackToDiskZero) {
  const std::string image = FixtureCopy();
  Start({DiskStatement(0, image, "16/255/63")});
  std::string beeps;
  TableView view;
  // No disk button has the number 9, so the later check for 0 cannot pass unless the callback ran
  // and stored the disk.
  unsigned diskAfter = 9;
  seen().onTable = [&](HWND dialog) {
    // Read and dropped, so that the text taken after the press has only the sound of that press.
    Beeps();
    // The third button belongs to disk 2, for which no image was given.
    Press(dialog, ID_PARTITION_DISK_BUTTON + 2);
    beeps = Beeps();
    diskAfter = editor.partitionDisk;
    view = ReadTable(dialog, 4);
  };
  Command(IDM_PARTITIONS);
  EXPECT_EQ(beeps, "200/300");
  // The viewer goes back to disk 0 and fills the fields from it, so the table read after the beep
  // is a valid one.
  EXPECT_EQ(diskAfter, 0u);
  EXPECT_EQ(view.diskLabel, "Disk  0");
  EXPECT_EQ(view.titles[0], "Partition 1");
}

// Follows the position through a change of disk: a disk button, even one for a missing disk, drops
// the place in the chain, and the next press starts over from the first extended record.
TEST_F(ViewerTest, ADiskButtonOfTheExtendedDialogStartsAgainAtTheMasterBootRecord) {
  const std::string image = FixtureCopy();
  const std::string second =
      SfdiskImage("second.img", 16 * 16 * 63, "start=2048, size=4096, type=83\n");
  Start({DiskStatement(0, image, "16/255/63"), DiskStatement(1, second, "16/16/63")});
  const auto partitions = SfdiskDump(image);
  std::vector<ULONG> sectors;
  std::vector<std::string> beeps;
  std::vector<TableView> views;
  seen().onTable = [&](HWND dialog) {
    Beeps();
    Press(dialog, ID_PARTITION_NEXT);        // second record of disk 0
    sectors.push_back(editor.diskSector);
    Press(dialog, ID_PARTITION_DISK_BUTTON + 3);  // missing: beep, position reset
    sectors.push_back(editor.diskSector);
    beeps.push_back(Beeps());
    Press(dialog, ID_PARTITION_NEXT);        // disk 0 again from its first record
    sectors.push_back(editor.diskSector);
    views.push_back(ReadTable(dialog, 2));
    Press(dialog, ID_PARTITION_DISK_BUTTON + 1);  // disk 1 has no extended partition
    beeps.push_back(Beeps());
    views.push_back(ReadTable(dialog, 2));
  };
  Command(IDM_EXTENDED_PARTITIONS);
  ASSERT_EQ(sectors.size(), 3u);
  // The chain had moved past its first record before the disk button was pressed; otherwise the
  // reset checked next would show nothing.
  EXPECT_GT(sectors[0], partitions[3].start);
  EXPECT_EQ(sectors[1], 0u);
  EXPECT_EQ(sectors[2], partitions[3].start);
  EXPECT_EQ(beeps[0], "200/300");
  EXPECT_EQ(views[0].diskButtons, (std::vector<std::string>{"DISK ~0", "DISK ~1", "--NONE--", "--NONE--"}));
  EXPECT_EQ(views[0].titles[0], "Current ");
  EXPECT_EQ(views[1].diskLabel, "Disk  1");
  EXPECT_EQ(views[1].titles[0], "    N/A     ");
  EXPECT_EQ(beeps[1], "200/300");
  // The missing disk only beeps. The single box comes from disk 1, whose table is valid but has no
  // entry of type 5.
  ASSERT_EQ(seen().boxes.size(), 1u);
  EXPECT_EQ(seen().boxes[0].lower, textTable[17]);
}

TEST_F(ViewerTest, ASecondDiskIsShownByItsButton) {
  const std::string image = FixtureCopy();
  // The second partition starts right after the first, at 63 + 4000 = 4063. Type 82 is hex and is
  // shown under its name, Linux swap.
  const std::string second =
      SfdiskImage("second.img", 16 * 16 * 63, "start=63, size=4000, type=7\nstart=4063, size=1000, type=82\n");
  Start({DiskStatement(0, image, "16/255/63"), DiskStatement(1, second, "16/16/63")});
  TableView view;
  seen().onTable = [&](HWND dialog) {
    Press(dialog, ID_PARTITION_DISK_BUTTON + 1);
    view = ReadTable(dialog, 4);
  };
  Command(IDM_PARTITIONS);
  EXPECT_EQ(view.diskLabel, "Disk  1");
  EXPECT_EQ(view.values[0][0], "HPFS");
  EXPECT_EQ(view.values[0][9], Number8(63));
  EXPECT_EQ(view.values[1][0], "Linux swap");
  EXPECT_EQ(view.values[1][10], Number8(1000));
  // The image has two partitions, so the third column has to be N/A; titles left over from disk 0,
  // which fills all four, would fail here.
  EXPECT_EQ(view.titles[2], "    N/A        ");
}

TEST_F(ViewerTest, ABootRecordWithoutTheSignatureGivesWarningSeven) {
  const std::string blank = folder_ + "/blank.img";
  int status = 0;
  // truncate makes a file of 16 * 16 * 63 * 512 = 8257536 bytes that reads as zeros throughout, so
  // bytes 510 and 511 are not 0x55 and 0xAA.
  harness::Capture("truncate -s " + std::to_string(16 * 16 * 63 * 512) + " " + harness::Quoted(blank), status);
  Start({DiskStatement(0, blank, "16/16/63")});
  TableView view;
  seen().onTable = [&](HWND dialog) { view = ReadTable(dialog, 4); };
  Command(IDM_PARTITIONS);
  ASSERT_EQ(seen().boxes.size(), 1u);
  EXPECT_EQ(seen().boxes[0].templateId, IDD_WARNING_BOX);
  EXPECT_EQ(seen().boxes[0].lower, textTable[15]);
  // The fields keep what they showed: here, nothing yet.
  EXPECT_EQ(view.titles[0], "Partition 1");
  EXPECT_EQ(view.values[0][9], "");
}

TEST_F(ViewerTest, HelpButtonAndF1ListTheTwentyEightHelpLines) {
  Start({DiskStatement(0, FixtureCopy(), "16/255/63")});
  seen().onTable = [&](HWND dialog) {
    Press(dialog, ID_PARTITION_HELP);
    // Sends the message that the F1 key leads to, with the accelerator as its source, so the key's
    // path is tried apart from the button's.
    WinSendMsg(dialog, WM_HELP, MPFROMSHORT(0), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  };
  Command(IDM_EXTENDED_PARTITIONS);
  // Two lists of 28 lines, one for the button and one for the key. The assertion also keeps the
  // indexing below in range.
  ASSERT_EQ(seen().helpLines.size(), 56u);
  for (int i = 0; i < 28; ++i) {
    // The help text is entries 264 to 291 of the text table, in order; the second half of the
    // collected lines must repeat them.
    EXPECT_EQ(seen().helpLines[i], textTable[264 + i]);
    EXPECT_EQ(seen().helpLines[28 + i], textTable[264 + i]);
  }
}

TEST_F(ViewerTest, UnsavedChangesAreAskedAboutBeforeTheReadsReplaceThem) {
  Start({DiskStatement(0, FixtureCopy(), "16/255/63")});
  // Zero marks the buffer as changed, and 0x42 is a byte to recognise it by afterwards.
  editor.clean = 0;
  editor.activeBuffer->bytes[0] = 0x42;
  Command(IDM_PARTITIONS);  // the question is answered No (Escape)
  // The question is the only dialog that appeared: the answer No ends the command before the
  // partition table opens and before a read could replace the buffer.
  EXPECT_EQ(seen().templates, std::vector<ULONG>{IDD_QUESTION_BOX});
  EXPECT_EQ(editor.activeBuffer->bytes[0], 0x42);
  EXPECT_EQ(editor.clean, 0);
}

TEST_F(ViewerTest, OpeningTurnsTheWriteCommandsOff) {
  Start({DiskStatement(0, FixtureCopy(), "16/255/63")});
  // These three are turned on first, so that finding them off afterwards is the work of the
  // command and not their state at the start.
  EnableItem(IDM_WRITE_BACK_SECTOR, true);
  EnableItem(IDM_WRITE_FILE_ELEMENT, true);
  EnableItem(IDM_ABSOLUTE_SECTOR, true);
  Command(IDM_PARTITIONS);
  EXPECT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_WRITE_FILE_ELEMENT));
  EXPECT_TRUE(IsDisabled(IDM_ABSOLUTE_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_ABSOLUTE_CYLINDER));
  EXPECT_TRUE(IsDisabled(IDM_HEAD));
}

}  // namespace
}  // namespace partition_test

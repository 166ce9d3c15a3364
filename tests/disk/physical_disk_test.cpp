/*
 * Drives the physical disk view and the write-back command against disk images that stand in as
 * the machine's disks. ShowDisk puts mode, disk and sector into the shared editor state and calls
 * ShowPhysicalDisk. The tests then look at the sector buffer, the transfer packet, the geometry,
 * the screen rows and the recorded dialogs, and compare the buffer with bytes read straight from
 * the image file. Writing back depends on an earlier read, because its target is the sector read
 * last. Those tests therefore show a sector first and work on a copy of the image.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "disk/physical_disk.h"
#include "fat/write_back.h"
#include "disk/track_layout.h"
#include "program_support/fixture_media.h"
#include "program_support/program_harness.h"
#include "core/option_items.h"

namespace {

using namespace harness;

// Counts the calls made through editor.redrawSectorView. CountRedraw has no fixture object to
// reach, so the counter lives outside the class and SetUp zeroes it for each test.
int redraws = 0;
void CountRedraw() { ++redraws; }

class PhysicalDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEditor();
    disk = LayoutDisk();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test here runs without
    // an image.
    ASSERT_FALSE(disk.path.empty()) << "media.layout has no disk";
    UseMedia({DiskStatement(0, disk)});
    redraws = 0;
    editor.redrawSectorView = CountRedraw;
  }

  void ShowDisk(EditorMode mode, ULONG sector) {
    editor.mode = mode;
    // The specification counts from one: physical disk 0 is "1:". Modes that name no disk fall
    // back to disk 0.
    editor.diskSpec[0] = static_cast<char>('1' + (IsDiskMode(mode) ? DiskNumberOf(mode) : 0));
    editor.diskSpec[1] = ':';
    editor.diskSpec[2] = 0;
    editor.diskSector = sector;
    ShowPhysicalDisk();
  }
  // Reads the file directly, past the code under test. 512ull makes the offset 64 bits wide, so it
  // does not wrap at 4 GiB, which is sector 8388608.
  std::vector<unsigned char> ImageSector(ULONG sector) { return FileBytes(disk.path, 512ull * sector, 512); }
  std::vector<unsigned char> BufferSector() {
    return std::vector<unsigned char>(editor.activeBuffer->bytes, editor.activeBuffer->bytes + 512);
  }
  // Joins two packet bytes, low byte first. The header's words start at odd offsets after the
  // one-byte command, hence the access by bytes. The packet must exist: its pointer is null until
  // a transfer has been prepared.
  USHORT PacketWord(ULONG offset) {
    return static_cast<USHORT>(editor.transferPacket.bytes[offset] | (editor.transferPacket.bytes[offset + 1] << 8));
  }

  FixtureDisk disk;
};

TEST_F(PhysicalDisk, TheCountEnablesTheDisksThatExist) {
  const FixtureDisk copy = disk;
  struct Case {
    std::vector<std::string> media;
    int count;
  };
  // The same image serves under several disk numbers, since only the presence of a disk matters
  // here. With two disks, items 0 and 1 are enabled and items 2 and 3 disabled in each of the
  // three menus.
  const Case cases[] = {
      {{DiskStatement(0, copy)}, 1},
      {{DiskStatement(0, copy), DiskStatement(1, copy)}, 2},
      {{DiskStatement(0, copy), DiskStatement(1, copy), DiskStatement(2, copy), DiskStatement(3, copy)}, 4},
  };
  for (const Case& c : cases) {
    UseMedia(c.media);
    CountPhysicalDisks();
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(IsDisabled(static_cast<USHORT>(IDM_DISK_FORMAT_0 + n)), n >= c.count) << n;
      EXPECT_EQ(IsDisabled(static_cast<USHORT>(IDM_EDIT_DISK_0 + n)), n >= c.count) << n;
      EXPECT_EQ(IsDisabled(static_cast<USHORT>(IDM_SURFACE_DISK_0 + n)), n >= c.count) << n;
    }
  }
  EXPECT_TRUE(dialogs().shown.empty());
}

// Disk 1 alone: the count is 2, but disk 0 is not there and gets no command.
TEST_F(PhysicalDisk, ADiskMissingBelowTheCountHasItsItemsDisabled) {
  UseMedia({DiskStatement(1, disk)});
  CountPhysicalDisks();
  for (int n = 0; n < 4; ++n) {
    const bool present = n == 1;
    for (unsigned first : {IDM_DISK_FORMAT_0, IDM_EDIT_DISK_0, IDM_SURFACE_DISK_0}) {
      EXPECT_EQ(IsDisabled(static_cast<USHORT>(first + n)), !present) << first << " disk " << n;
    }
  }
  EXPECT_TRUE(dialogs().shown.empty());
}

TEST_F(PhysicalDisk, TheDiskFormatViewWritesTheGeometryAndReadsNothing) {
  // 0x5A is a marker. If it is still there after the call, no sector was read into the buffer.
  std::memset(editor.activeBuffer->bytes, 0x5A, 512);
  ShowDisk(EditorMode::Idle, 0);
  EXPECT_TRUE(dialogs().shown.empty());
  EXPECT_EQ(editor.diskGeometry.cylinders, disk.cylinders);
  EXPECT_EQ(editor.diskGeometry.heads, disk.heads);
  EXPECT_EQ(editor.diskGeometry.sectorsPerTrack, disk.sectorsPerTrack);
  EXPECT_EQ(editor.diskGeometry.totalSectors, static_cast<ULONG>(disk.cylinders) * disk.heads * disk.sectorsPerTrack);
  // The expected rows are built from the same text table as the screen, so a changed wording does
  // not break the test, but a wrong number or row does.
  char expected[4][84];
  std::snprintf(expected[0], sizeof expected[0], textTable[227], static_cast<unsigned>(disk.cylinders));
  std::snprintf(expected[1], sizeof expected[1], textTable[226], static_cast<unsigned>(disk.heads));
  std::snprintf(expected[2], sizeof expected[2], textTable[186], static_cast<unsigned>(disk.sectorsPerTrack));
  std::snprintf(expected[3], sizeof expected[3], textTable[185],
                static_cast<unsigned long>(editor.diskGeometry.totalSectors));
  for (int line = 0; line < 4; ++line) EXPECT_EQ(ScreenRow(static_cast<USHORT>(3 + line)), expected[line]);
  EXPECT_EQ(editor.activeBuffer->bytes[0], 0x5A);
  EXPECT_EQ(redraws, 0);
  // A null pointer shows that not even a packet was prepared, which is stronger than an unchanged
  // buffer.
  EXPECT_EQ(editor.transferPacket.bytes, nullptr);
  EXPECT_EQ(editor.blockShown, 1u);
  EXPECT_FALSE(IsDisabled(IDM_PRINT_BUFFER_MENU));
}

TEST_F(PhysicalDisk, TheBusyRefreshReadsNothing) {
  std::memset(editor.activeBuffer->bytes, 0x5A, 512);
  ShowDisk(EditorMode::Busy, 5);
  EXPECT_EQ(editor.activeBuffer->bytes[0], 0x5A);
  EXPECT_EQ(editor.transferPacket.bytes, nullptr);
  EXPECT_EQ(ScreenRow(3), "");
}

TEST_F(PhysicalDisk, TheSectorIsClampedBelowTheTotal) {
  const ULONG total = static_cast<ULONG>(disk.cylinders) * disk.heads * disk.sectorsPerTrack;
  // These are the first sector past the end, the one after it and the largest ULONG. All three
  // must land on the last sector, total - 1, while total - 2 stays as it is.
  for (ULONG sector : {total, total + 1, 0xFFFFFFFFu}) {
    ShowDisk(EditorMode::Idle, sector);
    EXPECT_EQ(editor.diskSector, total - 1);
  }
  ShowDisk(EditorMode::Idle, total - 2);
  EXPECT_EQ(editor.diskSector, total - 2);
}

TEST_F(PhysicalDisk, ReadsTheSectorThroughItsCylinderHeadAndSector) {
  const ULONG T = disk.sectorsPerTrack, H = disk.heads;
  // The list takes both sides of a track end and of a cylinder end, and the last sector of the
  // disk. H * T + T + 5 is one full cylinder, one full track and five sectors, so it gives
  // cylinder 1, head 1, index 5 on a disk with at least two heads and more than five sectors per
  // track.
  const ULONG sectors[] = {0, 1, T - 1, T, H * T - 1, H * T, H * T + T + 5,
                           static_cast<ULONG>(disk.cylinders) * H * T - 1};
  for (ULONG sector : sectors) {
    ShowDisk(EditorMode::Disk0, sector);
    ASSERT_NE(editor.transferPacket.bytes, nullptr);
    // The table describes a whole track even though just one sector is transferred.
    EXPECT_EQ(editor.transferPacket.entries, T);
    EXPECT_EQ(editor.transferPacket.bytes[0], 0);
    EXPECT_EQ(PacketWord(1), (sector % (H * T)) / T) << sector;  // head
    EXPECT_EQ(PacketWord(3), sector / (H * T)) << sector;        // cylinder
    // The index counts from 0, while the sector numbers inside the table count from 1.
    EXPECT_EQ(PacketWord(5), (sector % (H * T)) % T) << sector;  // index into the table
    EXPECT_EQ(PacketWord(7), 1);
    EXPECT_EQ(BufferSector(), ImageSector(sector)) << sector;
  }
  EXPECT_EQ(redraws, static_cast<int>(std::size(sectors)));
  EXPECT_TRUE(dialogs().shown.empty());
}

TEST_F(PhysicalDisk, EveryTableEntryCarriesTheChosenSectorSize) {
  // 512 comes last so that the loop ends with the usual size marked and leaves the menu as it
  // found it.
  for (USHORT size : {USHORT{128}, USHORT{256}, USHORT{1024}, USHORT{512}}) {
    SetChecked(IDM_SECTOR_SIZE_512, size == 512);
    SetChecked(IDM_SECTOR_SIZE_128, size == 128);
    SetChecked(IDM_SECTOR_SIZE_256, size == 256);
    SetChecked(IDM_SECTOR_SIZE_1024, size == 1024);
    std::memset(editor.activeBuffer->bytes, 0x5A, kSectorBufferSize);
    ShowDisk(EditorMode::Disk0, 3);
    ASSERT_NE(editor.transferPacket.bytes, nullptr);
    for (USHORT k = 0; k < editor.transferPacket.entries; ++k) {
      // Entries of four bytes follow the nine-byte header, first the sector number and then the
      // size. For k = 2 they are the words at 17 and 19, and the number is 3.
      EXPECT_EQ(PacketWord(9 + 4u * k), k + 1);
      EXPECT_EQ(PacketWord(11 + 4u * k), size) << k;
    }
    // The whole sector of that size arrives (the data length is the whole
    // 1025-byte buffer) and nothing beyond it.
    const auto expected = FileBytes(disk.path, 3ull * size, size);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), editor.activeBuffer->bytes)) << size;
    // The first byte after the sector keeps its marker. For 1024 this is index 1024, the last byte
    // of the buffer.
    EXPECT_EQ(editor.activeBuffer->bytes[size], 0x5A) << size;
  }
}

TEST_F(PhysicalDisk, AFailedReadInThePartitionViewReportsNothing) {
  // The option makes sector 40 of the image unreadable, so the failure comes from the read itself
  // and not from a bad position.
  UseMedia({DiskStatement(0, disk, ",bad=40")});
  ShowDisk(EditorMode::PartitionView, 40);
  EXPECT_TRUE(dialogs().shown.empty());
  EXPECT_TRUE(os2::dos::TakeRecordedBeeps().empty());
  EXPECT_EQ(redraws, 0);
  // The partition view reads without showing.
  ShowDisk(EditorMode::PartitionView, 0);
  EXPECT_EQ(BufferSector(), ImageSector(0));
  EXPECT_EQ(redraws, 0);
}

TEST_F(PhysicalDisk, AFailedDiskReadDumpsThePacketAndReports) {
  UseMedia({DiskStatement(0, disk, ",bad=40")});
  // The dump takes its number of entries from the volume, not from the disk. Eight keeps it to two
  // rows, although the table holds an entry for every sector of the track.
  editor.fatVolume.bpb.usSectorsPerTrack = 8;
  ShowDisk(EditorMode::Disk0, 40);
  ASSERT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_WARNING_BOX});
  EXPECT_EQ(dialogs().shown[0].upper, "Error !!!\nKELVOR0665");
  EXPECT_EQ(ScreenRow(0), textTable[193]);
  EXPECT_EQ(ScreenRow(20), textTable[194]);
  // Header: command 0, head 0, cylinder 0, index 40, count 1.
  EXPECT_EQ(ScreenRow(1), "00 00 00 00 00 28 00 01 00");
  // Eight entries of the volume's sectors per track, four a row.
  EXPECT_EQ(ScreenRow(2), "01 00 00 02 02 00 00 02 03 00 00 02 04 00 00 02");
  // Each group of four bytes is two words, low byte first: 05 00 is sector 5 and 00 02 is 0x0200,
  // or 512 bytes.
  EXPECT_EQ(ScreenRow(3), "05 00 00 02 06 00 00 02 07 00 00 02 08 00 00 02");
  EXPECT_EQ(ScreenRow(4), "");
  EXPECT_EQ(redraws, 0);
}

TEST_F(PhysicalDisk, AGeometryWithoutHeadsOrSectorsIsNeverDividedBy) {
  editor.mode = EditorMode::Disk0;
  std::memset(editor.activeBuffer->bytes, 0x5A, 512);
  for (auto geometry : {DiskGeometry{10, 0, 63, 0}, DiskGeometry{10, 16, 0, 0}}) {
    dialogs().Clear();
    // The geometry is set by hand and ReadPhysicalSector called directly, because ShowPhysicalDisk
    // would fill in the geometry of the real image first.
    editor.diskGeometry = geometry;
    ReadPhysicalSector(0);
    ASSERT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_WARNING_BOX});
    EXPECT_EQ(dialogs().shown[0].upper, "Error !!!\nKELVOR0665");
    EXPECT_EQ(dialogs().shown[0].lower, textTable[181]);
    // The refusal comes before a packet is built, so neither the packet nor the buffer is touched.
    EXPECT_EQ(editor.transferPacket.bytes, nullptr);
    EXPECT_EQ(editor.activeBuffer->bytes[0], 0x5A);
  }
  // In the partition view the refusal is silent, as every failed read there.
  dialogs().Clear();
  editor.mode = EditorMode::PartitionView;
  // The geometry left by the loop's last pass, without sectors per track, is still in place.
  ReadPhysicalSector(0);
  EXPECT_TRUE(dialogs().shown.empty());
}

class WriteBack : public PhysicalDisk {
 protected:
  void SetUp() override {
    PhysicalDisk::SetUp();
    // Pointing disk.path at the copy also makes ImageSector read the copy. The media must then be
    // set again, since the base SetUp has already attached the original image.
    disk.path = WritableCopy(disk.path, "disk.img");
    UseMedia({DiskStatement(0, disk)});
  }
  void TearDown() override {
    PhysicalDisk::TearDown();
    // Removes the whole folder around the copy, not just the image, so nothing else may be kept
    // there.
    std::filesystem::remove_all(std::filesystem::path(disk.path).parent_path());
  }
};

TEST_F(WriteBack, WritesTheSectorLastReadAfterBothQuestions) {
  // This read fixes the target: sector 100 is now the sector read last. Sector 200 is sampled as a
  // witness that the write stays where it belongs.
  ShowDisk(EditorMode::Disk0, 100);
  const auto before200 = ImageSector(200);
  std::memset(editor.activeBuffer->bytes, 0xA5, 512);
  editor.clean = 0;
  std::string secondTitle, secondBody;
  // One handler per question, used in the order they were registered. The second also copies the
  // texts, which differ between the two boxes.
  dialogs().Expect(IDD_QUESTION_BOX, [](HWND box) { PressButton(box, ID_BOX_YES); });
  dialogs().Expect(IDD_QUESTION_BOX, [&](HWND box) {
    secondTitle = ItemText(box, ID_BOX_UPPER_TEXT);
    secondBody = ItemText(box, ID_BOX_LOWER_TEXT);
    PressButton(box, ID_BOX_YES);
  });
  WriteBackSector(editor.frameWindow);
  EXPECT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_QUESTION_BOX, IDD_QUESTION_BOX}));
  EXPECT_EQ(dialogs().shown[0].upper, textTable[36]);
  EXPECT_EQ(secondTitle, textTable[36]);
  EXPECT_EQ(dialogs().shown[0].lower,
            "The buffer will be written over sector 100, the sector read last\n(the one the status line shows), "
            "whichever sector its bytes came from.\nDo you want to go on ?");
  EXPECT_EQ(secondBody, std::string(textTable[192]) +
                            "\nsector 100 of physical disk 0, the last sector read.\nDo you want to go on ?");
  EXPECT_EQ(ImageSector(100), std::vector<unsigned char>(512, 0xA5));
  EXPECT_EQ(ImageSector(200), before200);
  EXPECT_EQ(editor.clean, 1u);
  EXPECT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_WRITE_FILE_ELEMENT));
  // The successful write disabled both items. They are enabled again because the menu state
  // carries over to later tests.
  EnableItem(IDM_WRITE_BACK_SECTOR, true);
  EnableItem(IDM_WRITE_FILE_ELEMENT, true);
}

TEST_F(WriteBack, EitherNoWritesNothing) {
  ShowDisk(EditorMode::Disk0, 100);
  const auto before = ImageSector(100);
  std::memset(editor.activeBuffer->bytes, 0xA5, 512);
  editor.clean = 0;

  dialogs().Expect(IDD_QUESTION_BOX, [](HWND box) { PressButton(box, ID_BOX_NO); });
  WriteBackSector(editor.frameWindow);
  // A single box shows that the first No ends the command before the second question is asked.
  EXPECT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_QUESTION_BOX});

  dialogs().Clear();
  dialogs().Expect(IDD_QUESTION_BOX, [](HWND box) { PressButton(box, ID_BOX_YES); });
  dialogs().Expect(IDD_QUESTION_BOX, [](HWND box) { PressButton(box, ID_BOX_NO); });
  WriteBackSector(editor.frameWindow);
  EXPECT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_QUESTION_BOX, IDD_QUESTION_BOX}));

  EXPECT_EQ(ImageSector(100), before);
  // The buffer still counts as changed and the command stays enabled, so the user can try the
  // write again.
  EXPECT_EQ(editor.clean, 0u);
  EXPECT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR));
}

TEST_F(WriteBack, NothingIsWrittenBeforeASectorWasRead) {
  // Mode and disk are set by hand instead of through ShowDisk, so a disk is chosen but no read has
  // taken place. The command must stop with a warning before it asks either question.
  editor.mode = EditorMode::Disk0;
  editor.diskSpec[0] = '1';
  editor.diskSpec[1] = ':';
  WriteBackSector(editor.frameWindow);
  ASSERT_EQ(dialogs().Templates(), std::vector<ULONG>{IDD_WARNING_BOX});
  EXPECT_EQ(dialogs().shown[0].lower, textTable[187]);
}

}  // namespace

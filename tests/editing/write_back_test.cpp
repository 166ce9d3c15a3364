// Writing the edited buffer back: only after both questions are answered Yes,
// only to the sector the buffer was read from, and exactly the bytes typed.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "fat/sector_steps.h"
#include "disk/track_layout.h"
#include "editing_harness.h"
#include "view/sector_editor.h"

namespace editing {
namespace {

using WriteBack = EditingTest;

using ChangedBytes = std::vector<std::pair<ULONG, unsigned char>>;

// Types 41 over byte 0 and "Z" over byte 51 of the sector shown.
void TypeTwoBytes() {
  VioSetCurPos(0, 0, editor.presentationSpace);
  TypeAtCursor('4');
  TypeAtCursor('1');
  VioSetCurPos(3, 52, editor.presentationSpace);
  TypeAtCursor('Z');
}

// The texts of the two write-back questions for a sector number.
std::string Formatted(const char* format, unsigned long sector) {
  char text[256];
  std::snprintf(text, sizeof text, format, sector);
  return text;
}
std::string Formatted(const char* format, const char* argument, unsigned long sector) {
  char text[256];
  std::snprintf(text, sizeof text, format, argument, sector);
  return text;
}

TEST_F(WriteBack, BothYesWriteExactlyTheTypedBytesOfTheSectorRead) {
  StartOnDisk(5);
  TypeTwoBytes();
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  Command(IDM_WRITE_BACK_SECTOR);
  ASSERT_EQ(boxes().shown.size(), 2u);
  EXPECT_EQ(boxes().shown[0].upper, textTable[36]);
  EXPECT_EQ(boxes().shown[0].lower, Formatted(textTable[37], 5));
  EXPECT_EQ(boxes().shown[1].upper, textTable[36]);
  EXPECT_EQ(boxes().shown[1].lower, Formatted(textTable[263], textTable[192], 5));
  EXPECT_EQ(ChangedImageBytes(), (ChangedBytes{{5 * kSectorBytes + 0, 0x41}, {5 * kSectorBytes + 51, 'Z'}}));
  EXPECT_EQ(editor.clean, 1u);
  EXPECT_TRUE(IsDisabled(IDM_WRITE_BACK_SECTOR));
  EXPECT_TRUE(IsDisabled(IDM_WRITE_FILE_ELEMENT));
  // The sector is drawn again without highlights.
  EXPECT_EQ(CellAt(0, 0).character, '4');
  EXPECT_EQ(CellAt(0, 1).character, '1');
  EXPECT_NE(CellAt(0, 0).attribute, kEditedCellAttribute);
  EXPECT_NE(CellAt(3, 52).attribute, kEditedCellAttribute);
}

TEST_F(WriteBack, WithoutBothYesNothingIsWritten) {
  struct Case {
    const char* name;
    std::vector<USHORT> answers;  // DID_CANCEL is Escape
    size_t questions;
  };
  const std::vector<Case> cases = {
      {"No to the first question", {ID_BOX_NO}, 1},
      {"Escape at the first question", {DID_CANCEL}, 1},
      {"Yes, then No", {ID_BOX_YES, ID_BOX_NO}, 2},
      {"Yes, then Escape", {ID_BOX_YES, DID_CANCEL}, 2},
  };
  StartOnDisk(5);
  TypeTwoBytes();
  for (const Case& c : cases) {
    boxes().shown.clear();
    for (USHORT answer : c.answers) boxes().Answer(IDD_QUESTION_BOX, answer);
    Command(IDM_WRITE_BACK_SECTOR);
    EXPECT_EQ(boxes().shown.size(), c.questions) << c.name;
    EXPECT_TRUE(ChangedImageBytes().empty()) << c.name;
    EXPECT_EQ(editor.clean, 0u) << c.name;
    EXPECT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR)) << c.name;
    EXPECT_EQ(BufferByte(0), 0x41) << c.name;
  }
}

TEST_F(WriteBack, IsRefusedWhenThePositionMovedWithoutARead) {
  StartOnDisk(5);
  TypeTwoBytes();
  editor.diskSector = 9;  // as a value entry leaves it before its read
  Command(IDM_WRITE_BACK_SECTOR);
  // The status line names sector 9, the buffer holds sector 5: no question,
  // the refusal, and nothing written.
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].templateId, IDD_WARNING_BOX);
  EXPECT_EQ(boxes().shown[0].lower, textTable[187]);
  EXPECT_TRUE(ChangedImageBytes().empty());
}

ULONG PacketField(ULONG offset) {
  return editor.transferPacket.bytes[offset] | (editor.transferPacket.bytes[offset + 1] << 8);
}

TEST_F(WriteBack, AFailedReadRefusesTheWriteUntilASectorIsReadAgain) {
  // Sector 6 cannot be read (nor written).
  StartOnDisk(5, ",bad=6");
  ASSERT_TRUE(BufferHoldsSector(5));
  TypeTwoBytes();
  // Drop the changes and page on: the read of sector 6 fails, the buffer
  // still holds sector 5 with its bytes.
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  NextSector();
  EXPECT_EQ(editor.diskSector, 6u);
  ASSERT_EQ(boxes().shown.size(), 2u);
  EXPECT_EQ(boxes().shown[1].templateId, IDD_WARNING_BOX);  // the read error
  EXPECT_EQ(BufferByte(0), 0x41);
  EXPECT_EQ(editor.transferPacket.bytes, nullptr);

  // The dropped edits are not written after all: the write is refused with
  // no question, whatever is typed meanwhile.
  VioSetCurPos(1, 49, editor.presentationSpace);
  TypeAtCursor('q');
  boxes().shown.clear();
  Command(IDM_WRITE_BACK_SECTOR);
  ASSERT_EQ(boxes().shown.size(), 1u);
  EXPECT_EQ(boxes().shown[0].templateId, IDD_WARNING_BOX);
  EXPECT_EQ(boxes().shown[0].lower, textTable[187]);
  EXPECT_TRUE(ChangedImageBytes().empty());

  // A good read of sector 5 again: the packet describes it (cylinder 0,
  // head 0, index 5) and the write goes there.
  boxes().shown.clear();
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  PreviousSector();
  ASSERT_TRUE(BufferHoldsSector(5));
  ASSERT_NE(editor.transferPacket.bytes, nullptr);
  EXPECT_EQ(PacketField(1), 0u);
  EXPECT_EQ(PacketField(3), 0u);
  EXPECT_EQ(PacketField(5), 5u);
  TypeTwoBytes();
  boxes().shown.clear();
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  Command(IDM_WRITE_BACK_SECTOR);
  EXPECT_EQ(boxes().shown.size(), 2u);
  EXPECT_EQ(ChangedImageBytes(), (ChangedBytes{{5 * kSectorBytes + 0, 0x41}, {5 * kSectorBytes + 51, 'Z'}}));
}

TEST_F(WriteBack, AFailedReadOfAnotherDiskWritesNothingToEitherDisk) {
  // Disk 1 has 9 sectors a track, so the place of disk 0's sector 10
  // (cylinder 0, head 1, index 2) is its sector 11; its own sector 10 is bad.
  const std::string otherImage = folder_ + "/other.img";
  const std::vector<unsigned char> otherBytes(4 * 2 * 9 * kSectorBytes, 0x5A);
  std::ofstream(otherImage, std::ios::binary)
      .write(reinterpret_cast<const char*>(otherBytes.data()), static_cast<std::streamsize>(otherBytes.size()));
  Start("", {"disk 1=" + otherImage + ",chs=4/2/9,bad=10"});
  editor.diskSector = 10;
  Command(IDM_EDIT_DISK_0);
  ASSERT_TRUE(BufferHoldsSector(10));
  TypeTwoBytes();
  // Disk 1 at sector 10: the read fails, the buffer keeps disk 0's sector.
  Command(static_cast<USHORT>(IDM_EDIT_DISK_0 + 1));
  ASSERT_EQ(editor.mode, EditorMode::Disk1);
  ASSERT_EQ(BufferByte(0), 0x41);
  ASSERT_FALSE(IsDisabled(IDM_WRITE_BACK_SECTOR));

  boxes().shown.clear();
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  Command(IDM_WRITE_BACK_SECTOR);
  ASSERT_EQ(boxes().shown.size(), 1u) << "refused before the questions";
  EXPECT_EQ(boxes().shown[0].templateId, IDD_WARNING_BOX);
  EXPECT_EQ(boxes().shown[0].lower, textTable[187]);
  EXPECT_TRUE(ChangedImageBytes().empty());
  std::ifstream in(otherImage, std::ios::binary);
  const std::vector<unsigned char> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, otherBytes);
  EXPECT_EQ(editor.clean, 0u);

  // Back on disk 0 the sector is read afresh, and its write goes there.
  Command(IDM_EDIT_DISK_0);
  ASSERT_TRUE(BufferHoldsSector(10));
  VioSetCurPos(0, 6, editor.presentationSpace);
  TypeAtCursor('0');
  TypeAtCursor('0');
  boxes().shown.clear();
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  Command(IDM_WRITE_BACK_SECTOR);
  EXPECT_EQ(boxes().shown.size(), 2u);
  EXPECT_EQ(ChangedImageBytes(), (ChangedBytes{{10 * kSectorBytes + 2, 0x00}}));
}

TEST_F(WriteBack, AReadOfAnotherSectorMovesTheWriteThere) {
  StartOnDisk(5);
  NextSector();
  ASSERT_EQ(editor.diskSector, 6u);
  ASSERT_NE(OriginalByte(6, 2), 0);
  VioSetCurPos(0, 6, editor.presentationSpace);
  TypeAtCursor('0');
  TypeAtCursor('0');
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
  Command(IDM_WRITE_BACK_SECTOR);
  EXPECT_EQ(ChangedImageBytes(), (ChangedBytes{{6 * kSectorBytes + 2, 0x00}}));
}

}  // namespace
}  // namespace editing

/*
 * Checks the editor's state record: the stored numbers of its modes, its colour codes, its start
 * values and the memory it points to. The start values are read from a fresh local record, while
 * the memory tests use the global one. There AllocateWorkMemory has to come before any use of the
 * buffers, and FreeWorkMemory or ResetEditorState gives them up and leaves null pointers.
 */
#include <gtest/gtest.h>

#include "core/editor_state.h"

namespace {

using kelvor::EditorMode;

// The numbers have gaps, for example from 1 to 3 and from 13 to 16, so each mode is compared with
// its own number; an enumerator added or moved without a fixed value would show up here.
TEST(EditorState, ModesKeepTheirStoredNumbers) {
  struct Case {
    EditorMode mode;
    int number;
  };
  const Case cases[] = {
      {EditorMode::Idle, 0},           {EditorMode::Busy, 1},          {EditorMode::SurfaceDiskette, 3},
      {EditorMode::SurfaceDisk, 4},    {EditorMode::FileOpened, 5},    {EditorMode::FileForward, 6},
      {EditorMode::FileBackward, 7},   {EditorMode::FilePointerSet, 8}, {EditorMode::Disk0, 10},
      {EditorMode::Disk1, 11},         {EditorMode::Disk2, 12},        {EditorMode::Disk3, 13},
      {EditorMode::PartitionView, 16}, {EditorMode::Volume, 20},       {EditorMode::Map, 40},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<int>(c.mode), c.number);
  static_assert(sizeof(EditorMode) == 1, "the mode is stored in 8 bits");
  for (unsigned disk = 0; disk < 4; ++disk) {
    // Disk number and mode convert both ways: disk 2 gives mode 12, and mode 12 gives disk 2
    // again.
    EXPECT_EQ(kelvor::DiskMode(disk), static_cast<EditorMode>(10 + disk));
    EXPECT_EQ(kelvor::DiskNumberOf(kelvor::DiskMode(disk)), disk);
    EXPECT_TRUE(kelvor::IsDiskMode(kelvor::DiskMode(disk)));
  }
  // PartitionView is 16 and FilePointerSet is 8, the nearest listed modes above and below the disk
  // modes 10 to 13.
  EXPECT_FALSE(kelvor::IsDiskMode(EditorMode::PartitionView));
  EXPECT_FALSE(kelvor::IsDiskMode(EditorMode::FilePointerSet));
}

TEST(EditorState, ColourCodesAndAttributes) {
  const unsigned char expected[] = {0x0, 0xF, 0x4, 0x2, 0x1};
  for (unsigned index = 0; index < 5; ++index) EXPECT_EQ(kelvor::ColourCode(index), expected[index]);
  // The background comes first and takes the upper four bits: blue has code 1 and white code F,
  // which gives 0x1F.
  EXPECT_EQ(kelvor::ColourAttribute(kelvor::Blue, kelvor::White), 0x1F);
  EXPECT_EQ(kelvor::ColourAttribute(kelvor::Black, kelvor::Red), 0x04);
  // A damaged index never reads beyond the five codes.
  EXPECT_EQ(kelvor::ColourCode(200), 0x0);
}

TEST(EditorState, DefaultsAfterStart) {
  const kelvor::EditorState state;
  EXPECT_EQ(state.mode, EditorMode::Idle);
  EXPECT_EQ(state.surveyScope, 'A');
  EXPECT_EQ(state.clean, 1u);
  EXPECT_EQ(state.blockShown, 0u);
  EXPECT_EQ(state.foregroundIndex, kelvor::White);
  EXPECT_EQ(state.backgroundIndex, kelvor::Blue);
  // This has to agree with the two indexes above: white on blue is 0x1F.
  EXPECT_EQ(state.textAttribute, 0x1F);
  EXPECT_EQ(state.fontCellWidth, 8u);
  EXPECT_EQ(state.fontCellHeight, 8u);
  EXPECT_EQ(state.psColumns, 76);
  EXPECT_EQ(state.psRows, 32);
  EXPECT_EQ(state.errorMode, 0);
  EXPECT_EQ(state.diskSector, 0u);
  EXPECT_EQ(state.volumeSector, 0u);
  EXPECT_EQ(state.diskSpec[0], 0);
  EXPECT_EQ(state.driveSpec[0], 0);
  EXPECT_EQ(state.nonDosMode, 0u);
  EXPECT_EQ(state.diskGeometry.totalSectors, 0u);
  static_assert(sizeof(kelvor::SectorBuffer) == 1025, "a sector buffer is 1025 bytes");
}

TEST(EditorState, WorkMemoryStartsWithItsPatterns) {
  ASSERT_TRUE(kelvor::AllocateWorkMemory());
  const auto& state = kelvor::editor;
  for (unsigned i = 0; i < 512; ++i) {
    EXPECT_EQ(state.firstBuffer->bytes[i], 0xF6) << i;
    // The second buffer counts upwards and starts again after 255, so byte 255 holds 0xFF and byte
    // 256 holds 0.
    EXPECT_EQ(state.secondBuffer->bytes[i], i % 256) << i;
  }
  for (int line = 0; line < kelvor::kMapTextLineCount; ++line) {
    for (int c = 0; c < kelvor::kMapTextLineLength; ++c) EXPECT_EQ(state.mapTextLines[line][c], 0);
  }
  // The active buffer is a second pointer to one of the two buffers, not memory of its own. It has
  // to be cleared with them, or it would keep the address of freed memory.
  kelvor::editor.activeBuffer = state.secondBuffer;
  kelvor::FreeWorkMemory();
  EXPECT_EQ(state.firstBuffer, nullptr);
  EXPECT_EQ(state.secondBuffer, nullptr);
  EXPECT_EQ(state.activeBuffer, nullptr);
  EXPECT_EQ(state.mapTextLines, nullptr);
}

// Gives redrawSectorView a value other than null, so that its reset can be seen.
void RedrawNothing() {}

// Everything a run leaves in the record goes back to the start, the fields
// kept beside the record before as well.
TEST(EditorState, TheResetGivesTheStartStateAndFreesWhatTheRecordOwns) {
  auto& state = kelvor::editor;
  ASSERT_TRUE(kelvor::AllocateWorkMemory());
  state.activeBuffer = state.firstBuffer;
  // The record takes over this array: the test does not delete it, and the reset clears the
  // pointer to it.
  state.transferPacket.bytes = new unsigned char[13]();
  state.transferPacket.entries = 1;
  state.transferPacket.origin = 'C';
  state.redrawSectorView = RedrawNothing;
  // Each field set here gets a value different from its start value; one left at its default would
  // pass even if the reset forgot it.
  state.dumpFile = 7;
  state.partitionDisk = 2;
  state.extendedBase = 4096;
  state.optionsRecord[7] = 'm';
  state.elementFile = "C:\\ELEMENT.BIN";
  state.argumentFile = "C:\\ARGUMENT.BIN";
  state.shownOffset = 1024;
  state.mode = EditorMode::Volume;

  kelvor::ResetEditorState();

  EXPECT_EQ(state.mode, EditorMode::Idle);
  EXPECT_EQ(state.firstBuffer, nullptr);
  EXPECT_EQ(state.activeBuffer, nullptr);
  EXPECT_EQ(state.transferPacket.bytes, nullptr);
  EXPECT_EQ(state.transferPacket.entries, 0u);
  EXPECT_EQ(state.transferPacket.origin, 0);
  EXPECT_EQ(state.redrawSectorView, nullptr);
  EXPECT_EQ(state.dumpFile, static_cast<HFILE>(NULLHANDLE));
  EXPECT_EQ(state.partitionDisk, 0u);
  EXPECT_EQ(state.extendedBase, 0u);
  EXPECT_EQ(state.optionsRecord[7], 0);
  EXPECT_TRUE(state.elementFile.empty());
  EXPECT_TRUE(state.argumentFile.empty());
  EXPECT_EQ(state.shownOffset, 0u);
}

}  // namespace

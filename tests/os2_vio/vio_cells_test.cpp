// The AVIO calls' effect on the cell buffer of a presentation space.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/gpi/gpi_seams.h"
#include "os2/vio/vio_seams.h"

namespace {

// Makes the Vio calls on presentation spaces and checks what they leave in the cell buffer, the
// cursor, the origin and the cell size. The VioCells fixture creates a fresh space for each test
// and takes the buffer's address from VioGetBuf. Its tests mostly look at the bytes directly, so a
// write is not judged by the matching read call. The VioSpaces tests create and destroy their own
// spaces, because they vary the format, the arguments or the lifetime.
constexpr SHORT kRows = 32;
constexpr SHORT kColumns = 76;
// A FORMAT_4BYTE cell is the character, the attribute and two extended bytes, in that order.
constexpr int kCellBytes = 4;

// gtest builds a new fixture object for each test, so cells, cursor and origin changed by one test
// do not reach the next.
class VioCells : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests use buffer_ without
  // checking it for null.
  void SetUp() override {
    ASSERT_EQ(VioCreatePS(&hvps_, kRows, kColumns, FORMAT_4BYTE, 0x1F, NULLHANDLE), NO_ERROR);
    ULONG address = 0;
    USHORT length = 0;
    ASSERT_EQ(VioGetBuf(&address, &length, hvps_), NO_ERROR);
    // The address arrives as an integer and is widened to pointer size before the cast. The memory
    // belongs to the space: the fixture does not free it and must not use it after VioDestroyPS.
    buffer_ = reinterpret_cast<BYTE*>(static_cast<std::uintptr_t>(address));
    length_ = length;
  }
  // Expects success, so a test must not destroy hvps_ itself.
  void TearDown() override { EXPECT_EQ(VioDestroyPS(hvps_), NO_ERROR); }

  // Cells lie row after row without gaps: Cell(4, 70) is at byte (4 * 76 + 70) * 4 = 1496. The
  // position is not checked against the space.
  const BYTE* Cell(int row, int column) const {
    return buffer_ + (row * kColumns + column) * kCellBytes;
  }
  // A copy, so it keeps the old bytes for comparison after later calls change the buffer.
  std::vector<BYTE> Snapshot() const { return std::vector<BYTE>(buffer_, buffer_ + length_); }
  // Takes the first byte of each cell. A count past the last column continues in the next row,
  // just as the buffer does; the caller keeps it within the space.
  std::string Characters(int row, int column, int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) {
      const int index = row * kColumns + column + i;
      text += static_cast<char>(buffer_[index * kCellBytes]);
    }
    return text;
  }

  HVPS hvps_ = NULLHANDLE;
  BYTE* buffer_ = nullptr;
  USHORT length_ = 0;
};

TEST_F(VioCells, NewSpaceIsBlankInTheGivenAttribute) {
  // 32 * 76 * 4 = 9728 bytes, which fits the USHORT length.
  EXPECT_EQ(length_, kRows * kColumns * kCellBytes);
  for (int i = 0; i < kRows * kColumns; ++i) {
    const BYTE* cell = buffer_ + i * kCellBytes;
    ASSERT_EQ(cell[0], ' ');
    ASSERT_EQ(cell[1], 0x1F);
    ASSERT_EQ(cell[2], 0);
    ASSERT_EQ(cell[3], 0);
  }
  // The height comes before the width in the cell size calls, the reverse of the usual x, y order.
  SHORT cy = 0, cx = 0;
  ASSERT_EQ(VioGetDeviceCellSize(&cy, &cx, hvps_), NO_ERROR);
  EXPECT_EQ(cx, 8);
  EXPECT_EQ(cy, 16);
}

TEST_F(VioCells, BufferAddressIsTheCellBufferItself) {
  // A write through the address VioGetBuf gave is what VioReadCellStr reads.
  buffer_[(3 * kColumns + 5) * kCellBytes] = 'Q';
  buffer_[(3 * kColumns + 5) * kCellBytes + 1] = 0x4E;
  char cell[4] = {};
  // The length is in and out: the room in bytes going in, the bytes delivered coming back.
  USHORT length = sizeof cell;
  ASSERT_EQ(VioReadCellStr(cell, &length, 3, 5, hvps_), NO_ERROR);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(cell[0], 'Q');
  EXPECT_EQ(static_cast<BYTE>(cell[1]), 0x4E);
}

TEST_F(VioCells, CharStrWritesCharactersOnlyAndRunsIntoTheNextRow) {
  const std::string text = "0123456789";
  // Columns 70 to 75 take six characters, and the other four start row 5 at column 0.
  ASSERT_EQ(VioWrtCharStr(text.data(), text.size(), 4, 70, hvps_), NO_ERROR);
  EXPECT_EQ(Characters(4, 70, 6), "012345");
  EXPECT_EQ(Characters(5, 0, 4), "6789");
  // The attribute is still the one given at creation, since this call writes characters only.
  EXPECT_EQ(Cell(4, 70)[1], 0x1F);
  EXPECT_EQ(Characters(5, 4, 1), " ");
}

TEST_F(VioCells, WritesStopAtTheEndOfTheSpace) {
  const std::string text(20, 'x');
  // Five of the 20 characters fit from column 71 of the last row. The rest are dropped, and the
  // call still succeeds.
  ASSERT_EQ(VioWrtCharStr(text.data(), text.size(), kRows - 1, kColumns - 5, hvps_), NO_ERROR);
  EXPECT_EQ(Characters(kRows - 1, kColumns - 5, 5), "xxxxx");
  BYTE cell[4] = {'#', 0x70, 0, 0};
  // 1000 cells are asked for and two fit, in columns 74 and 75; the 'x' in column 73 must survive.
  ASSERT_EQ(VioWrtNCell(cell, 1000, kRows - 1, kColumns - 2, hvps_), NO_ERROR);
  EXPECT_EQ(Cell(kRows - 1, kColumns - 1)[0], '#');
  EXPECT_EQ(Cell(kRows - 1, kColumns - 3)[0], 'x');
}

// The call takes the handle as a parameter, so the table can be built without capturing the
// fixture.
struct OutOfSpaceCase {
  const char* name;
  std::function<APIRET16(HVPS)> call;
  APIRET16 expected;
};

TEST_F(VioCells, CallsOutsideTheSpaceFailAndChangeNothing) {
  // These are static so that the lambdas below can use them without a capture.
  static const char kText[] = "must not appear";
  static BYTE cell[4] = {'!', 0x47, 1, 2};
  static BYTE attribute = 0x70;
  const OutOfSpaceCase cases[] = {
      {"WrtCharStr row 32", [](HVPS h) { return VioWrtCharStr(kText, 15, 32, 0, h); }, ERROR_VIO_ROW},
      {"WrtCharStr row 63", [](HVPS h) { return VioWrtCharStr(kText, 15, 63, 0, h); }, ERROR_VIO_ROW},
      {"WrtCharStr col 76", [](HVPS h) { return VioWrtCharStr(kText, 15, 0, 76, h); }, ERROR_VIO_COL},
      {"WrtCharStrAtt row", [](HVPS h) { return VioWrtCharStrAtt(kText, 15, 40, 0, &attribute, h); }, ERROR_VIO_ROW},
      {"WrtNCell row", [](HVPS h) { return VioWrtNCell(cell, 3, 32, 48, h); }, ERROR_VIO_ROW},
      {"WrtNCell col", [](HVPS h) { return VioWrtNCell(cell, 3, 0, 200, h); }, ERROR_VIO_COL},
      {"WrtNAttr row", [](HVPS h) { return VioWrtNAttr(&attribute, 76, 32, 0, h); }, ERROR_VIO_ROW},
      {"WrtNChar col", [](HVPS h) { return VioWrtNChar(kText, 5, 31, 76, h); }, ERROR_VIO_COL},
      {"WrtCellStr row", [](HVPS h) { return VioWrtCellStr(reinterpret_cast<PCCH>(cell), 4, 99, 0, h); }, ERROR_VIO_ROW},
      {"ScrollUp row", [](HVPS h) { return VioScrollUp(32, 0, 40, 75, 1, cell, h); }, ERROR_VIO_ROW},
      {"SetCurPos row", [](HVPS h) { return VioSetCurPos(32, 0, h); }, ERROR_VIO_ROW},
      {"SetCurPos col", [](HVPS h) { return VioSetCurPos(0, 76, h); }, ERROR_VIO_COL},
      {"SetOrg row", [](HVPS h) { return VioSetOrg(32, 0, h); }, ERROR_VIO_ROW},
      {"SetOrg negative col", [](HVPS h) { return VioSetOrg(0, -1, h); }, ERROR_VIO_COL},
      {"WrtCharStr null text", [](HVPS h) { return VioWrtCharStr(nullptr, 3, 0, 0, h); }, ERROR_VIO_INVALID_PARMS},
  };
  // Compared after each call, so a call that reports its error but has already written some cells
  // is caught by name.
  const std::vector<BYTE> before = Snapshot();
  for (const OutOfSpaceCase& c : cases) {
    EXPECT_EQ(c.call(hvps_), c.expected) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
  }
  // Starting from 9 shows that the query really wrote its zeros. The refused VioSetCurPos and
  // VioSetOrg calls must not have moved anything.
  USHORT row = 9, column = 9;
  ASSERT_EQ(VioGetCurPos(&row, &column, hvps_), NO_ERROR);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  SHORT originRow = 9, originColumn = 9;
  ASSERT_EQ(VioGetOrg(&originRow, &originColumn, hvps_), NO_ERROR);
  EXPECT_EQ(originRow, 0);
  EXPECT_EQ(originColumn, 0);
}

// The five writes go to separate rows and are checked together afterwards, so one that strays into
// another's cells also shows up.
TEST_F(VioCells, EachWriteChangesItsPartOfTheCell) {
  BYTE attribute = 0x4E;
  const char star = '*';
  const char pair[] = "AB";
  // The extended bytes are not zero, so copying only the character and attribute would fail the
  // comparison.
  BYTE cell[4] = {0x10, 0xDE, 0x55, 0x66};
  const char cells[] = {'C', 0x02, 0x03, 0x04, 'D', 0x05, 0x06, 0x07};

  ASSERT_EQ(VioWrtNAttr(&attribute, 3, 1, 0, hvps_), NO_ERROR);
  ASSERT_EQ(VioWrtNChar(&star, 2, 2, 10, hvps_), NO_ERROR);
  // The length 2 leaves out the terminating null of the array.
  ASSERT_EQ(VioWrtCharStrAtt(pair, 2, 3, 0, &attribute, hvps_), NO_ERROR);
  // 28 of the 32 cells fill row 6 from column 48 to 75, and the last four take columns 0 to 3 of
  // row 7.
  ASSERT_EQ(VioWrtNCell(cell, 32, 6, 48, hvps_), NO_ERROR);
  // The length counts bytes, not cells: eight bytes are two cells.
  ASSERT_EQ(VioWrtCellStr(cells, sizeof cells, 5, 1, hvps_), NO_ERROR);

  // VioWrtNAttr: attributes of three cells, characters kept.
  EXPECT_EQ(Cell(1, 0)[0], ' ');
  EXPECT_EQ(Cell(1, 2)[1], 0x4E);
  EXPECT_EQ(Cell(1, 3)[1], 0x1F);
  // VioWrtNChar: characters only.
  EXPECT_EQ(Characters(2, 10, 3), "** ");
  EXPECT_EQ(Cell(2, 10)[1], 0x1F);
  // VioWrtCharStrAtt: characters and the one attribute byte; extended bytes kept.
  EXPECT_EQ(Characters(3, 0, 2), "AB");
  EXPECT_EQ(Cell(3, 1)[1], 0x4E);
  // A new space has zero here, and a write of character and attribute must leave it so.
  EXPECT_EQ(Cell(3, 1)[2], 0);
  // VioWrtNCell: all four bytes, 32 cells from (6, 48) running into row 7.
  EXPECT_EQ(std::memcmp(Cell(6, 48), cell, 4), 0);
  EXPECT_EQ(std::memcmp(Cell(6, 75), cell, 4), 0);
  EXPECT_EQ(std::memcmp(Cell(7, 3), cell, 4), 0);
  EXPECT_EQ(Cell(7, 4)[0], ' ');
  EXPECT_EQ(Cell(6, 47)[0], ' ');
  // VioWrtCellStr: whole cells as given.
  EXPECT_EQ(std::memcmp(Cell(5, 1), cells, 8), 0);
}

TEST_F(VioCells, ReadsReturnWhatIsThereAndStopAtTheEnd) {
  const char text[] = "hello";
  ASSERT_EQ(VioWrtCharStr(text, 5, kRows - 1, kColumns - 5, hvps_), NO_ERROR);
  char characters[32] = {};
  // The buffer has room for 32 characters but only five cells remain, so the length comes back as
  // 5.
  USHORT length = sizeof characters;
  ASSERT_EQ(VioReadCharStr(characters, &length, kRows - 1, kColumns - 5, hvps_), NO_ERROR);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(std::string(characters, 5), "hello");

  char cells[64] = {};
  // 10 / 4 gives two whole cells, hence 8 bytes returned; the cells array is larger than that.
  length = 10;  // not a whole number of cells: whole cells only
  ASSERT_EQ(VioReadCellStr(cells, &length, kRows - 1, kColumns - 5, hvps_), NO_ERROR);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(cells[0], 'h');
  // Byte 4 starts the second cell, and byte 5 is its attribute.
  EXPECT_EQ(cells[4], 'e');
  EXPECT_EQ(static_cast<BYTE>(cells[5]), 0x1F);

  length = sizeof cells;
  EXPECT_EQ(VioReadCellStr(cells, &length, kRows, 0, hvps_), ERROR_VIO_ROW);
}

TEST_F(VioCells, ScrollingMovesRowsAndFillsTheFreedOnes) {
  // Rows 0 to 4 become "aaaa" to "eeee" in columns 0 to 3, so a moved row can be recognised by its
  // letter.
  for (USHORT row = 0; row < 5; ++row) {
    const char mark = static_cast<char>('a' + row);
    ASSERT_EQ(VioWrtNChar(&mark, 4, row, 0, hvps_), NO_ERROR);
  }
  BYTE fill[4] = {'.', 0x07, 0, 0};
  // The arguments are top, left, bottom, right and the number of lines. Scrolling up by two leaves
  // c, d, e and two filled rows.
  ASSERT_EQ(VioScrollUp(0, 0, 4, 3, 2, fill, hvps_), NO_ERROR);
  // The fifth character lies outside the rectangle and stays blank.
  EXPECT_EQ(Characters(0, 0, 5), "cccc ");
  EXPECT_EQ(Characters(2, 0, 4), "eeee");
  EXPECT_EQ(Characters(3, 0, 4), "....");
  EXPECT_EQ(Cell(4, 3)[1], 0x07);
  // Works on the result of the first scroll: the fill enters at row 0 and the c row moves from 0
  // to 1.
  ASSERT_EQ(VioScrollDn(0, 0, 4, 3, 1, fill, hvps_), NO_ERROR);
  EXPECT_EQ(Characters(0, 0, 4), "....");
  EXPECT_EQ(Characters(1, 0, 4), "cccc");
  // 0xFFFF lines blank the whole rectangle.
  ASSERT_EQ(VioScrollUp(0, 0, 0xFFFF, 0xFFFF, 0xFFFF, fill, hvps_), NO_ERROR);
  // The rectangle's 0xFFFF corners are cut to the space rather than refused, so the last cells of
  // row 31 are filled too.
  EXPECT_EQ(Characters(31, 70, 6), "......");
}

TEST_F(VioCells, CursorOriginAndCellSizeAreKept) {
  ASSERT_EQ(VioSetCurPos(31, 75, hvps_), NO_ERROR);
  USHORT row = 0, column = 0;
  ASSERT_EQ(VioGetCurPos(&row, &column, hvps_), NO_ERROR);
  EXPECT_EQ(row, 31);
  EXPECT_EQ(column, 75);

  VIOCURSORINFO block{0, 15, 0, 1};
  ASSERT_EQ(VioSetCurType(&block, hvps_), NO_ERROR);
  VIOCURSORINFO read{};
  ASSERT_EQ(VioGetCurType(&read, hvps_), NO_ERROR);
  EXPECT_EQ(read.yStart, 0);
  EXPECT_EQ(read.cEnd, 15);
  EXPECT_EQ(read.cx, 0);
  EXPECT_EQ(read.attr, 1);
  // -1 becomes 0xFFFF in the unsigned field, the attribute that hides the cursor. It has to read
  // back unchanged.
  VIOCURSORINFO hidden{0, 15, 0, static_cast<USHORT>(-1)};
  ASSERT_EQ(VioSetCurType(&hidden, hvps_), NO_ERROR);
  ASSERT_EQ(VioGetCurType(&read, hvps_), NO_ERROR);
  EXPECT_EQ(read.attr, 0xFFFF);

  // Row first, then column, both different from the initial 0, 0.
  ASSERT_EQ(VioSetOrg(16, 6, hvps_), NO_ERROR);
  SHORT originRow = 0, originColumn = 0;
  ASSERT_EQ(VioGetOrg(&originRow, &originColumn, hvps_), NO_ERROR);
  EXPECT_EQ(originRow, 16);
  EXPECT_EQ(originColumn, 6);
}

TEST_F(VioCells, CellSizesFromFiveByEightToSixteenByThirtyTwoAreGranted) {
  struct SizeCase {
    SHORT cy;
    SHORT cx;
    bool granted;
  };
  // Each row gives height before width. The limits themselves are granted, 8 by 5 and 32 by 16;
  // one step beyond in either direction is refused, as are zero and negative sizes.
  const SizeCase cases[] = {{8, 5, true},   {30, 12, true}, {16, 8, true},   {12, 5, true},
                            {32, 16, true}, {28, 14, true}, {7, 5, false},   {8, 4, false},
                            {33, 16, false}, {32, 17, false}, {0, 0, false}, {-8, 8, false}};
  for (const SizeCase& c : cases) {
    // Sets a known size before each case. No granted case equals it, so a refused call can be seen
    // to keep it and a granted one to replace it.
    ASSERT_EQ(VioSetDeviceCellSize(14, 8, hvps_), NO_ERROR);
    const APIRET16 rc = VioSetDeviceCellSize(c.cy, c.cx, hvps_);
    SHORT cy = 0, cx = 0;
    ASSERT_EQ(VioGetDeviceCellSize(&cy, &cx, hvps_), NO_ERROR);
    if (c.granted) {
      EXPECT_EQ(rc, NO_ERROR) << c.cx << "x" << c.cy;
      EXPECT_EQ(cx, c.cx);
      EXPECT_EQ(cy, c.cy);
    } else {
      // Only the refusal is checked, not which error code it returns.
      EXPECT_NE(rc, NO_ERROR) << c.cx << "x" << c.cy;
      EXPECT_EQ(cx, 8);
      EXPECT_EQ(cy, 14);
    }
  }
}

TEST_F(VioCells, UnknownHandlesAreRefused) {
  // Relies on the number 1000 above the fixture's own handle not being the handle of a space.
  const HVPS unknown = hvps_ + 1000;
  char text[4] = "abc";
  BYTE cell[4] = {};
  USHORT length = 4;
  USHORT row = 0, column = 0;
  SHORT srow = 0, scolumn = 0;
  VIOCURSORINFO info{};
  ULONG address = 0;
  // The lambdas refer to the locals above, so they must run before this test returns, as the loop
  // below does.
  const std::vector<std::function<APIRET16()>> calls = {
      [&] { return VioWrtCharStr(text, 3, 0, 0, unknown); },
      [&] { return VioWrtNCell(cell, 1, 0, 0, unknown); },
      [&] { return VioWrtNAttr(cell, 1, 0, 0, unknown); },
      [&] { return VioReadCellStr(text, &length, 0, 0, unknown); },
      [&] { return VioSetCurPos(0, 0, unknown); },
      [&] { return VioGetCurPos(&row, &column, unknown); },
      [&] { return VioSetCurType(&info, unknown); },
      [&] { return VioSetOrg(0, 0, unknown); },
      [&] { return VioGetOrg(&srow, &scolumn, unknown); },
      [&] { return VioSetDeviceCellSize(16, 8, unknown); },
      [&] { return VioGetBuf(&address, &length, unknown); },
      [&] { return VioShowPS(32, 76, 0, unknown); },
      [&] { return VioAssociate(NULLHANDLE, unknown); },
      [&] { return VioDestroyPS(unknown); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i](), ERROR_VIO_INVALID_HANDLE) << "call " << i;
  }
}

TEST(VioSpaces, CreationChecksItsArguments) {
  HVPS hvps = NULLHANDLE;
  EXPECT_EQ(VioCreatePS(&hvps, 0, 80, FORMAT_4BYTE, 7, NULLHANDLE), ERROR_VIO_ROW);
  EXPECT_EQ(VioCreatePS(&hvps, 25, 0, FORMAT_4BYTE, 7, NULLHANDLE), ERROR_VIO_COL);
  EXPECT_EQ(VioCreatePS(&hvps, 25, 80, 2, 7, NULLHANDLE), ERROR_VIO_INVALID_PARMS);
  // 200 * 200 * 4 = 160000 bytes, more than the 65535 that a USHORT length can express.
  EXPECT_EQ(VioCreatePS(&hvps, 200, 200, FORMAT_4BYTE, 7, NULLHANDLE), ERROR_VIO_INVALID_LENGTH);
  EXPECT_EQ(VioCreatePS(nullptr, 25, 80, FORMAT_4BYTE, 7, NULLHANDLE), ERROR_VIO_INVALID_PARMS);
}

TEST(VioSpaces, TwoByteCellsHoldCharacterAndAttribute) {
  HVPS hvps = NULLHANDLE;
  ASSERT_EQ(VioCreatePS(&hvps, 25, 80, FORMAT_CGA, 0x07, NULLHANDLE), NO_ERROR);
  ULONG address = 0;
  USHORT length = 0;
  ASSERT_EQ(VioGetBuf(&address, &length, hvps), NO_ERROR);
  EXPECT_EQ(length, 25 * 80 * 2);
  BYTE cell[2] = {'Z', 0x2F};
  // Two cells are asked for at the last position, row 24, column 79.
  ASSERT_EQ(VioWrtNCell(cell, 2, 24, 79, hvps), NO_ERROR);  // one cell fits
  const BYTE* buffer = reinterpret_cast<const BYTE*>(static_cast<std::uintptr_t>(address));
  // The buffer is 4000 bytes long, so the last cell is at 3998 and 3999. The one before it, at
  // 3996, must still be blank.
  EXPECT_EQ(buffer[length - 2], 'Z');
  EXPECT_EQ(buffer[length - 1], 0x2F);
  EXPECT_EQ(buffer[length - 4], ' ');
  EXPECT_EQ(VioDestroyPS(hvps), NO_ERROR);
  // The handle is dead after the first destroy. The buffer pointer is dead with it and is not read
  // again.
  EXPECT_EQ(VioDestroyPS(hvps), ERROR_VIO_INVALID_HANDLE);
}

TEST(VioSpaces, ConfigurationAnswersItsLengthThenAVga) {
  VIOCONFIGINFO info{};
  // A length of 2 covers only cb itself: the call answers with the full size of the record, which
  // the next request uses.
  info.cb = 2;
  ASSERT_EQ(VioGetConfig(VIO_CONFIG_CURRENT, &info, NULLHANDLE), NO_ERROR);
  EXPECT_EQ(info.cb, sizeof(VIOCONFIGINFO));
  const USHORT full = info.cb;
  // Clears the first answer with a pattern that cannot pass for the expected values. It overwrites
  // cb as well, so cb is set again before the call.
  std::memset(&info, 0xEE, sizeof info);
  info.cb = full;
  ASSERT_EQ(VioGetConfig(VIO_CONFIG_CURRENT, &info, NULLHANDLE), NO_ERROR);
  EXPECT_EQ(info.cb, full);
  EXPECT_EQ(info.adapter, DISPLAY_VGA);
  EXPECT_EQ(info.display, MONITOR_851X_COLOR);
  // A shorter request is filled as far as it goes.
  VIOCONFIGINFO part{};
  // Six bytes reach adapter but not cbMemory, so the 12345 placed there must survive.
  part.cb = 6;
  part.cbMemory = 12345;
  ASSERT_EQ(VioGetConfig(VIO_CONFIG_CURRENT, &part, NULLHANDLE), NO_ERROR);
  EXPECT_EQ(part.cb, 6);
  EXPECT_EQ(part.adapter, DISPLAY_VGA);
  const ULONG untouched = part.cbMemory;  // the record is packed: read it by value
  EXPECT_EQ(untouched, 12345u);
  // One byte is too short even for the cb field, so the request is refused.
  part.cb = 1;
  EXPECT_EQ(VioGetConfig(VIO_CONFIG_CURRENT, &part, NULLHANDLE), ERROR_VIO_INVALID_LENGTH);
}

TEST(VioSpaces, AssociationFollowsTheWindowDeviceContext) {
  HVPS first = NULLHANDLE, second = NULLHANDLE;
  ASSERT_EQ(VioCreatePS(&first, 4, 10, FORMAT_4BYTE, 0x07, NULLHANDLE), NO_ERROR);
  ASSERT_EQ(VioCreatePS(&second, 4, 10, FORMAT_4BYTE, 0x07, NULLHANDLE), NO_ERROR);
  // No window is created: the association is tested with a bare handle number.
  const HWND window = 0x7001;
  const HDC dc = WinOpenWindowDC(window);
  ASSERT_NE(dc, NULLHANDLE);
  // Opening the device context again for the same window gives the same handle, not a second one.
  EXPECT_EQ(WinOpenWindowDC(window), dc);
  EXPECT_EQ(os2::gpi::WindowOfDC(dc), window);

  EXPECT_EQ(os2::vio::PresentationSpaceOf(window), NULLHANDLE);
  ASSERT_EQ(VioAssociate(dc, first), NO_ERROR);
  EXPECT_EQ(os2::vio::PresentationSpaceOf(window), first);
  // One space a window: associating another detaches the first.
  ASSERT_EQ(VioAssociate(dc, second), NO_ERROR);
  EXPECT_EQ(os2::vio::PresentationSpaceOf(window), second);
  // A null device context detaches the space, leaving the window with none.
  ASSERT_EQ(VioAssociate(NULLHANDLE, second), NO_ERROR);
  EXPECT_EQ(os2::vio::PresentationSpaceOf(window), NULLHANDLE);
  // first was detached when second took its place; the unknown device context must not attach it
  // anywhere.
  EXPECT_EQ(VioAssociate(0x12345678, first), ERROR_VIO_INVALID_HANDLE);
  ASSERT_EQ(VioAssociate(dc, first), NO_ERROR);
  // Destroying a space that is still associated must also clear the window's link, or the window
  // would keep a dead handle.
  ASSERT_EQ(VioDestroyPS(first), NO_ERROR);
  EXPECT_EQ(os2::vio::PresentationSpaceOf(window), NULLHANDLE);
  ASSERT_EQ(VioDestroyPS(second), NO_ERROR);
}

TEST(VioSpaces, ShowingChecksTheRange) {
  HVPS hvps = NULLHANDLE;
  ASSERT_EQ(VioCreatePS(&hvps, 32, 76, FORMAT_4BYTE, 0x07, NULLHANDLE), NO_ERROR);
  EXPECT_EQ(VioShowPS(32, 76, 0, hvps), NO_ERROR);  // not associated: nothing to show
  // The offset counts cells here: 32 * 76 = 2432 is one past the last cell, 2431.
  EXPECT_EQ(VioShowPS(32, 76, 32 * 76, hvps), ERROR_VIO_INVALID_PARMS);
  // VioShowBuf counts bytes instead, so the whole space is 9728 of them, and an offset of 9728
  // already lies outside.
  EXPECT_EQ(VioShowBuf(0, 32 * 76 * 4, hvps), NO_ERROR);
  EXPECT_EQ(VioShowBuf(32 * 76 * 4, 4, hvps), ERROR_VIO_INVALID_LENGTH);
  EXPECT_EQ(VioDestroyPS(hvps), NO_ERROR);
}

}  // namespace

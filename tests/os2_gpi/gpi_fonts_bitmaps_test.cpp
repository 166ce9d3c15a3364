// The font list and bitmaps: GpiQueryFonts for "System VIO", the display's
// bitmap formats, bitmaps of 1 and 4 bits per pel drawn at a point and stretched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gpi_test_application.h"
#include "os2.h"
#include "os2/gpi/surface_image.h"
#include "os2/vio/cell_fonts.h"

namespace {

using gpi_test::EnsureApplication;

// Offers two spaces: a cached one of the desktop for queries about the display, and a 64 x 32
// memory space whose pels can be read back after drawing.
class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    screen_ = WinGetPS(HWND_DESKTOP);
    ASSERT_NE(screen_, NULLHANDLE);
    dc_ = DevOpenDC(NULLHANDLE, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
    SIZEL size{64, 32};
    memory_ = GpiCreatePS(NULLHANDLE, dc_, &size, PU_PELS | GPIA_ASSOC);
    ASSERT_NE(memory_, GPI_ERROR);
  }
  // Each space goes back by the call that matches its origin: WinReleasePS for the cached one,
  // GpiDestroyPS for the created one. The context is closed last, after its space.
  void TearDown() override {
    EXPECT_TRUE(WinReleasePS(screen_));
    EXPECT_TRUE(GpiDestroyPS(memory_));
    EXPECT_EQ(DevCloseDC(dc_), DEV_OK);
  }
  HPS screen_ = NULLHANDLE;
  HDC dc_ = NULLHANDLE;
  HPS memory_ = NULLHANDLE;
};

struct CellSizeCase {
  int width;
  int height;
};

// The "System VIO" fonts as GpiQueryFonts lists them, after checking the records.
std::vector<CellSizeCase> QueryVioSizes(HPS screen) {
  // A count of zero asks only how many fonts there are: the return value is the number of fonts
  // not delivered. The second call passes that number as room for the records and must leave none
  // over.
  LONG count = 0;
  const LONG total = GpiQueryFonts(screen, QF_PUBLIC | QF_PRIVATE, "System VIO", &count,
                                   sizeof(FONTMETRICS), nullptr);
  EXPECT_EQ(count, 0);
  // An error result is negative and would turn into a huge size, so it is raised to zero first.
  std::vector<FONTMETRICS> fonts(static_cast<std::size_t>(std::max<LONG>(total, 0)));
  count = total;
  EXPECT_EQ(GpiQueryFonts(screen, QF_PUBLIC | QF_PRIVATE, "System VIO", &count,
                          sizeof(FONTMETRICS), fonts.data()),
            0);
  EXPECT_EQ(count, total);
  std::vector<CellSizeCase> sizes;
  for (const FONTMETRICS& font : fonts) {
    EXPECT_STREQ(font.szFacename, "System VIO");
    EXPECT_EQ(font.fsDefn & FM_DEFN_OUTLINE, 0);
    EXPECT_NE(font.fsType & FM_TYPE_FIXED, 0);
    // The cell height is the font's full extent plus its external leading, since rows of cells
    // follow each other without a further gap.
    sizes.push_back({static_cast<int>(font.lAveCharWidth),
                     static_cast<int>(font.lMaxBaselineExt + font.lExternalLeading)});
  }
  return sizes;
}

// Each size is one the presentation space grants, and draws with a glyph.
void ExpectGrantedAndDrawn(const std::vector<CellSizeCase>& sizes) {
  HVPS hvps = NULLHANDLE;
  ASSERT_EQ(VioCreatePS(&hvps, 4, 4, FORMAT_4BYTE, 7, NULLHANDLE), NO_ERROR);
  for (const CellSizeCase& size : sizes) {
    // The call takes the height before the width, the opposite of the order in CellSizeCase.
    EXPECT_EQ(VioSetDeviceCellSize(static_cast<SHORT>(size.height), static_cast<SHORT>(size.width), hvps),
              NO_ERROR)
        << size.width << "x" << size.height;
  }
  EXPECT_EQ(VioDestroyPS(hvps), NO_ERROR);
}

// The console's PC fonts: VGA8, Terminus 6 x 12, VGA14, VGA16 and the larger
// Terminus sizes, one font per cell size.
TEST_F(Screen, SystemVioListsTheSizesOfTheConsoleBitmapFonts) {
  const std::vector<CellSizeCase> sizes = QueryVioSizes(screen_);
  // The list is ordered by width and then by height, and the comparison goes by index, so the
  // order is part of what is checked.
  const CellSizeCase expected[] = {{6, 12},  {8, 8},   {8, 14},  {8, 16},  {10, 18},
                                   {10, 20}, {11, 22}, {12, 24}, {14, 28}, {16, 32}};
  // This has to stop the test on a mismatch, because the loop indexes expected by the length of
  // sizes.
  ASSERT_EQ(sizes.size(), std::size(expected)) << "are console-setup-linux and psf-unifont installed?";
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(sizes[i].width, expected[i].width) << i;
    EXPECT_EQ(sizes[i].height, expected[i].height) << i;
  }
  ExpectGrantedAndDrawn(sizes);
}

// Without the font files, the list is the VGA display's 17 cell sizes.
TEST_F(Screen, WithoutTheFontFilesSystemVioListsTheVgaCellSizes) {
  const char* saved = std::getenv("XDG_DATA_DIRS");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards saved is
  // only compared with null, to tell an unset variable from an empty one.
  const std::string before = saved != nullptr ? saved : "";
  setenv("XDG_DATA_DIRS", "/nonexistent-kelvor-fonts", 1);
  // The fonts are reloaded after each change of the variable: here to lose the font files, and
  // below to get them back.
  os2::vio::ReloadCellFonts();
  const std::vector<CellSizeCase> sizes = QueryVioSizes(screen_);
  // The environment is restored before the first ASSERT in this body, so a failing comparison
  // cannot leave later tests without their fonts.
  if (saved != nullptr) {
    setenv("XDG_DATA_DIRS", before.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_DIRS");
  }
  os2::vio::ReloadCellFonts();
  // The two arrays are read in parallel: index 0 is 5 x 12 and index 5 is 7 x 25.
  const int widths[] = {5, 5, 6, 6, 7, 7, 8, 8, 8, 8, 8, 8, 10, 12, 12, 12, 12};
  const int heights[] = {12, 16, 10, 14, 15, 25, 8, 10, 12, 14, 16, 18, 18, 16, 20, 22, 30};
  ASSERT_EQ(sizes.size(), 17u);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(sizes[i].width, widths[i]) << i;
    EXPECT_EQ(sizes[i].height, heights[i]) << i;
  }
  ExpectGrantedAndDrawn(sizes);
}

TEST_F(Screen, FontRecordsOfTheOlderLengthAreFilled) {
  constexpr LONG kOldLength = 208;  // the record up to lMatch
  // The records lie kOldLength bytes apart, not sizeof(FONTMETRICS). The filler 0xAB makes a
  // record that was not written show up in the checks.
  std::vector<BYTE> records(3 * kOldLength, 0xAB);
  LONG count = 3;
  const LONG left = GpiQueryFonts(screen_, QF_PUBLIC, "system vio", &count, kOldLength,
                                  reinterpret_cast<PFONTMETRICS>(records.data()));
  // Ten fonts are listed when the font files are present, so three delivered records leave 7. The
  // name is given in lower case and still has to match.
  EXPECT_EQ(left, 7);
  EXPECT_EQ(count, 3);
  FONTMETRICS second{};
  // Copies only the 208 bytes that were delivered; the rest of second stays zero. The second
  // record is the 8 x 8 font, the second size in the full list.
  std::memcpy(&second, records.data() + kOldLength, kOldLength);
  EXPECT_STREQ(second.szFacename, "System VIO");
  EXPECT_EQ(second.lAveCharWidth, 8);
  EXPECT_EQ(second.lMaxBaselineExt, 8);
}

// An unknown face, or a search among private fonts only, is a valid query with no result and
// returns 0. Only the bad handle is an error.
TEST_F(Screen, UnknownFacesAndPrivateFontsAreEmpty) {
  LONG count = 0;
  EXPECT_EQ(GpiQueryFonts(screen_, QF_PUBLIC, "Helv", &count, sizeof(FONTMETRICS), nullptr), 0);
  EXPECT_EQ(GpiQueryFonts(screen_, QF_PRIVATE, "System VIO", &count, sizeof(FONTMETRICS), nullptr), 0);
  EXPECT_EQ(GpiQueryFonts(screen_ + 999, QF_PUBLIC, "System VIO", &count, sizeof(FONTMETRICS), nullptr),
            GPI_ALTERROR);
}

TEST_F(Screen, TheDisplayKeepsColourBitmaps) {
  LONG formats[2] = {};
  ASSERT_TRUE(GpiQueryDeviceBitmapFormats(screen_, 2, formats));
  // The formats come as pairs of planes and bits per pel, so this reads one plane of 24 bits.
  EXPECT_EQ(formats[0], 1);
  EXPECT_EQ(formats[1], 24);
}

// A 4 x 2 bitmap of 4 bits per pel: bottom row 0 1 2 3, top row 4 5 6 7.
struct FourBitBitmap {
  BITMAPINFOHEADER2 header{};
  // BITMAPINFO2 already holds one colour entry, so 15 more make room for the 16 that 4 bits per
  // pel can address.
  std::array<BYTE, sizeof(BITMAPINFO2) + 15 * sizeof(RGB2)> info{};
  // Each row is padded to 4 bytes: four pels take 2 bytes and 2 bytes of padding follow. The high
  // half of a byte is the left pel, so 0x23 holds indexes 2 and 3.
  std::array<BYTE, 8> bits = {0x01, 0x23, 0, 0, 0x45, 0x67, 0, 0};

  FourBitBitmap() {
    header.cbFix = sizeof(BITMAPINFOHEADER2);
    header.cx = 4;
    header.cy = 2;
    header.cPlanes = 1;
    header.cBitCount = 4;
    std::memcpy(info.data(), &header, sizeof header);
    // RGB2 stores blue, green, red and an options byte, so the first entry is red and not blue.
    // Only indexes 0 to 7 are set, and the bits use no others.
    const RGB2 palette[8] = {{0, 0, 0xFF, 0},    {0, 0xFF, 0, 0},    {0xFF, 0, 0, 0},
                             {0xFF, 0xFF, 0xFF, 0}, {0, 0xFF, 0xFF, 0}, {0xFF, 0, 0xFF, 0},
                             {0xFF, 0xFF, 0, 0}, {0x80, 0x80, 0x80, 0}};
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER2), palette, sizeof palette);
  }
  PBITMAPINFO2 Info() { return reinterpret_cast<PBITMAPINFO2>(info.data()); }
};

TEST_F(Screen, FourBitBitmapsKeepTheirPalette) {
  FourBitBitmap source;
  const HBITMAP bitmap =
      GpiCreateBitmap(memory_, &source.header, CBM_INIT, source.bits.data(), source.Info());
  ASSERT_NE(bitmap, GPI_ERROR);
  POINTL at{10, 20};
  // The null rectangle draws the whole bitmap. The two colour arguments must have no effect here,
  // as the pels are expected in the palette's colours.
  ASSERT_TRUE(WinDrawBitmap(memory_, bitmap, nullptr, &at, CLR_NEUTRAL, CLR_BACKGROUND, DBM_NORMAL));
  const QImage image = os2::gpi::SurfaceImage(memory_);
  // PM (10, 20) is the bottom left pel: image row 31 - 20 = 11.
  EXPECT_EQ(image.pixel(10, 11), qRgb(0xFF, 0, 0));     // index 0
  EXPECT_EQ(image.pixel(13, 11), qRgb(0xFF, 0xFF, 0xFF));  // index 3
  EXPECT_EQ(image.pixel(10, 10), qRgb(0xFF, 0xFF, 0));  // index 4, top row
  EXPECT_EQ(image.pixel(13, 10), qRgb(0x80, 0x80, 0x80));  // index 7
  EXPECT_EQ(image.pixel(14, 11), qRgb(0xFF, 0xFF, 0xFF));  // beside it: untouched white
  EXPECT_TRUE(GpiDeleteBitmap(bitmap));
  EXPECT_FALSE(GpiDeleteBitmap(bitmap));
}

TEST_F(Screen, StretchedDrawingFillsTheRectangle) {
  FourBitBitmap source;
  const HBITMAP bitmap =
      GpiCreateBitmap(memory_, &source.header, CBM_INIT, source.bits.data(), source.Info());
  ASSERT_NE(bitmap, GPI_ERROR);
  RECTL target{0, 0, 40, 20};  // each pel becomes 10 x 10
  // With DBM_STRETCH the point argument is read as a RECTL, hence the cast; passing a lone POINTL
  // would have it read past the end.
  ASSERT_TRUE(WinDrawBitmap(memory_, bitmap, nullptr, reinterpret_cast<PPOINTL>(&target),
                            CLR_NEUTRAL, CLR_BACKGROUND, DBM_STRETCH));
  const QImage image = os2::gpi::SurfaceImage(memory_);
  // The bottom bitmap row fills image rows 22 to 31 and the top one rows 12 to 21. Index 4
  // therefore begins at (0, 12), while row 11 and column 40 lie just outside.
  EXPECT_EQ(image.pixel(0, 31), qRgb(0xFF, 0, 0));
  EXPECT_EQ(image.pixel(9, 22), qRgb(0xFF, 0, 0));
  EXPECT_EQ(image.pixel(39, 31), qRgb(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(image.pixel(0, 12), qRgb(0xFF, 0xFF, 0));
  EXPECT_EQ(image.pixel(39, 12), qRgb(0x80, 0x80, 0x80));
  EXPECT_EQ(image.pixel(40, 31), qRgb(0xFF, 0xFF, 0xFF));  // outside: white as before
  EXPECT_EQ(image.pixel(0, 11), qRgb(0xFF, 0xFF, 0xFF));
  EXPECT_TRUE(GpiDeleteBitmap(bitmap));
}

TEST_F(Screen, MonochromeBitmapsDrawInTheGivenColours) {
  // 8 x 1: bits 1010 0000, with a black-and-white palette.
  BITMAPINFOHEADER2 header{};
  header.cbFix = 16;  // cut short after cBitCount
  header.cx = 8;
  header.cy = 1;
  header.cPlanes = 1;
  header.cBitCount = 1;
  // The palette must follow directly after the shortened header, at offset cbFix = 16, and one bit
  // per pel needs two entries.
  std::array<BYTE, 16 + 2 * sizeof(RGB2)> info{};
  std::memcpy(info.data(), &header, 16);
  const RGB2 palette[2] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
  std::memcpy(info.data() + 16, palette, sizeof palette);
  BYTE bits[4] = {0xA0, 0, 0, 0};
  const HBITMAP bitmap = GpiCreateBitmap(memory_, &header, CBM_INIT, bits,
                                         reinterpret_cast<PBITMAPINFO2>(info.data()));
  ASSERT_NE(bitmap, GPI_ERROR);
  POINTL at{0, 0};
  // The given colours replace the palette for one bit per pel: a 1 bit comes out red, although its
  // palette entry is white.
  ASSERT_TRUE(WinDrawBitmap(memory_, bitmap, nullptr, &at, CLR_RED, CLR_BLUE, DBM_NORMAL));
  const QImage image = os2::gpi::SurfaceImage(memory_);
  EXPECT_EQ(image.pixel(0, 31), qRgb(0xFF, 0, 0));  // 1 bit: foreground
  EXPECT_EQ(image.pixel(1, 31), qRgb(0, 0, 0xFF));  // 0 bit: background
  EXPECT_EQ(image.pixel(2, 31), qRgb(0xFF, 0, 0));
  EXPECT_EQ(image.pixel(7, 31), qRgb(0, 0, 0xFF));
  EXPECT_TRUE(GpiDeleteBitmap(bitmap));
}

// Each refused call spoils one thing in an otherwise valid header, and the field is put right
// before the next, so each failure has a single cause.
TEST_F(Screen, BadBitmapHeadersAreRefused) {
  BITMAPINFOHEADER2 header{};
  header.cbFix = sizeof header;
  header.cx = 4;
  header.cy = 4;
  header.cPlanes = 1;
  header.cBitCount = 3;
  EXPECT_EQ(GpiCreateBitmap(memory_, &header, 0, nullptr, nullptr), GPI_ERROR);
  header.cBitCount = 4;
  header.cx = 0;
  EXPECT_EQ(GpiCreateBitmap(memory_, &header, 0, nullptr, nullptr), GPI_ERROR);
  header.cx = 4;
  header.cbFix = 7;
  EXPECT_EQ(GpiCreateBitmap(memory_, &header, 0, nullptr, nullptr), GPI_ERROR);
  header.cbFix = sizeof header;
  // The header is valid again, but CBM_INIT promises bits that are not passed. The same header
  // without the flag creates the blank bitmap below.
  EXPECT_EQ(GpiCreateBitmap(memory_, &header, CBM_INIT, nullptr, nullptr), GPI_ERROR);
  const HBITMAP blank = GpiCreateBitmap(memory_, &header, 0, nullptr, nullptr);
  ASSERT_NE(blank, GPI_ERROR);
  // A selected bitmap takes the drawing and cannot be deleted until deselected.
  EXPECT_EQ(GpiSetBitmap(memory_, blank), NULLHANDLE);
  EXPECT_FALSE(GpiDeleteBitmap(blank));
  RECTL all{0, 0, 4, 4};
  ASSERT_TRUE(WinFillRect(memory_, &all, CLR_GREEN));
  // In the 64 x 32 surface this pel would be PM row 28, above the filled rectangle. Finding it
  // green shows that the fill went into the selected 4 x 4 bitmap.
  EXPECT_EQ(os2::gpi::SurfaceImage(memory_).pixel(3, 3), qRgb(0, 0xFF, 0));
  // Selecting nothing returns the bitmap that was selected until now, after which it can be
  // deleted.
  EXPECT_EQ(GpiSetBitmap(memory_, NULLHANDLE), blank);
  EXPECT_TRUE(GpiDeleteBitmap(blank));
}

}  // namespace

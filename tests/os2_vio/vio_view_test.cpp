// How the view paints a presentation space: cell colours from the PC palette,
// CP437 glyphs scaled into the cell, the origin, the cell size and the cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>

#include "os2.h"
#include "os2/vio/vio_seams.h"

namespace {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "test_os2_vio";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) {
    new QApplication(argc, argv);  // lives for the whole test program
  }
}

constexpr QRgb kBlue = 0xFF0000AA;
constexpr QRgb kRed = 0xFFAA0000;
constexpr QRgb kYellow = 0xFFFFFF55;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

class VioView : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_EQ(VioCreatePS(&hvps_, 32, 76, FORMAT_4BYTE, 0x1F, NULLHANDLE), NO_ERROR);
    window_ = 0x7100 + static_cast<HWND>(++counter_);
    ASSERT_EQ(VioAssociate(WinOpenWindowDC(window_), hvps_), NO_ERROR);
    VIOCURSORINFO hidden{0, 0, 0, static_cast<USHORT>(-1)};
    ASSERT_EQ(VioSetCurType(&hidden, hvps_), NO_ERROR);
  }
  void TearDown() override { EXPECT_EQ(VioDestroyPS(hvps_), NO_ERROR); }

  QImage Paint(int width = 76 * 8, int height = 32 * 16) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    os2::vio::PaintPresentationSpace(window_, painter);
    painter.end();
    return image;
  }

  void Put(USHORT row, USHORT column, unsigned char character, BYTE attribute) {
    BYTE cell[4] = {character, attribute, 0, 0};
    ASSERT_EQ(VioWrtNCell(cell, 1, row, column, hvps_), NO_ERROR);
  }

  // How many pels of the cell box have exactly this colour.
  static int CountColour(const QImage& image, const QRect& box, QRgb colour) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      for (int x = box.left(); x <= box.right(); ++x) {
        count += image.pixel(x, y) == colour ? 1 : 0;
      }
    }
    return count;
  }

  static QImage CellImage(const QImage& image, const QRect& box) { return image.copy(box); }

  HVPS hvps_ = NULLHANDLE;
  HWND window_ = NULLHANDLE;
  static inline int counter_ = 0;
};

TEST_F(VioView, CellsShowTheirAttributeColours) {
  Put(0, 0, 0xDB, 0x4E);  // full block: all foreground (yellow on red)
  Put(0, 1, ' ', 0x4E);   // blank: all background
  Put(2, 3, 0xDB, 0x0F);
  const QImage image = Paint();
  const QRect block(0, 0, 8, 16);
  const QRect blank(8, 0, 8, 16);
  EXPECT_GE(CountColour(image, block, kYellow), 8 * 16 * 9 / 10);
  EXPECT_EQ(CountColour(image, blank, kRed), 8 * 16);
  EXPECT_GE(CountColour(image, QRect(3 * 8, 2 * 16, 8, 16), kWhite), 8 * 16 * 9 / 10);
  // Untouched cells keep white on blue, shown as blue background.
  EXPECT_EQ(CountColour(image, QRect(75 * 8, 31 * 16, 8, 16), kBlue), 8 * 16);
}

TEST_F(VioView, EachCharacterShowsItsOwnGlyph) {
  Put(0, 0, 'A', 0x0F);
  Put(0, 1, 'B', 0x0F);
  Put(0, 2, 'A', 0x0F);
  Put(0, 3, 0x10, 0x0F);  // CP437 right-pointing triangle
  Put(0, 4, 0xFA, 0x0F);  // CP437 middle dot
  const QImage image = Paint();
  const QImage a = CellImage(image, QRect(0, 0, 8, 16));
  const QImage b = CellImage(image, QRect(8, 0, 8, 16));
  const QImage secondA = CellImage(image, QRect(16, 0, 8, 16));
  EXPECT_EQ(a, secondA);
  EXPECT_NE(a, b);
  // A glyph draws foreground inside a background cell.
  for (int column = 0; column < 5; ++column) {
    const QRect box(column * 8, 0, 8, 16);
    EXPECT_GT(CountColour(image, box, kBlack), 8 * 16 / 3) << column;
    EXPECT_LT(CountColour(image, box, kBlack), 8 * 16) << column;
  }
  // The triangle is much larger than the dot.
  auto inked = [&](int column) { return 8 * 16 - CountColour(image, QRect(column * 8, 0, 8, 16), kBlack); };
  EXPECT_GT(inked(3), 3 * inked(4));
}

TEST_F(VioView, TheOriginCellIsAtTheTopLeft) {
  Put(1, 2, 0xDB, 0x0E);  // yellow block
  ASSERT_EQ(VioSetOrg(1, 2, hvps_), NO_ERROR);
  const QImage image = Paint(10 * 8, 5 * 16);
  EXPECT_GE(CountColour(image, QRect(0, 0, 8, 16), kYellow), 8 * 16 * 9 / 10);
  // Nothing of the rows and columns before the origin is drawn.
  EXPECT_EQ(CountColour(image, QRect(8, 0, 8, 16), kBlue), 8 * 16);
}

TEST_F(VioView, CellSizeSetsTheGrid) {
  ASSERT_EQ(VioSetDeviceCellSize(30, 12, hvps_), NO_ERROR);
  Put(0, 1, ' ', 0x40);  // red
  Put(1, 0, 0xDB, 0x0E);
  const QImage image = Paint(76 * 12, 32 * 30);
  EXPECT_EQ(CountColour(image, QRect(12, 0, 12, 30), kRed), 12 * 30);
  EXPECT_GE(CountColour(image, QRect(0, 30, 12, 30), kYellow), 12 * 30 * 9 / 10);
  EXPECT_EQ(CountColour(image, QRect(24, 0, 12, 30), kBlue), 12 * 30);
}

TEST_F(VioView, SmallCellsStillShowDistinctGlyphs) {
  ASSERT_EQ(VioSetDeviceCellSize(8, 5, hvps_), NO_ERROR);
  Put(0, 0, 'E', 0x0F);
  Put(0, 1, 'I', 0x0F);
  const QImage image = Paint(76 * 5, 32 * 8);
  const QImage e = CellImage(image, QRect(0, 0, 5, 8));
  const QImage i = CellImage(image, QRect(5, 0, 5, 8));
  EXPECT_NE(e, i);
  EXPECT_LT(CountColour(image, QRect(0, 0, 5, 8), kBlack), 5 * 8);
}

TEST_F(VioView, BlockCursorInvertsItsCell) {
  Put(2, 3, ' ', 0x4E);  // yellow on red, blank
  ASSERT_EQ(VioSetCurPos(2, 3, hvps_), NO_ERROR);
  VIOCURSORINFO block{0, 15, 0, 1};
  ASSERT_EQ(VioSetCurType(&block, hvps_), NO_ERROR);
  QImage image = Paint();
  const QRect box(3 * 8, 2 * 16, 8, 16);
  EXPECT_EQ(CountColour(image, box, kYellow), 8 * 16);

  // Lower half only: scan lines 8 to 15.
  VIOCURSORINFO half{8, 15, 0, 1};
  ASSERT_EQ(VioSetCurType(&half, hvps_), NO_ERROR);
  image = Paint();
  EXPECT_EQ(CountColour(image, QRect(3 * 8, 2 * 16 + 8, 8, 8), kYellow), 8 * 8);
  EXPECT_EQ(CountColour(image, QRect(3 * 8, 2 * 16, 8, 8), kRed), 8 * 8);

  VIOCURSORINFO hidden{0, 15, 0, static_cast<USHORT>(-1)};
  ASSERT_EQ(VioSetCurType(&hidden, hvps_), NO_ERROR);
  image = Paint();
  EXPECT_EQ(CountColour(image, box, kRed), 8 * 16);
}

TEST_F(VioView, DirectBufferWritesShowOnTheNextPaint) {
  ULONG address = 0;
  USHORT length = 0;
  ASSERT_EQ(VioGetBuf(&address, &length, hvps_), NO_ERROR);
  auto* buffer = reinterpret_cast<BYTE*>(static_cast<std::uintptr_t>(address));
  for (USHORT i = 1; i < length; i += 4) {
    buffer[i] = 0x04;  // every cell red on black, as the colour dialog does
  }
  ASSERT_EQ(VioShowPS(32, 76, 0, hvps_), NO_ERROR);
  const QImage image = Paint();
  EXPECT_EQ(CountColour(image, QRect(0, 0, 76 * 8, 32 * 16), kBlack), 76 * 8 * 32 * 16);
}

}  // namespace

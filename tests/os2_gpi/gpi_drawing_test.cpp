// Drawing on presentation spaces: fills, text with its box and background,
// colours and mixes, and the texts recorded from a window's paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <string>

#include "gpi_test_application.h"
#include "os2.h"
#include "os2/gpi/gpi_seams.h"
#include "os2/gpi/surface_image.h"

namespace {

using gpi_test::EnsureApplication;

// QImage::pixel returns the alpha in the top byte, so the constants carry 0xFF there to compare
// equal.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kCyan = 0xFF00FFFF;
constexpr QRgb kBrown = 0xFF808000;

// Glyphs are antialiased: their pels run from the background to the colour.
int CountInk(const QImage& image, const QRect& box, QRgb background) {
  int count = 0;
  // QRect::bottom() and right() are the last row and column inside the box, hence <=: a box of
  // height 16 at top 61 ends at row 76.
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      count += image.pixel(x, y) != background ? 1 : 0;
    }
  }
  return count;
}

// Looks for an exact match and stops at the first one, so blended pels do not count as the colour.
bool HasColour(const QImage& image, const QRect& box, QRgb colour) {
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      if (image.pixel(x, y) == colour) return true;
    }
  }
  return false;
}

// Counts exact matches. Tests compare the count inside a box with the count over the whole image
// to show that nothing was drawn elsewhere.
int CountColour(const QImage& image, const QRect& box, QRgb colour) {
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      count += image.pixel(x, y) == colour ? 1 : 0;
    }
  }
  return count;
}

// Gives each test a fresh 256 x 124 memory surface with a presentation space in pel units. The
// space is associated with the device context, so it is created after the context and destroyed
// before it.
class MemorySpace : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before fonts and painting can be used.
    EnsureApplication();
    dc_ = DevOpenDC(NULLHANDLE, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
    ASSERT_NE(dc_, DEV_ERROR);
    SIZEL size{256, 124};
    ps_ = GpiCreatePS(NULLHANDLE, dc_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(ps_, GPI_ERROR);
    // The drawing tests expect their output on the surface at once, and
    // AttributesRefuseValuesThatNameNothing expects to find this mode unchanged.
    ASSERT_TRUE(GpiSetDrawingMode(ps_, DM_DRAW));
  }
  void TearDown() override {
    EXPECT_TRUE(GpiDestroyPS(ps_));
    EXPECT_EQ(DevCloseDC(dc_), DEV_OK);
  }
  QImage Image() const { return os2::gpi::SurfaceImage(ps_); }

  HDC dc_ = NULLHANDLE;
  HPS ps_ = NULLHANDLE;
};

TEST_F(MemorySpace, StartsWhiteAtItsSize) {
  const QImage image = Image();
  ASSERT_EQ(image.size(), QSize(256, 124));
  EXPECT_EQ(CountColour(image, image.rect(), kWhite), 256 * 124);
}

TEST_F(MemorySpace, FillRectCoversItsRectangleInPmCoordinates) {
  RECTL rectangle{10, 20, 30, 40};  // left, bottom, right (excluded), top (excluded)
  ASSERT_TRUE(WinFillRect(ps_, &rectangle, CLR_CYAN));
  const QImage image = Image();
  // PM row y is image row 123 - y.
  EXPECT_EQ(CountColour(image, QRect(10, 124 - 40, 20, 20), kCyan), 400);
  // The same 400 pels over the whole image: none were filled outside the rectangle.
  EXPECT_EQ(CountColour(image, image.rect(), kCyan), 400);
  // PM row 20 is image row 103, the last of the filled rows 84 to 103.
  EXPECT_EQ(image.pixel(10, 123 - 20), kCyan);   // bottom row included
  EXPECT_EQ(image.pixel(10, 123 - 40), kWhite);  // top row excluded
  EXPECT_EQ(image.pixel(30, 123 - 25), kWhite);  // right column excluded
}

TEST_F(MemorySpace, FillRectRefusesColoursThatNameNothing) {
  RECTL rectangle{0, 0, 10, 10};
  EXPECT_FALSE(WinFillRect(ps_, &rectangle, 99));
  EXPECT_FALSE(WinFillRect(ps_, nullptr, CLR_RED));
  // A handle that no call returned.
  EXPECT_FALSE(WinFillRect(ps_ + 12345, &rectangle, CLR_RED));
  // The refused calls must not have touched a single pel.
  EXPECT_EQ(CountColour(Image(), Image().rect(), kWhite), 256 * 124);
}

TEST_F(MemorySpace, TextWithOverpaintFillsItsBoxesInTheBackColour) {
  ASSERT_TRUE(GpiSetColor(ps_, CLR_WHITE));
  ASSERT_TRUE(GpiSetBackColor(ps_, CLR_BROWN));
  // Without this the background would stay as it is, as TextLeavesTheBackgroundAloneByDefault
  // shows.
  ASSERT_TRUE(GpiSetBackMix(ps_, BM_OVERPAINT));
  // The point is the left end of the baseline, not a corner of the box.
  POINTL at{16, 50};
  const std::string text = "Printing-On";
  ASSERT_EQ(GpiCharStringAt(ps_, &at, static_cast<LONG>(text.size()), text.data()), GPI_OK);

  const QImage image = Image();
  // Boxes: 8 pels a character, 13 above the baseline and 3 below.
  const QRect box(16, 124 - 50 - 13, 8 * 11, 16);
  const int brown = CountColour(image, box, kBrown);
  // The box is 88 x 16 = 1408 pels, so more than 704 must be background.
  EXPECT_GT(brown, box.width() * box.height() / 2);
  EXPECT_GT(CountInk(image, box, kBrown), 100);  // the glyphs
  EXPECT_TRUE(HasColour(image, box, kWhite));
  // Equal counts inside the box and over the image mean that no brown lies outside.
  EXPECT_EQ(CountColour(image, image.rect(), kBrown), brown);  // nothing outside the boxes
  // Outside the boxes the space is as white as before.
  EXPECT_EQ(CountColour(image, image.rect(), kWhite) - CountColour(image, box, kWhite),
            256 * 124 - box.width() * box.height());
  POINTL position{};
  ASSERT_TRUE(GpiQueryCurrentPosition(ps_, &position));
  // Drawing moves the current position to the end of the text, 16 + 88 = 104, and keeps it on the
  // baseline.
  EXPECT_EQ(position.x, 16 + 8 * 11);
  EXPECT_EQ(position.y, 50);
}

TEST_F(MemorySpace, TextLeavesTheBackgroundAloneByDefault) {
  // The back mix is deliberately not set here, so the default one applies.
  ASSERT_TRUE(GpiSetColor(ps_, CLR_BLUE));
  POINTL at{0, 10};
  ASSERT_EQ(GpiCharStringAt(ps_, &at, 4, "Test"), GPI_OK);
  const QImage image = Image();
  const QRect box(0, 124 - 10 - 13, 32, 16);
  // The box has 32 x 16 = 512 pels; more than 256 have to stay white.
  EXPECT_GT(CountColour(image, box, kWhite), box.width() * box.height() / 2);
  EXPECT_GT(CountInk(image, box, kWhite), 30);
  EXPECT_TRUE(HasColour(image, box, 0xFF0000FF));
}

TEST_F(MemorySpace, TextBoxIsOneCellACharacter) {
  // Points are relative to the start of the baseline with y pointing up, so the bottom edge is
  // negative. Twelve characters of 8 pels give the width of 96.
  POINTL box[TXTBOX_COUNT] = {};
  ASSERT_TRUE(GpiQueryTextBox(ps_, 12, "Printing-Off", TXTBOX_COUNT, box));
  EXPECT_EQ(box[TXTBOX_TOPLEFT].x, 0);
  EXPECT_EQ(box[TXTBOX_TOPLEFT].y, 13);
  EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].y, -3);
  EXPECT_EQ(box[TXTBOX_TOPRIGHT].x, 96);
  EXPECT_EQ(box[TXTBOX_BOTTOMRIGHT].x, 96);
  EXPECT_EQ(box[TXTBOX_BOTTOMRIGHT].y, -3);
  // The point where a following string would start: past the last cell, on the baseline.
  EXPECT_EQ(box[TXTBOX_CONCAT].x, 96);
  EXPECT_EQ(box[TXTBOX_CONCAT].y, 0);
  // More points than the call defines are refused.
  EXPECT_FALSE(GpiQueryTextBox(ps_, 3, "abc", TXTBOX_COUNT + 1, box));
}

TEST_F(MemorySpace, AttributesRefuseValuesThatNameNothing) {
  // A new space starts with these defaults; they have to be read before the first set call.
  EXPECT_EQ(GpiQueryColor(ps_), CLR_NEUTRAL);
  EXPECT_EQ(GpiQueryBackMix(ps_), BM_LEAVEALONE);
  ASSERT_TRUE(GpiSetColor(ps_, CLR_RED));
  EXPECT_FALSE(GpiSetColor(ps_, 16));
  // A refused value leaves the last accepted one in place; the same is checked for the back mix
  // and the drawing mode.
  EXPECT_EQ(GpiQueryColor(ps_), CLR_RED);
  ASSERT_TRUE(GpiSetBackMix(ps_, BM_OVERPAINT));
  EXPECT_FALSE(GpiSetBackMix(ps_, 42));
  EXPECT_EQ(GpiQueryBackMix(ps_), BM_OVERPAINT);
  EXPECT_FALSE(GpiSetDrawingMode(ps_, 7));
  EXPECT_EQ(GpiQueryDrawingMode(ps_), DM_DRAW);
}

TEST(WindowPaint, TextsOfTheLastPaintAreRecordedInOrder) {
  EnsureApplication();
  // The handle serves as the key of the text record; the other window tests use different values
  // so that their records stay apart.
  const HWND status = 0x7301;
  // A new QImage has undefined contents, so the fill below must cover the whole surface before a
  // pel is compared.
  QImage surface(640, 16, QImage::Format_RGB32);
  {
    QPainter painter(&surface);
    // The space draws through the painter, so it is destroyed while the painter still exists. The
    // inner block then ends the painter before the surface is read or painted again.
    const HPS ps = os2::gpi::CreateWindowPS(status, &painter);
    ASSERT_NE(ps, NULLHANDLE);
    RECTL all{0, 0, 640, 16};
    ASSERT_TRUE(WinFillRect(ps, &all, CLR_BROWN));
    ASSERT_TRUE(GpiSetBackMix(ps, BM_OVERPAINT));
    POINTL at{8, 2};
    ASSERT_EQ(GpiCharStringAt(ps, &at, 12, "Printing-Off"), GPI_OK);
    // The record can be read before the paint is finished.
    EXPECT_EQ(os2::gpi::TextPaintedInto(status), "Printing-Off");  // while painting
    at.x = 200;
    ASSERT_EQ(GpiCharStringAt(ps, &at, 3, "\x81\x82!"), GPI_OK);  // CP850 bytes kept
    os2::gpi::DestroyWindowPS(ps);
  }
  // Texts are joined by a newline in drawing order, with their bytes not converted.
  EXPECT_EQ(os2::gpi::TextPaintedInto(status), "Printing-Off\n\x81\x82!");
  // Painted into the paint's device: the status bar is brown with the text at y = 2.
  EXPECT_EQ(surface.pixel(639, 0), kBrown);

  // The next paint replaces the record, also when it draws no text.
  {
    QPainter painter(&surface);
    // Creating a space for the same window starts an empty record, even though nothing is drawn
    // before it is destroyed.
    const HPS ps = os2::gpi::CreateWindowPS(status, &painter);
    os2::gpi::DestroyWindowPS(ps);
  }
  EXPECT_EQ(os2::gpi::TextPaintedInto(status), "");
  // A window that was never painted has an empty record rather than an error.
  EXPECT_EQ(os2::gpi::TextPaintedInto(0x7302), "");
}

TEST(WindowPaint, CachedSpacesAreReleasedOnlyByWinReleasePS) {
  EnsureApplication();
  const HPS cached = WinGetPS(0x7303);
  ASSERT_NE(cached, NULLHANDLE);
  // The refusal must leave the space usable, which the text call below confirms.
  EXPECT_FALSE(GpiDestroyPS(cached));
  POINTL at{0, 0};
  EXPECT_EQ(GpiCharStringAt(cached, &at, 2, "ok"), GPI_OK);  // no widget: drawn nowhere
  EXPECT_TRUE(WinReleasePS(cached));
  // The first release ended the handle, so releasing it again fails.
  EXPECT_FALSE(WinReleasePS(cached));
  EXPECT_EQ(WinGetPS(NULLHANDLE), NULLHANDLE);
}

}  // namespace

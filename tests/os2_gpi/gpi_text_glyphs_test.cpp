// Text in a presentation space is drawn pel for pel from the 8 x 16 bitmap
// face of the text cells: each character's box holds exactly its glyph in
// the foreground colour on the background, for CP850 characters too.
#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "gpi_test_application.h"
#include "os2.h"
#include "os2/gpi/surface_image.h"
#include "os2/vio/cell_fonts.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBrown = 0xFF808000;

TEST(TextGlyphs, EachCharacterBoxIsItsBitmapGlyph) {
  gpi_test::EnsureApplication();
  const HDC dc = DevOpenDC(NULLHANDLE, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
  ASSERT_NE(dc, DEV_ERROR);
  SIZEL size{128, 32};
  const HPS ps = GpiCreatePS(NULLHANDLE, dc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  ASSERT_NE(ps, GPI_ERROR);
  ASSERT_TRUE(GpiSetDrawingMode(ps, DM_DRAW));
  ASSERT_TRUE(GpiSetColor(ps, CLR_WHITE));
  ASSERT_TRUE(GpiSetBackColor(ps, CLR_BROWN));
  ASSERT_TRUE(GpiSetBackMix(ps, BM_OVERPAINT));
  const std::string text = "0O\x82\xB3 ";  // zero, O, é (CP850), │, blank
  POINTL at{8, 10};
  ASSERT_EQ(GpiCharStringAt(ps, &at, static_cast<LONG>(text.size()), text.data()), GPI_OK);
  const QImage image = os2::gpi::SurfaceImage(ps);
  const os2::vio::CellFace& face = os2::vio::FaceForCell(8, 16, os2::vio::CodeTable::Cp850);
  ASSERT_TRUE(face.fromBitmapFont) << "are console-setup-linux and psf-unifont installed?";
  const int top = 32 - 10 - 13;  // the box starts 13 pels above the baseline
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* glyph = face.Glyph(static_cast<unsigned char>(text[i]));
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const QRgb expected = glyph[y * 8 + x] != 0 ? kWhite : kBrown;
        ASSERT_EQ(image.pixel(8 + static_cast<int>(i) * 8 + x, top + y), expected)
            << "character " << i << " at " << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(GpiDestroyPS(ps));
  EXPECT_EQ(DevCloseDC(dc), DEV_OK);
}

}  // namespace

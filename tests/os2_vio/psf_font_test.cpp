// The PC Screen Font reader: version 1 and 2 headers, glyph rows, the Unicode
// tables, compressed and plain files, and malformed bytes; then the faces the
// cells are drawn with.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "os2/vio/cell_fonts.h"
#include "os2/vio/psf_font.h"

namespace {

using os2::vio::ParsePsf;
using os2::vio::PsfFont;
using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A version 1 font of 256 glyphs, 8 x `height`; glyph g has row 0 = g.
// Glyph 65 is named U+0041 and U+0391 (an alias), then a sequence U+0041
// U+0301 that must not count; glyph 66 is U+2592.
Bytes Version1(int height, bool withTable) {
  Bytes bytes{0x36, 0x04, static_cast<std::uint8_t>(withTable ? 0x02 : 0x00), static_cast<std::uint8_t>(height)};
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int row = 0; row < height; ++row) bytes.push_back(row == 0 ? static_cast<std::uint8_t>(glyph) : 0);
  }
  if (withTable) {
    for (int glyph = 0; glyph < 256; ++glyph) {
      auto put16 = [&](unsigned value) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
      };
      if (glyph == 65) {
        put16(0x0041);
        put16(0x0391);
        put16(0xFFFE);
        put16(0x00C1);  // inside a sequence: not a name of the glyph
        put16(0x0301);
      } else if (glyph == 66) {
        put16(0x2592);
      }
      put16(0xFFFF);
    }
  }
  return bytes;
}

// A version 2 font of `count` glyphs, 10 x 3 (two bytes a row), with a
// UTF-8 table: glyph 1 is "é" and "€", glyph 2 is U+1F600.
Bytes Version2(std::uint32_t count, std::uint32_t headerSize = 32) {
  Bytes bytes;
  Put32(bytes, 0x864AB572u);
  Put32(bytes, 0);
  Put32(bytes, headerSize);
  Put32(bytes, 1);  // has a table
  Put32(bytes, count);
  Put32(bytes, 6);  // bytes per glyph
  Put32(bytes, 3);  // height
  Put32(bytes, 10);  // width
  while (bytes.size() < headerSize) bytes.push_back(0);
  for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
    // Row 0: the leftmost and the tenth pel; rows 1 and 2 blank.
    const std::uint8_t rows[6] = {0x80, 0x40, 0, 0, 0, 0};
    bytes.insert(bytes.end(), rows, rows + 6);
  }
  for (std::uint32_t glyph = 0; glyph < count; ++glyph) {
    if (glyph == 1) {
      const std::uint8_t names[] = {0xC3, 0xA9, 0xE2, 0x82, 0xAC};
      bytes.insert(bytes.end(), names, names + sizeof names);
    } else if (glyph == 2) {
      const std::uint8_t names[] = {0xF0, 0x9F, 0x98, 0x80};
      bytes.insert(bytes.end(), names, names + sizeof names);
    }
    bytes.push_back(0xFF);
  }
  return bytes;
}

TEST(PsfFont, Version1GlyphsAndTable) {
  const Bytes bytes = Version1(14, true);
  const auto font = ParsePsf(bytes.data(), bytes.size());
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->width, 8);
  EXPECT_EQ(font->height, 14);
  EXPECT_EQ(font->glyphCount, 256);
  EXPECT_EQ(font->GlyphOf(0x0041), 65);
  EXPECT_EQ(font->GlyphOf(0x0391), 65);
  EXPECT_EQ(font->GlyphOf(0x2592), 66);
  EXPECT_EQ(font->GlyphOf(0x00C1), -1);  // only in a sequence
  EXPECT_EQ(font->GlyphOf(0x0042), -1);
  // Glyph 0xA5: row 0 is 1010 0101.
  const bool expected[8] = {true, false, true, false, false, true, false, true};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(font->Ink(0xA5, x, 0), expected[x]) << x;
  EXPECT_FALSE(font->Ink(0xFF, 0, 1));
}

TEST(PsfFont, Version1WithoutTableHasNoNames) {
  const Bytes bytes = Version1(8, false);
  const auto font = ParsePsf(bytes.data(), bytes.size());
  ASSERT_TRUE(font.has_value());
  EXPECT_TRUE(font->glyphOfCode.empty());
  EXPECT_TRUE(font->Ink(0x80, 0, 0));
}

TEST(PsfFont, Version2WideRowsAndUtf8Table) {
  const Bytes bytes = Version2(4);
  const auto font = ParsePsf(bytes.data(), bytes.size());
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->width, 10);
  EXPECT_EQ(font->height, 3);
  EXPECT_EQ(font->rowBytes, 2);
  EXPECT_EQ(font->GlyphOf(0x00E9), 1);
  EXPECT_EQ(font->GlyphOf(0x20AC), 1);
  EXPECT_EQ(font->GlyphOf(0x1F600), 2);
  EXPECT_TRUE(font->Ink(3, 0, 0));
  EXPECT_TRUE(font->Ink(3, 9, 0));
  EXPECT_FALSE(font->Ink(3, 8, 0));
  EXPECT_FALSE(font->Ink(3, 0, 1));
}

TEST(PsfFont, Version2LongerHeaderIsSkipped) {
  const Bytes bytes = Version2(3, 40);
  const auto font = ParsePsf(bytes.data(), bytes.size());
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->GlyphOf(0x00E9), 1);
  EXPECT_TRUE(font->Ink(0, 0, 0));
}

TEST(PsfFont, MalformedBytesAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes truncated1 = Version1(16, false);
  truncated1.resize(4 + 255 * 16);
  Bytes truncated2 = Version2(4);
  truncated2.resize(32 + 3 * 6);
  Bytes badMagic = Version1(16, false);
  badMagic[1] = 0x05;
  Bytes zeroHeight = Version1(16, false);
  zeroHeight[3] = 0;
  Bytes huge = Version2(1);
  huge[28] = 200;  // 200 pels wide
  Bytes shortGlyphs = Version2(1);
  shortGlyphs[20] = 2;  // fewer bytes a glyph than its rows need
  Bytes headerPastEnd = Version2(1);
  headerPastEnd[8] = 0xFF;
  headerPastEnd[9] = 0xFF;
  const Case cases[] = {{"empty", {}},
                        {"truncated version 1", truncated1},
                        {"truncated version 2", truncated2},
                        {"bad magic", badMagic},
                        {"zero height", zeroHeight},
                        {"too wide", huge},
                        {"short glyphs", shortGlyphs},
                        {"header past the end", headerPastEnd}};
  for (const Case& c : cases) {
    EXPECT_FALSE(ParsePsf(c.bytes.data(), c.bytes.size()).has_value()) << c.what;
  }
  EXPECT_FALSE(ParsePsf(nullptr, 10).has_value());
}

TEST(PsfFont, ATableCutShortKeepsWhatItHas) {
  Bytes bytes = Version2(4);
  bytes.resize(bytes.size() - 6);  // the end of glyph 1's names and beyond
  const auto font = ParsePsf(bytes.data(), bytes.size());
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->GlyphOf(0x1F600), -1);
}

class PsfFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kelvor-psf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(PsfFile, CompressedAndPlainFilesAreRead) {
  const Bytes bytes = Version1(16, true);
  const std::string compressed = (folder_ / "font.psf.gz").string();
  gzFile out = gzopen(compressed.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
  gzclose(out);
  const std::string plain = (folder_ / "font.psf").string();
  std::FILE* file = std::fopen(plain.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  for (const std::string& path : {compressed, plain}) {
    const auto font = os2::vio::LoadPsfFile(path);
    ASSERT_TRUE(font.has_value()) << path;
    EXPECT_EQ(font->height, 16);
    EXPECT_EQ(font->GlyphOf(0x2592), 66);
  }
  EXPECT_FALSE(os2::vio::LoadPsfFile((folder_ / "missing.psf.gz").string()).has_value());
  EXPECT_FALSE(os2::vio::LoadPsfFile(folder_.string()).has_value());  // a folder
}

// The faces of the console: at 8 x 8 (the program's default cell) a "0" is
// the PC's zero, not the "O", not CP437's theta; glyphs have whole pels only.
TEST(CellFaces, TheDefaultCellShowsDistinctPcGlyphs) {
  const std::vector<os2::vio::CellSize> sizes = os2::vio::BitmapCellSizes();
  ASSERT_FALSE(sizes.empty()) << "are console-setup-linux and psf-unifont installed?";
  const os2::vio::CellFace& face = os2::vio::FaceForCell(8, 8);
  ASSERT_TRUE(face.fromBitmapFont);
  auto glyph = [&](unsigned char byte) {
    return std::vector<std::uint8_t>(face.Glyph(byte), face.Glyph(byte) + 64);
  };
  EXPECT_NE(glyph('0'), glyph('O'));
  EXPECT_NE(glyph('0'), glyph(0xE9));  // Θ
  EXPECT_NE(glyph('0'), glyph(0xE8));  // Φ
  for (std::uint8_t pel : glyph('0')) EXPECT_LE(pel, 1);
  // The glyphs Uni2-VGA8 lacks come from elsewhere: none is blank.
  for (unsigned char byte : {0x10, 0x11, 0x9E, 0xA9, 0xEC, 0xEF, 0xF0}) {
    int ink = 0;
    for (std::uint8_t pel : glyph(byte)) ink += pel;
    EXPECT_GT(ink, 3) << static_cast<int>(byte);
  }
  EXPECT_EQ(glyph(' '), std::vector<std::uint8_t>(64, 0));
}

// Every CP437 character but the blanks has ink in every size offered.
TEST(CellFaces, EveryOfferedSizeHasEveryGlyph) {
  for (const os2::vio::CellSize& size : os2::vio::BitmapCellSizes()) {
    const os2::vio::CellFace& face = os2::vio::FaceForCell(size.width, size.height);
    for (int byte = 1; byte < 256; ++byte) {
      if (byte == 0x20 || byte == 0xFF) continue;  // blank, no-break space
      int ink = 0;
      const std::uint8_t* pels = face.Glyph(static_cast<unsigned char>(byte));
      for (int i = 0; i < size.width * size.height; ++i) ink += pels[i];
      EXPECT_GT(ink, 0) << size.width << "x" << size.height << " byte " << byte;
    }
  }
}

// Block and box characters reach the edges of a cell larger than the face.
TEST(CellFaces, BlocksFillALargerCell) {
  const os2::vio::CellFace& face = os2::vio::FaceForCell(12, 30);
  const std::uint8_t* block = face.Glyph(0xDB);
  int ink = 0;
  for (int i = 0; i < 12 * 30; ++i) ink += block[i];
  EXPECT_EQ(ink, 12 * 30);
  const std::uint8_t* line = face.Glyph(0xB3);  // │ runs from top to bottom
  bool top = false, bottom = false;
  for (int x = 0; x < 12; ++x) {
    top = top || line[x] != 0;
    bottom = bottom || line[29 * 12 + x] != 0;
  }
  EXPECT_TRUE(top);
  EXPECT_TRUE(bottom);
}

}  // namespace

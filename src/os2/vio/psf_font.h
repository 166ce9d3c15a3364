// PC Screen Font files (PSF version 1 and 2, as the Linux console loads them):
// a fixed-size bitmap per glyph, one bit a pel with the leftmost pel in the
// high bit, rows padded to whole bytes, and an optional table that maps
// Unicode code points to glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace os2::vio {

struct PsfFont {
  int width = 0;
  int height = 0;
  int glyphCount = 0;
  int rowBytes = 0;    // (width + 7) / 8
  int glyphBytes = 0;  // rowBytes * height
  std::vector<std::uint8_t> bitmaps;  // glyphCount * glyphBytes
  std::unordered_map<char32_t, int> glyphOfCode;  // empty when the file has no table

  bool Ink(int glyph, int x, int y) const {
    const std::uint8_t row = bitmaps[static_cast<std::size_t>(glyph) * glyphBytes +
                                     static_cast<std::size_t>(y) * rowBytes + x / 8];
    return (row & (0x80 >> (x % 8))) != 0;
  }
  // The glyph that shows the code point, or -1.
  int GlyphOf(char32_t code) const {
    auto found = glyphOfCode.find(code);
    return found == glyphOfCode.end() ? -1 : found->second;
  }
};

// Reads a PSF font from its (uncompressed) bytes; nothing for bytes that are
// not a well-formed font of at most 64 x 64 pels.
std::optional<PsfFont> ParsePsf(const std::uint8_t* bytes, std::size_t length);

// Reads a font file, gzip-compressed or not; nothing when it cannot be read.
std::optional<PsfFont> LoadPsfFile(const std::string& path);

}  // namespace os2::vio

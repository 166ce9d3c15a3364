/*
 * Reads PSF console fonts, plain or gzip-compressed, into glyph bitmaps and a map from code points
 * to glyphs. LoadPsfFile unpacks the file into memory and ParsePsf tells the two versions apart by
 * their first bytes. For both, TakeGlyphs checks the sizes and copies the bitmaps before a table
 * reader runs, because the table starts where the bitmaps end. Bad sizes reject the font, while a
 * truncated table just leaves the remaining glyphs without code points.
 */
#include "os2/vio/psf_font.h"

#include <zlib.h>

#include <algorithm>

#include "os2/internal/little_endian.h"

namespace os2::vio {
namespace {

constexpr int kLargestSide = 64;
constexpr std::size_t kLargestFile = 16u << 20;

// Keeps the first glyph named for a code point: later entries are aliases.
void MapCode(PsfFont& font, char32_t code, int glyph) {
  if (code <= 0x10FFFF) font.glyphOfCode.emplace(code, glyph);
}

// Version 1 table: per glyph, 16-bit little-endian code points; 0xFFFE starts
// the sequences (ignored here), 0xFFFF ends the glyph's entry.
void ReadTable1(PsfFont& font, const std::uint8_t* p, const std::uint8_t* end) {
  // The bytes 41 00 FF FF as the first entry map U+0041 to glyph 0. Once a sequence starts, the
  // rest of the entry is skipped up to 0xFFFF.
  for (int glyph = 0; glyph < font.glyphCount && end - p >= 2; ++glyph) {
    bool inSequence = false;
    while (end - p >= 2) {
      const unsigned value = Le16(p);
      p += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) {
        inSequence = true;
      } else if (!inSequence) {
        MapCode(font, value, glyph);
      }
    }
  }
}

// One UTF-8 sequence from p on; 0xFFFFFFFF for a malformed one (skipped).
char32_t NextUtf8(const std::uint8_t*& p, const std::uint8_t* end) {
  // Requires p < end. The lead byte is always consumed, so the caller's loop advances even on
  // malformed input. E2 94 80 gives 2, then 0x94, then 0x2500.
  const std::uint8_t lead = *p++;
  int more = 0;
  char32_t code = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    code = lead & 0x07;
  } else {
    return 0xFFFFFFFF;
  }
  for (; more > 0; --more) {
    // The offending byte is left unread: it may be the 0xFF that ends the entry or the lead of the
    // next character.
    if (p == end || (*p & 0xC0) != 0x80) return 0xFFFFFFFF;
    code = code << 6 | (*p++ & 0x3F);
  }
  return code;
}

// Version 2 table: per glyph, UTF-8 code points; 0xFE starts the sequences,
// 0xFF ends the glyph's entry.
void ReadTable2(PsfFont& font, const std::uint8_t* p, const std::uint8_t* end) {
  for (int glyph = 0; glyph < font.glyphCount && p < end; ++glyph) {
    bool inSequence = false;
    while (p < end) {
      if (*p == 0xFF) {
        ++p;
        break;
      }
      if (*p == 0xFE) {
        ++p;
        inSequence = true;
        continue;
      }
      const char32_t code = NextUtf8(p, end);
      if (!inSequence && code != 0xFFFFFFFF) MapCode(font, code, glyph);
    }
  }
}

// Expects width, height, glyphCount and glyphBytes as the file gives them; sets rowBytes and may
// lower glyphBytes.
bool TakeGlyphs(PsfFont& font, const std::uint8_t* glyphs, std::size_t available) {
  if (font.width <= 0 || font.height <= 0 || font.width > kLargestSide ||
      font.height > kLargestSide || font.glyphCount <= 0 || font.glyphCount > 65536) {
    return false;
  }
  // Rows are padded to whole bytes: a width of 9 takes 2 bytes.
  font.rowBytes = (font.width + 7) / 8;
  const std::size_t total = static_cast<std::size_t>(font.glyphCount) * font.glyphBytes;
  if (font.glyphBytes < font.rowBytes * font.height || total > available) return false;
  if (font.glyphBytes != font.rowBytes * font.height) {
    // Keep the rows only, so that every glyph is rowBytes * height long.
    const int stride = font.glyphBytes;
    font.glyphBytes = font.rowBytes * font.height;
    font.bitmaps.resize(static_cast<std::size_t>(font.glyphCount) * font.glyphBytes);
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
      std::copy_n(glyphs + static_cast<std::size_t>(glyph) * stride, font.glyphBytes,
                  font.bitmaps.begin() + static_cast<std::ptrdiff_t>(glyph) * font.glyphBytes);
    }
  } else {
    font.bitmaps.assign(glyphs, glyphs + total);
  }
  return true;
}

}  // namespace

std::optional<PsfFont> ParsePsf(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return std::nullopt;
  const std::uint8_t* end = bytes + length;
  PsfFont font;
  if (length >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
    const std::uint8_t mode = bytes[2];
    font.width = 8;
    font.height = bytes[3];
    font.glyphCount = (mode & 0x01) != 0 ? 512 : 256;
    font.glyphBytes = font.height;
    if (!TakeGlyphs(font, bytes + 4, length - 4)) return std::nullopt;
    if ((mode & 0x06) != 0) {
      // The bitmap size equals the size in the file here, since a glyph 8 pels wide has one byte
      // per row and nothing is dropped.
      ReadTable1(font, bytes + 4 + font.bitmaps.size(), end);
    }
    return font;
  }
  if (length >= 32 && Le32(bytes) == 0x864AB572u) {
    const std::uint32_t headerSize = Le32(bytes + 8);
    const std::uint32_t flags = Le32(bytes + 12);
    const std::uint32_t count = Le32(bytes + 16);
    const std::uint32_t glyphBytes = Le32(bytes + 20);
    const std::uint32_t height = Le32(bytes + 24);
    const std::uint32_t width = Le32(bytes + 28);
    // Checked while still unsigned, so the casts to int keep their values and length - headerSize
    // can't wrap. Zero sizes are left for TakeGlyphs to refuse.
    if (headerSize < 32 || headerSize > length || count > 65536 || glyphBytes > 65536 ||
        height > kLargestSide || width > kLargestSide) {
      return std::nullopt;
    }
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.glyphCount = static_cast<int>(count);
    font.glyphBytes = static_cast<int>(glyphBytes);
    // TakeGlyphs may shrink font.glyphBytes, but the table's offset depends on the size in the
    // file. With 256 glyphs of 20 bytes, of which 16 are kept, the table follows 5120 bytes of
    // glyphs, not 4096.
    const std::size_t stride = glyphBytes;
    if (!TakeGlyphs(font, bytes + headerSize, length - headerSize)) return std::nullopt;
    if ((flags & 0x01) != 0) {
      ReadTable2(font, bytes + headerSize + stride * count, end);
    }
    return font;
  }
  return std::nullopt;
}

std::optional<PsfFont> LoadPsfFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (file == nullptr) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  for (;;) {
    const int got = gzread(file, chunk, sizeof chunk);
    if (got < 0) {
      gzclose(file);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
    // The limit applies to the unpacked bytes, so a small compressed file can't grow without bound
    // in memory.
    if (bytes.size() > kLargestFile) {
      gzclose(file);
      return std::nullopt;
    }
  }
  gzclose(file);
  return ParsePsf(bytes.data(), bytes.size());
}

}  // namespace os2::vio

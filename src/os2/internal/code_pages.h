// Code pages: the bytes of the program (CP850) and the texts of Qt (UTF-8),
// for every area of the layer.
#pragma once

#include <string>

namespace os2::text {
// Code page 850 bytes <-> UTF-8 for Qt; the dump shows CP437 glyphs.
std::string Cp850ToUtf8(const std::string& bytes);
std::string Utf8ToCp850(const std::string& utf8);
// The texts of windows and controls: as Cp850ToUtf8, but the control bytes
// (0x01-0x1F but tab, line feed and carriage return, and 0x7F) become the PC
// glyphs of the code page (0x19 the arrow down, 0x08 the inverse bullet),
// which the system font of OS/2 shows for them.
std::string Cp850ToDisplayUtf8(const std::string& bytes);
// Back: as Utf8ToCp850, and those glyphs that code page 850 has no character
// for give their control bytes again.
std::string DisplayUtf8ToCp850(const std::string& utf8);
// The CP437 glyph of a byte as drawn in a text cell (0x00-0x1F as the PC
// symbols, 0x7F as the house).
char32_t Cp437Glyph(unsigned char byte);
// Appends one code point in UTF-8.
void AppendUtf8(std::string& out, char32_t code);
}  // namespace os2::text

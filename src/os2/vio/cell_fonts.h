// The faces that text cells are drawn in: the PC text-mode bitmap fonts of the
// console (Uni2-VGA8, -VGA14, -VGA16 and the Terminus sizes from 6 x 12 to
// 16 x 32), each glyph a PC code-page character, with the few glyphs a face
// lacks taken from GNU Unifont. The font files are looked for in the
// "consolefonts" folder of each XDG data directory. Without them, glyphs come
// from the desktop's monospace font, scaled into the cell.
#pragma once

#include <cstdint>
#include <vector>

namespace os2::vio {

struct CellSize {
  int width;
  int height;
};

// Which characters the 256 glyphs of a face are.
enum class CodeTable { Cp437Glyphs, Cp850 };

// 256 glyphs of one cell size: one byte a pel, 1 where the glyph has ink.
struct CellFace {
  int width = 0;
  int height = 0;
  bool fromBitmapFont = false;  // false: the outline fallback (or blank)
  std::vector<std::uint8_t> ink;  // 256 * width * height
  const std::uint8_t* Glyph(unsigned char byte) const {
    return ink.data() + static_cast<std::size_t>(byte) * width * height;
  }
};

// The cell sizes of the bitmap faces found, narrowest and lowest first; empty
// when there are none.
std::vector<CellSize> BitmapCellSizes();

// The face for a cell of this size: the bitmap face of that size, else the
// largest one that fits (centred in the cell), else the smallest one (its
// middle). Box-drawing and block characters reach the cell's edges. A glyph
// no face has comes from Unifont, else from another face. Only without bitmap faces, the outline fallback, which needs the
// application object (blank without it). Faces live for the process.
// Any thread.
const CellFace& FaceForCell(int width, int height, CodeTable table = CodeTable::Cp437Glyphs);

// Starts reading the font files on a thread of their own, so that the first
// face is made without waiting for them (the process entry calls it as Qt
// starts). The folders are taken from XDG_DATA_DIRS now.
void StartReadingCellFonts();

// Looks for the font files again at the next use and forgets the faces made
// so far (for tests that change XDG_DATA_DIRS; no face may be in use).
void ReloadCellFonts();

}  // namespace os2::vio

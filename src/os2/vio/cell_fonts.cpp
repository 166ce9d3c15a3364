#include "os2/vio/cell_fonts.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "os2/internal/code_pages.h"
#include "os2/internal/monospace_font.h"
#include "os2/vio/psf_font.h"

namespace os2::vio {
namespace {

// One file per cell size; where two faces share a size, the VGA one.
constexpr const char* kFaceFiles[] = {
    "Uni2-VGA8.psf.gz",          "Uni2-Terminus12x6.psf.gz",  "Uni2-VGA14.psf.gz",
    "Uni2-VGA16.psf.gz",         "Uni2-Terminus18x10.psf.gz", "Uni2-Terminus20x10.psf.gz",
    "Uni2-Terminus22x11.psf.gz", "Uni2-Terminus24x12.psf.gz", "Uni2-Terminus28x14.psf.gz",
    "Uni2-Terminus32x16.psf.gz",
};
constexpr const char* kUnifontFile = "Unifont-APL8x16.psf.gz";

std::vector<std::string> FontFolders() {
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : "/usr/local/share:/usr/share";
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    if (colon > start) folders.push_back(list.substr(start, colon - start) + "/consolefonts/");
    start = colon + 1;
  }
  return folders;
}

std::optional<PsfFont> FindFont(const std::vector<std::string>& folders, const char* name) {
  for (const std::string& folder : folders) {
    if (auto font = LoadPsfFile(folder + name)) return font;
  }
  return std::nullopt;
}

struct FontFiles {
  std::vector<PsfFont> faces;  // by cell size, as kFaceFiles
  std::optional<PsfFont> unifont;
};

FontFiles ReadFontFiles(const std::vector<std::string>& folders) {
  FontFiles result;
  for (const char* name : kFaceFiles) {
    if (auto font = FindFont(folders, name); font && font->glyphCount >= 256) {
      result.faces.push_back(std::move(*font));
    }
  }
  std::sort(result.faces.begin(), result.faces.end(), [](const PsfFont& a, const PsfFont& b) {
    return std::tie(a.width, a.height) < std::tie(b.width, b.height);
  });
  result.unifont = FindFont(folders, kUnifontFile);
  return result;
}

struct FaceTable {
  std::mutex lock;
  std::unique_ptr<FontFiles> files;  // read at first use
  std::future<FontFiles> reading;    // or being read on a thread of its own
  std::map<std::tuple<int, int, int>, std::unique_ptr<CellFace>> faces;
};

FaceTable& Table() {
  static FaceTable table;
  return table;
}

// Requires the table's lock.
const FontFiles& Files(FaceTable& table) {
  if (!table.files) {
    table.files = std::make_unique<FontFiles>(table.reading.valid() ? table.reading.get()
                                                                    : ReadFontFiles(FontFolders()));
  }
  return *table.files;
}

char32_t CodeOf(unsigned char byte, CodeTable table) {
  if (table == CodeTable::Cp437Glyphs) {
    return os2::text::Cp437Glyph(byte);
  }
  if (byte < 0x20 || byte == 0x7F) {
    return U' ';  // control characters of a text show nothing
  }
  const QString text = QString::fromStdString(os2::text::Cp850ToUtf8(std::string(1, static_cast<char>(byte))));
  const std::u32string codes = text.toStdU32String();
  return codes.empty() ? U' ' : codes.front();
}

// The glyph of `source` drawn into a width x height box at (left, top); pels
// outside the box are cut off.
void CopyGlyph(const PsfFont& font, int glyph, std::uint8_t* cell, int width, int height,
               int left, int top) {
  for (int y = 0; y < font.height; ++y) {
    const int cy = top + y;
    if (cy < 0 || cy >= height) continue;
    for (int x = 0; x < font.width; ++x) {
      const int cx = left + x;
      if (cx >= 0 && cx < width && font.Ink(glyph, x, y)) cell[cy * width + cx] = 1;
    }
  }
}

// A glyph of another font fitted into a face's box: magnified by the largest
// whole factor that fits, or, in a smaller box, each pel of the box inked when
// any pel of the glyph it covers is.
void FitGlyph(const PsfFont& source, int glyph, std::uint8_t* box, int width, int height) {
  const int factor = std::min(width / source.width, height / source.height);
  if (factor >= 1) {
    const int left = (width - source.width * factor) / 2;
    const int top = (height - source.height * factor) / 2;
    for (int y = 0; y < source.height * factor; ++y) {
      for (int x = 0; x < source.width * factor; ++x) {
        if (source.Ink(glyph, x / factor, y / factor)) box[(top + y) * width + left + x] = 1;
      }
    }
    return;
  }
  for (int y = 0; y < height; ++y) {
    const int y0 = y * source.height / height;
    const int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * source.width / width;
      const int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
      bool ink = false;
      for (int sy = y0; sy < y1 && !ink; ++sy) {
        for (int sx = x0; sx < x1 && !ink; ++sx) ink = source.Ink(glyph, sx, sy);
      }
      if (ink) box[y * width + x] = 1;
    }
  }
}

// Other code points that show a character no font has under its own.
std::vector<char32_t> StandInsOf(char32_t code) {
  switch (code) {
    case 0x25BA: return {0x25B6};  // black right-pointing pointer: triangle
    case 0x25C4: return {0x25C0};  // black left-pointing pointer: triangle
    default: return {};
  }
}

// Box-drawing and block characters reach the edges of their box, so that
// lines and blocks join in a cell larger than the face.
bool JoinsNeighbours(char32_t code) { return code >= 0x2500 && code <= 0x259F; }

bool HasInk(const PsfFont& font, int glyph) {
  const auto* first = font.bitmaps.data() + static_cast<std::size_t>(glyph) * font.glyphBytes;
  return std::any_of(first, first + font.glyphBytes, [](std::uint8_t row) { return row != 0; });
}

// The face of the cell's size, else the largest that fits, else the one that
// overflows the cell least.
const PsfFont& ChooseFace(const std::vector<PsfFont>& faces, int width, int height) {
  const PsfFont* best = nullptr;
  for (const PsfFont& face : faces) {
    if (face.width == width && face.height == height) return face;
  }
  for (const PsfFont& face : faces) {
    if (face.width <= width && face.height <= height &&
        (best == nullptr || face.width * face.height > best->width * best->height)) {
      best = &face;
    }
  }
  if (best == nullptr) {
    auto overflow = [&](const PsfFont& face) {
      return std::max(0, face.width - width) + std::max(0, face.height - height);
    };
    for (const PsfFont& face : faces) {
      if (best == nullptr || overflow(face) < overflow(*best)) best = &face;
    }
  }
  return *best;
}

// The glyph of a code point in the face's own size: from the face, else from
// Unifont, else from the other faces (the nearest in height first); stand-in
// code points are tried in Unifont first. False when no font has it.
bool GlyphInFaceSize(const FontFiles& files, const PsfFont& font, char32_t code, std::uint8_t* box) {
  std::vector<const PsfFont*> others;
  for (const PsfFont& other : files.faces) {
    if (&other != &font) others.push_back(&other);
  }
  std::stable_sort(others.begin(), others.end(), [&](const PsfFont* a, const PsfFont* b) {
    return std::abs(a->height - font.height) < std::abs(b->height - font.height);
  });
  auto fromSources = [&](char32_t wanted, bool unifontFirst) {
    std::vector<const PsfFont*> sources;
    if (unifontFirst && files.unifont) sources.push_back(&*files.unifont);
    sources.push_back(&font);
    if (!unifontFirst && files.unifont) sources.push_back(&*files.unifont);
    sources.insert(sources.end(), others.begin(), others.end());
    for (const PsfFont* source : sources) {
      const int glyph = source->GlyphOf(wanted);
      // A glyph without ink for a character that has some is a fault of
      // the font (Uni2-VGA14's pilcrow): it counts as missing.
      if (glyph < 0 || !HasInk(*source, glyph)) continue;
      FitGlyph(*source, glyph, box, font.width, font.height);
      return true;
    }
    return false;
  };
  if (fromSources(code, false)) return true;
  for (char32_t standIn : StandInsOf(code)) {
    if (fromSources(standIn, true)) return true;
  }
  return false;
}

CellFace BitmapFace(const FontFiles& files, int width, int height, CodeTable table) {
  const PsfFont& font = ChooseFace(files.faces, width, height);
  CellFace face;
  face.width = width;
  face.height = height;
  face.fromBitmapFont = true;
  const std::size_t cellPels = static_cast<std::size_t>(width) * height;
  face.ink.assign(256 * cellPels, 0);
  const int left = (width - font.width) / 2;
  const int top = (height - font.height) / 2;
  std::vector<std::uint8_t> box(static_cast<std::size_t>(font.width) * font.height);
  for (int byte = 0; byte < 256; ++byte) {
    std::uint8_t* cell = face.ink.data() + byte * cellPels;
    const char32_t code = CodeOf(static_cast<unsigned char>(byte), table);
    if (code == U' ' || code == 0x00A0) continue;
    std::fill(box.begin(), box.end(), 0);
    if (font.glyphOfCode.empty()) {
      CopyGlyph(font, byte, box.data(), font.width, font.height, 0, 0);
    } else if (!GlyphInFaceSize(files, font, code, box.data())) {
      continue;
    }
    const bool joins = JoinsNeighbours(code);
    for (int y = 0; y < height; ++y) {
      int fy = y - top;
      if (joins) fy = std::clamp(fy, 0, font.height - 1);
      if (fy < 0 || fy >= font.height) continue;
      for (int x = 0; x < width; ++x) {
        int fx = x - left;
        if (joins) fx = std::clamp(fx, 0, font.width - 1);
        if (fx >= 0 && fx < font.width && box[fy * font.width + fx] != 0) cell[y * width + x] = 1;
      }
    }
  }
  return face;
}

// Without bitmap fonts: the outline monospace font scaled into the cell, its
// anti-aliased coverage cut at one half.
CellFace OutlineFace(int width, int height, CodeTable table) {
  CellFace face;
  face.width = width;
  face.height = height;
  const std::size_t cellPels = static_cast<std::size_t>(width) * height;
  face.ink.assign(256 * cellPels, 0);
  if (QGuiApplication::instance() == nullptr) return face;
  const QFont font = os2::text::LargeMonospaceFont();
  const QFontMetricsF metrics(font);
  const qreal fontHeight = std::max<qreal>(1, metrics.ascent() + metrics.descent());
  const qreal advance = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t code = CodeOf(static_cast<unsigned char>(byte), table);
    if (code == U' ' || code == 0x00A0) continue;
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      painter.scale(width / advance, height / fontHeight);
      painter.setFont(font);
      painter.setPen(Qt::white);
      painter.drawText(QPointF(0, metrics.ascent()), QString::fromUcs4(&code, 1));
    }
    std::uint8_t* cell = face.ink.data() + byte * cellPels;
    for (int y = 0; y < height; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < width; ++x) cell[y * width + x] = qAlpha(line[x]) >= 128 ? 1 : 0;
    }
  }
  return face;
}

}  // namespace

std::vector<CellSize> BitmapCellSizes() {
  FaceTable& table = Table();
  std::lock_guard guard(table.lock);
  std::vector<CellSize> sizes;
  for (const PsfFont& font : Files(table).faces) sizes.push_back(CellSize{font.width, font.height});
  return sizes;
}

const CellFace& FaceForCell(int width, int height, CodeTable code) {
  width = std::clamp(width, 1, 64);
  height = std::clamp(height, 1, 64);
  FaceTable& table = Table();
  std::lock_guard guard(table.lock);
  const FontFiles& files = Files(table);
  // Without the application an outline face is blank, and is kept apart.
  const bool blankOutline = files.faces.empty() && QGuiApplication::instance() == nullptr;
  auto& slot = table.faces[{width, height, static_cast<int>(code) + (blankOutline ? 2 : 0)}];
  if (!slot) {
    slot = std::make_unique<CellFace>(files.faces.empty() ? OutlineFace(width, height, code)
                                                          : BitmapFace(files, width, height, code));
  }
  return *slot;
}

void StartReadingCellFonts() {
  FaceTable& table = Table();
  std::lock_guard guard(table.lock);
  if (table.files || table.reading.valid()) return;
  // The folders are found here: the thread reads files and nothing else.
  table.reading = std::async(std::launch::async, ReadFontFiles, FontFolders());
}

void ReloadCellFonts() {
  FaceTable& table = Table();
  std::lock_guard guard(table.lock);
  if (table.reading.valid()) table.reading.get();
  table.files.reset();
  table.faces.clear();
}

}  // namespace os2::vio

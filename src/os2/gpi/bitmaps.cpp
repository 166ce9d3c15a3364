// Bitmaps: created from uncompressed bits (1, 4, 8 or 24 bits per pel, rows
// bottom-up, each padded to 4 bytes, the colour table after the header), drawn
// with WinDrawBitmap at a point or stretched into a rectangle, and selected into
// memory presentation spaces.
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>

#include "os2/gpi/colours.h"
#include "os2/gpi/gpi_objects.h"
#include "os2/gpi/surface.h"
#include "os2/pm/pm_seams.h"

namespace os2::gpi {
namespace {

// Limits on what ReadFormat accepts. The pel limit is the tighter one for large bitmaps: 16384 by
// 4096 is exactly 67108864 pels and passes, 16384 by 4097 does not.
constexpr ULONG kLargestSide = 16384;
constexpr ULONG kMostPels = 64u * 1024u * 1024u;

// What the two header layouts have in common, so that the decoding code need not know which one
// the caller passed, except for the length of a colour entry.
struct BitmapFormat {
  ULONG width = 0;
  ULONG height = 0;
  int planes = 1;
  int bitCount = 0;
  ULONG colourCount = 0;  // 0: all the bit count can index
  ULONG headerLength = 0;
  bool oldHeader = false;  // BITMAPINFOHEADER: RGB entries of 3 bytes
};

// Gives nothing for a null header, an unknown length, compressed bits, or a size or depth outside
// the limits. The callers turn that into PMERR_PARAMETER_OUT_OF_RANGE.
std::optional<BitmapFormat> ReadFormat(const void* header) {
  if (header == nullptr) {
    return std::nullopt;
  }
  ULONG headerLength = 0;
  // The length field comes first in both layouts and decides how many of the caller's bytes may be
  // read, so it is fetched alone before anything else.
  std::memcpy(&headerLength, header, sizeof(ULONG));
  BitmapFormat format;
  format.headerLength = headerLength;
  if (headerLength == sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER old{};
    std::memcpy(&old, header, sizeof(old));
    format.width = old.cx;
    format.height = old.cy;
    format.planes = old.cPlanes;
    format.bitCount = old.cBitCount;
    format.oldHeader = true;
  } else if (headerLength >= 16 && headerLength <= sizeof(BITMAPINFOHEADER2)) {
    BITMAPINFOHEADER2 modern{};
    std::memcpy(&modern, header, headerLength);  // the fields after cbFix count as 0
    if (modern.ulCompression != BCA_UNCOMP) {
      return std::nullopt;
    }
    format.width = modern.cx;
    format.height = modern.cy;
    format.planes = modern.cPlanes;
    format.bitCount = modern.cBitCount;
    // A header that ends before cclrUsed leaves 0 here, which means a full colour table.
    format.colourCount = modern.cclrUsed;
  } else {
    return std::nullopt;
  }
  const bool knownDepth = format.bitCount == 1 || format.bitCount == 4 || format.bitCount == 8 ||
                          format.bitCount == 24;
  // The sides are checked before they are multiplied, so the product is at most 16384 * 16384 =
  // 268435456 and cannot wrap.
  if (format.planes != 1 || !knownDepth || format.width == 0 || format.height == 0 ||
      format.width > kLargestSide || format.height > kLargestSide ||
      format.width * format.height > kMostPels) {
    return std::nullopt;
  }
  return format;
}

// Used for 1, 4 and 8 bits only. The result has an entry for every index the pels can hold, and
// those the caller did not supply stay black: 4 bits with a colourCount of 3 reads 3 entries and
// returns 16.
QList<QRgb> ColourTable(const BitmapFormat& format, const BYTE* table) {
  const int indexable = 1 << format.bitCount;
  // A count larger than the depth can index is cut down, so 300 colours at 8 bits reads 256.
  const int given = format.colourCount == 0
                        ? indexable
                        : static_cast<int>(std::min<ULONG>(format.colourCount, indexable));
  QList<QRgb> colours(indexable, qRgb(0, 0, 0));
  // Old headers are followed by 3-byte entries, the others by 4-byte entries whose last byte is
  // ignored.
  const int entryLength = format.oldHeader ? 3 : 4;
  for (int i = 0; i < given && table != nullptr; ++i) {
    const BYTE* entry = table + static_cast<std::size_t>(i) * entryLength;
    colours[i] = qRgb(entry[2], entry[1], entry[0]);  // blue, green, red
  }
  return colours;
}

// The bits in `format` become an image (Indexed8 with the colour table, or RGB32).
QImage DecodeBits(const BitmapFormat& format, const BYTE* bits, const BYTE* colourTable) {
  const int width = static_cast<int>(format.width);
  const int height = static_cast<int>(format.height);
  // Rows are rounded up to whole 32-bit words: 10 pels of 4 bits are 40 bits, (40 + 31) / 32 * 4 =
  // 8 bytes. No buffer length is passed in, so the caller must supply height * stride bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * format.bitCount + 31) / 32 * 4;
  if (format.bitCount == 24) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
      const BYTE* source = bits + static_cast<std::size_t>(row) * stride;
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(height - 1 - row));
      for (int x = 0; x < width; ++x) {
        line[x] = qRgb(source[3 * x + 2], source[3 * x + 1], source[3 * x]);
      }
    }
    return image;
  }
  QImage image(width, height, QImage::Format_Indexed8);
  image.setColorTable(ColourTable(format, colourTable));
  for (int row = 0; row < height; ++row) {
    const BYTE* source = bits + static_cast<std::size_t>(row) * stride;
    uchar* line = image.scanLine(height - 1 - row);
    for (int x = 0; x < width; ++x) {
      switch (format.bitCount) {
        // The leftmost pel sits in the highest bit: pel 10 is in byte 1, shifted right by 7 - 2 =
        // 5.
        case 1: line[x] = (source[x >> 3] >> (7 - (x & 7))) & 1; break;
        // Two pels share a byte, the even one in the high half and the odd one in the low half.
        case 4: line[x] = (x & 1) ? (source[x >> 1] & 0x0F) : (source[x >> 1] >> 4); break;
        default: line[x] = source[x]; break;
      }
    }
  }
  return image;
}

// The image of a bitmap created without CBM_INIT: all pels black.
QImage BlankImage(const BitmapFormat& format) {
  const int width = static_cast<int>(format.width);
  const int height = static_cast<int>(format.height);
  if (format.bitCount == 24) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
  }
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> colours(1 << format.bitCount, qRgb(0, 0, 0));
  // All pels are index 0, black. The last index is made white so that the table holds a second
  // colour.
  colours.back() = qRgb(255, 255, 255);
  image.setColorTable(colours);
  image.fill(0);
  return image;
}

}  // namespace
}  // namespace os2::gpi

using os2::gpi::Gpi;
using os2::gpi::GpiLock;

BOOL APIENTRY GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray) {
  // A null array is accepted when the count is 0, because nothing is copied then.
  if (lCount < 0 || (lCount > 0 && alArray == nullptr)) {
    os2::pm::RecordError(PMERR_INV_LENGTH_OR_COUNT);
    return FALSE;
  }
  if (!os2::gpi::IsPresentationSpace(hps)) {
    os2::pm::RecordError(PMERR_INV_HPS);
    return FALSE;
  }
  // (planes, bits per pel) pairs, the display's own format first.
  constexpr LONG kFormats[] = {1, 24, 1, 1, 1, 4, 1, 8};
  // Copies at most the 8 values there are. A count of 2 yields just 1, 24; elements beyond the
  // eighth are not written.
  const LONG count = std::min<LONG>(lCount, static_cast<LONG>(std::size(kFormats)));
  std::copy(kFormats, kFormats + count, alArray);
  return TRUE;
}

HBITMAP APIENTRY GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER2 pbmpNew, ULONG flOptions,
                                 PBYTE pbInitData, PBITMAPINFO2 pbmiInfoTable) {
  // Both headers are read and the image is built before the lock is taken, so a large bitmap does
  // not hold up other calls. An unknown space is therefore reported only after that work.
  const std::optional<os2::gpi::BitmapFormat> format = os2::gpi::ReadFormat(pbmpNew);
  if (!format.has_value()) {
    os2::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return GPI_ERROR;
  }
  os2::gpi::Bitmap bitmap;
  if ((flOptions & CBM_INIT) != 0) {
    // The bits are in the format of the information table, sized as the bitmap.
    std::optional<os2::gpi::BitmapFormat> bitsFormat = os2::gpi::ReadFormat(pbmiInfoTable);
    if (pbInitData == nullptr || !bitsFormat.has_value()) {
      os2::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
      return GPI_ERROR;
    }
    // The size in the information table must pass ReadFormat but is then replaced by that of the
    // new bitmap, so pbInitData must hold rows for the new bitmap's size.
    bitsFormat->width = format->width;
    bitsFormat->height = format->height;
    // The table starts where the header says it ends, so after a 16-byte header it is at byte 16.
    const BYTE* colourTable = reinterpret_cast<const BYTE*>(pbmiInfoTable) + bitsFormat->headerLength;
    bitmap.image = os2::gpi::DecodeBits(*bitsFormat, pbInitData, colourTable);
    // The depth is kept beside the image because 1, 4 and 8 bits all become Indexed8. It is the
    // depth of the supplied bits, not the one asked for in pbmpNew.
    bitmap.bitCount = bitsFormat->bitCount;
  } else {
    bitmap.image = os2::gpi::BlankImage(*format);
    bitmap.bitCount = format->bitCount;
  }
  std::lock_guard lock(GpiLock());
  // The space only has to exist; the bitmap is not tied to it.
  if (Gpi().spaces.count(hps) == 0) {
    os2::pm::RecordError(PMERR_INV_HPS);
    return GPI_ERROR;
  }
  const HBITMAP handle = os2::gpi::NewGpiHandle();
  Gpi().bitmaps.emplace(handle, std::move(bitmap));
  return handle;
}

BOOL APIENTRY GpiDeleteBitmap(HBITMAP hbm) {
  std::lock_guard lock(GpiLock());
  auto found = Gpi().bitmaps.find(hbm);
  // A selected bitmap gives the same error as an unknown handle. Take it out first with
  // GpiSetBitmap, passing NULLHANDLE or another bitmap.
  if (found == Gpi().bitmaps.end() || found->second.selectedInto != NULLHANDLE) {
    os2::pm::RecordError(PMERR_INV_HBITMAP);
    return FALSE;  // a bitmap selected into a presentation space stays
  }
  Gpi().bitmaps.erase(found);
  return TRUE;
}

// Keeps two links in step: the space's bitmap and the bitmap's selectedInto. Everything is checked
// before either changes, so a failed call leaves the selection as it was. NULLHANDLE only
// deselects.
HBITMAP APIENTRY GpiSetBitmap(HPS hps, HBITMAP hbm) {
  std::lock_guard lock(GpiLock());
  auto space = Gpi().spaces.find(hps);
  if (space == Gpi().spaces.end() || space->second.surface != os2::gpi::Surface::Memory) {
    os2::pm::RecordError(PMERR_INV_HPS);
    return HBM_ERROR;
  }
  os2::gpi::Bitmap* bitmap = nullptr;
  if (hbm != NULLHANDLE) {
    auto found = Gpi().bitmaps.find(hbm);
    // A bitmap can be in one space at a time, but selecting it again into the same space is
    // allowed.
    if (found == Gpi().bitmaps.end() ||
        (found->second.selectedInto != NULLHANDLE && found->second.selectedInto != hps)) {
      os2::pm::RecordError(PMERR_INV_HBITMAP);
      return HBM_ERROR;
    }
    bitmap = &found->second;
  }
  const HBITMAP previous = space->second.bitmap;
  // The old link is cleared before the new one is set. When both are the same bitmap, the reverse
  // order would leave it marked as free while still selected.
  if (auto old = Gpi().bitmaps.find(previous); old != Gpi().bitmaps.end()) {
    old->second.selectedInto = NULLHANDLE;
  }
  space->second.bitmap = hbm;
  if (bitmap != nullptr) {
    bitmap->selectedInto = hps;
  }
  return previous;
}

BOOL APIENTRY WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore,
                            LONG clrBack, ULONG fl) {
  if (pptlDst == nullptr) {
    os2::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  QImage image;
  int bitCount = 0;
  {
    std::lock_guard lock(GpiLock());
    auto found = Gpi().bitmaps.find(hbm);
    if (found == Gpi().bitmaps.end()) {
      os2::pm::RecordError(PMERR_INV_HBITMAP);
      return FALSE;
    }
    // Copying a QImage shares its pels, so this is cheap, and the drawing below can go on after
    // the lock is released.
    image = found->second.image;  // shared until changed
    bitCount = found->second.bitCount;
  }
  // The part of the bitmap, in the bitmap's PM coordinates.
  QRect source = image.rect();
  if (pwrcSrc != nullptr) {
    // PM counts y upwards and Qt downwards, so the top edge is flipped: in an image 100 high, yTop
    // 30 and yBottom 10 become row 70 with a height of 20. Parts outside the bitmap are cut off.
    source = QRect(pwrcSrc->xLeft, image.height() - pwrcSrc->yTop, pwrcSrc->xRight - pwrcSrc->xLeft,
                   pwrcSrc->yTop - pwrcSrc->yBottom)
                 .intersected(image.rect());
  }
  // Nothing to draw counts as success, and hpsDst is not looked at in this case.
  if (source.isEmpty()) {
    return TRUE;
  }
  RECTL destination{};
  if ((fl & DBM_STRETCH) != 0) {
    std::memcpy(&destination, pptlDst, sizeof(RECTL));  // the caller passes a RECTL
  } else {
    // Without stretching, the destination takes the size of the clipped source, with the given
    // point as its lower left corner.
    destination = RECTL{pptlDst->x, pptlDst->y, pptlDst->x + source.width(),
                        pptlDst->y + source.height()};
  }
  const bool drawn = os2::gpi::DrawOn(hpsDst, [&](os2::gpi::Drawing& drawing) {
    // An empty destination or a retain-only space draws nothing; the lambda returns no value, so
    // this does not by itself make the call fail.
    if (drawing.painter == nullptr || drawing.space.drawingMode == DM_RETAIN ||
        destination.xRight <= destination.xLeft || destination.yTop <= destination.yBottom) {
      return;
    }
    // A separate copy, so that the recolouring and inverting below do not reach the stored bitmap.
    QImage picture = image;
    if (bitCount == 1 && picture.format() == QImage::Format_Indexed8) {
      // A monochrome bitmap: 1 bits in the foreground, 0 bits in the background.
      const bool imageAttributes = (fl & DBM_IMAGEATTRS) != 0;
      const QColor foreground =
          os2::gpi::ForegroundColour(imageAttributes ? drawing.space.colour : clrFore);
      const QColor background =
          os2::gpi::BackgroundColour(imageAttributes ? drawing.space.backColour : clrBack);
      // Index 0 takes the background and index 1 the foreground, replacing the table the bitmap
      // was created with.
      picture.setColorTable({background.rgb(), foreground.rgb()});
    }
    if ((fl & DBM_INVERT) != 0) {
      // On an indexed image invertPixels would invert the indices and leave the table alone,
      // turning index 1 into 254. Converting first makes it invert the colours, including those
      // just set for a monochrome bitmap.
      picture = picture.convertToFormat(QImage::Format_RGB32);
      picture.invertPixels();
    }
    // Stretched pels keep their exact colours instead of being blended with their neighbours.
    drawing.painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    drawing.painter->drawImage(drawing.ToQt(destination), picture, source);
  });
  return drawn ? TRUE : FALSE;
}

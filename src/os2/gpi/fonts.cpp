// GpiQueryFonts: the fonts this layer can draw. "System VIO" lists the cell
// sizes of the console bitmap faces the AVIO view draws (one per size);
// "System Monospaced" is the font of presentation-space text.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "os2/gpi/gpi_objects.h"
#include "os2/gpi/text_font.h"
#include "os2/internal/ascii_names.h"
#include "os2/pm/pm_seams.h"
#include "os2/vio/cell_fonts.h"

namespace os2::gpi {
namespace {

struct CellSize {
  int width;
  int height;
};

// Without the console's bitmap fonts, the cell sizes PM offers on a VGA
// display (the cells are then drawn from the outline font).
constexpr CellSize kVioCellSizes[] = {
    {5, 12}, {5, 16}, {6, 10}, {6, 14}, {7, 15}, {7, 25}, {8, 8},   {8, 10},  {8, 12},
    {8, 14}, {8, 16}, {8, 18}, {10, 18}, {12, 16}, {12, 20}, {12, 22}, {12, 30},
};

constexpr char kVioFace[] = "System VIO";
constexpr char kTextFace[] = "System Monospaced";
constexpr SHORT kDeviceResolution = 96;  // pels per inch

void CopyName(CHAR (&target)[FACESIZE], const char* name) {
  std::memset(target, 0, FACESIZE);
  std::strncpy(target, name, FACESIZE - 1);
}

FONTMETRICS BitmapCellFont(const char* face, int width, int height, int ascent, LONG match) {
  FONTMETRICS metrics{};
  CopyName(metrics.szFamilyname, face);
  CopyName(metrics.szFacename, face);
  metrics.usCodePage = 850;
  metrics.lEmHeight = height;
  metrics.lXHeight = ascent * 2 / 3;
  metrics.lMaxAscender = ascent;
  metrics.lMaxDescender = height - ascent;
  metrics.lLowerCaseAscent = ascent;
  metrics.lLowerCaseDescent = height - ascent;
  metrics.lInternalLeading = 0;
  metrics.lExternalLeading = 0;
  metrics.lAveCharWidth = width;
  metrics.lMaxCharInc = width;
  metrics.lEmInc = width;
  metrics.lMaxBaselineExt = height;
  metrics.usWeightClass = 5;  // medium
  metrics.usWidthClass = 5;   // normal
  metrics.sXDeviceRes = kDeviceResolution;
  metrics.sYDeviceRes = kDeviceResolution;
  metrics.sFirstChar = 1;
  metrics.sLastChar = 254;
  metrics.sDefaultChar = 0;
  metrics.sBreakChar = ' ' - 1;  // relative to sFirstChar
  // Decipoints: height in pels at the device resolution.
  const SHORT points = static_cast<SHORT>(height * 720 / kDeviceResolution);
  metrics.sNominalPointSize = points;
  metrics.sMinimumPointSize = points;
  metrics.sMaximumPointSize = points;
  metrics.fsType = FM_TYPE_FIXED;
  metrics.fsDefn = 0;  // a bitmap font
  metrics.lUnderscoreSize = 1;
  metrics.lUnderscorePosition = 1;
  metrics.lStrikeoutSize = 1;
  metrics.lStrikeoutPosition = height / 3;
  metrics.lMatch = match;
  return metrics;
}

bool SameFace(const char* asked, const char* face) {
  if (asked == nullptr) {
    return true;
  }
  return os2::text::SameIgnoringAsciiCase(asked, face);
}

std::vector<FONTMETRICS> FontsOfFace(const char* face) {
  std::vector<FONTMETRICS> fonts;
  LONG match = 1;
  if (SameFace(face, kVioFace)) {
    // The sizes of the bitmap faces the cells are drawn with.
    const std::vector<os2::vio::CellSize> bitmapSizes = os2::vio::BitmapCellSizes();
    for (const os2::vio::CellSize& size : bitmapSizes) {
      fonts.push_back(
          BitmapCellFont(kVioFace, size.width, size.height, size.height * 3 / 4, match++));
    }
    if (bitmapSizes.empty()) {
      for (const CellSize& size : kVioCellSizes) {
        fonts.push_back(
            BitmapCellFont(kVioFace, size.width, size.height, size.height * 3 / 4, match++));
      }
    }
  }
  match = 101;
  if (SameFace(face, kTextFace)) {
    fonts.push_back(BitmapCellFont(kTextFace, kTextCharacterWidth, kTextHeight, kTextAscent, match));
  }
  return fonts;
}

}  // namespace
}  // namespace os2::gpi

LONG APIENTRY GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts,
                            LONG lMetricsLength, PFONTMETRICS afmMetrics) {
  if (plReqFonts == nullptr || *plReqFonts < 0 || lMetricsLength < 0 ||
      (*plReqFonts > 0 && lMetricsLength > 0 && afmMetrics == nullptr)) {
    os2::pm::RecordError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ALTERROR;
  }
  if (!os2::gpi::IsPresentationSpace(hps)) {
    os2::pm::RecordError(PMERR_INV_HPS);
    return GPI_ALTERROR;
  }
  // Every font here is public; none is loaded privately.
  const std::vector<FONTMETRICS> fonts = (flOptions & QF_PUBLIC) != 0
                                             ? os2::gpi::FontsOfFace(pszFacename)
                                             : std::vector<FONTMETRICS>{};
  const LONG total = static_cast<LONG>(fonts.size());
  const LONG returned = std::min(*plReqFonts, total);
  const std::size_t recordLength =
      std::min<std::size_t>(static_cast<std::size_t>(lMetricsLength), sizeof(FONTMETRICS));
  for (LONG i = 0; i < returned && recordLength > 0; ++i) {
    // Records are lMetricsLength bytes apart, as the caller sized them.
    auto* record = reinterpret_cast<BYTE*>(afmMetrics) + static_cast<std::size_t>(i) * lMetricsLength;
    std::memcpy(record, &fonts[static_cast<std::size_t>(i)], recordLength);
  }
  *plReqFonts = returned;
  return total - returned;
}

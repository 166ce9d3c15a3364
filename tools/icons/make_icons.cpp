// Build-time tool: draws the desktop icon of KELVOR from the program pointer
// (the same picture the window shows) as PNG files at the usual sizes and as
// a scalable SVG, laid out as an icon theme below the given folder:
//   FOLDER/hicolor/NxN/apps/kelvor.png, FOLDER/hicolor/scalable/apps/kelvor.svg
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

#include "resources/main_resources.h"

namespace {

// The 16 PC colours of the pointer's rows ('0'-'9', 'A'-'F').
const QRgb kPalette[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                           0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                           0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

// Gives the palette index of a hex digit in either case; every other character yields -1, which
// the caller leaves unpainted.
int ColourIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // transparent
}

QImage PointerImage(const KVRPOINTER& pointer) {
  QImage image(static_cast<int>(pointer.cx), static_cast<int>(pointer.cy), QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels. Clearing them first also keeps unpainted characters,
  // and the rest of a row that ends early, transparent.
  image.fill(Qt::transparent);
  for (ULONG y = 0; y < pointer.cy; ++y) {
    const char* row = pointer.papszRows[y];
    for (ULONG x = 0; x < pointer.cx && row[x] != '\0'; ++x) {
      const int index = ColourIndex(row[x]);
      if (index >= 0) image.setPixel(static_cast<int>(x), static_cast<int>(y), kPalette[index]);
    }
  }
  return image;
}

// Whole magnifications keep the pixels sharp; smaller sizes are smoothed.
QImage AtSize(const QImage& picture, int size) {
  // A picture 32 pixels wide, for example, reaches 64 by doubling each pixel, while 48 leaves a
  // remainder and is smoothed. A picture that isn't square would be stretched to fit.
  if (size % picture.width() == 0) return picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Writes one rectangle, a pixel high, for each horizontal run of equal colour. The viewBox equals
// the picture's size, so one SVG unit is one pixel and the coordinates need no scaling.
bool WriteSvg(const QImage& picture, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QTextStream out(&file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width() << "\" height=\""
      << picture.height() << "\" viewBox=\"0 0 " << picture.width() << " " << picture.height()
      << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < picture.height(); ++y) {
    // The loop has no step of its own: x moves on by the run's length at the end of the body. A
    // row of two red pixels and one blue gives rectangles of width 2 at x 0 and width 1 at x 2.
    for (int x = 0; x < picture.width();) {
      const QRgb colour = picture.pixel(x, y);
      int run = 1;
      while (x + run < picture.width() && picture.pixel(x + run, y) == colour) ++run;
      // Transparent runs write nothing but still advance x. The colour name carries no alpha,
      // which suffices because every palette entry is opaque.
      if (qAlpha(colour) != 0) {
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\""
            << QColor(colour).name() << "\"/>\n";
      }
      x += run;
    }
  }
  out << "</svg>\n";
  return out.status() == QTextStream::Ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  // Must be set before the application object is built, because Qt picks its platform plugin
  // there; "offscreen" lets the tool run on a build machine without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]) + "/hicolor";
  const QImage picture = PointerImage(kelvor::programPointer);
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // Both %2 marks take the size, so 48 gives "48x48/apps".
    const QString apps = QString("%1/%2x%2/apps").arg(folder).arg(size);
    // mkpath creates missing parent folders and also succeeds when the folder exists, so the tool
    // can run again over its earlier output. The first failure ends the run with 1, leaving icons
    // already written in place.
    if (!QDir().mkpath(apps) || !AtSize(picture, size).save(apps + "/kelvor.png", "PNG")) {
      std::fprintf(stderr, "%s: cannot write the %dx%d icon\n", argv[0], size, size);
      return 1;
    }
  }
  const QString scalable = folder + "/scalable/apps";
  if (!QDir().mkpath(scalable) || !WriteSvg(picture, scalable + "/kelvor.svg")) {
    std::fprintf(stderr, "%s: cannot write the scalable icon\n", argv[0]);
    return 1;
  }
  return 0;
}

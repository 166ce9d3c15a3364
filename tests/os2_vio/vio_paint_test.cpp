// What a shown window really holds after VIO calls: each picture, grabbed
// from the screen (offscreen), equals a full paint of the same cell buffer
// into a fresh picture, whatever changed cells, scrolled, moved the cursor or
// changed colours before; writes between two turns of the event loop give one
// paint; the cells' paint leaves child windows alone; whole-factor scaling;
// cells copied straight into a raster picture equal the copy of the whole
// picture that other painters get, at an offset and within the paint's area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/pm/pm_seams.h"
#include "os2/vio/display_scale.h"
#include "os2/vio/vio_seams.h"

namespace {

constexpr USHORT kRows = 12;
constexpr USHORT kColumns = 40;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 8;

HVPS shownSpace = NULLHANDLE;
int clientPaints = 0;
int childPaints = 0;

MRESULT EXPENTRY ClientProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_PAINT) {
    RECTL invalid{};
    const HPS ps = WinBeginPaint(window, NULLHANDLE, &invalid);
    if (shownSpace != NULLHANDLE) VioShowPS(kRows, kColumns, 0, shownSpace);
    WinEndPaint(ps);
    ++clientPaints;
    return 0;
  }
  if (message == WM_ERASEBACKGROUND) return (MRESULT)TRUE;
  return WinDefWindowProc(window, message, mp1, mp2);
}

MRESULT EXPENTRY ChildProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_PAINT) {
    RECTL invalid{};
    const HPS ps = WinBeginPaint(window, NULLHANDLE, &invalid);
    WinFillRect(ps, &invalid, CLR_BROWN);
    WinEndPaint(ps);
    ++childPaints;
    return 0;
  }
  return WinDefWindowProc(window, message, mp1, mp2);
}

class VioPaint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    anchor_ = WinInitialize(0);
    queue_ = WinCreateMsgQueue(anchor_, 0);
    WinRegisterClass(anchor_, "VioPaintClient", ClientProcedure, 0, 0);
    WinRegisterClass(anchor_, "VioPaintChild", ChildProcedure, 0, 0);
  }

  void SetUp() override {
    ULONG flags = FCF_TITLEBAR;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "VioPaintClient", "cells", WS_VISIBLE,
                                NULLHANDLE, 0, &client_);
    ASSERT_NE(client_, NULLHANDLE);
    ASSERT_EQ(VioCreatePS(&space_, kRows, kColumns, FORMAT_4BYTE, 0x1F, NULLHANDLE), NO_ERROR);
    ASSERT_EQ(VioAssociate(WinOpenWindowDC(client_), space_), NO_ERROR);
    ASSERT_EQ(VioSetDeviceCellSize(kCellHeight, kCellWidth, space_), NO_ERROR);
    // A child window of the program's own kind in the client, right of the cells.
    child_ = WinCreateWindow(client_, "VioPaintChild", "", WS_VISIBLE, kColumns * kCellWidth, 0, 40, 20,
                             client_, HWND_TOP, 7, nullptr, nullptr);
    WinSetWindowPos(frame_, HWND_TOP, 10, 10, kColumns * kCellWidth + 60, kRows * kCellHeight + 40,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW);
    shownSpace = space_;
    Turns();
  }
  void TearDown() override {
    shownSpace = NULLHANDLE;
    VioAssociate(NULLHANDLE, space_);
    VioDestroyPS(space_);
    WinDestroyWindow(frame_);
    Turns();
  }

  // Runs the event loop until nothing is left to do.
  static void Turns() {
    QMSG message{};
    for (int turn = 0; turn < 50; ++turn) {
      while (WinPeekMsg(anchor_, &message, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(anchor_, &message);
    }
  }

  // What the screen shows of the cells.
  QImage Screen() const {
    QWidget* widget = os2::pm::BackingWidget(client_);
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    const QPixmap grabbed = QGuiApplication::primaryScreen()->grabWindow(
        widget->window()->winId(), at.x(), at.y(), kColumns * kCellWidth, kRows * kCellHeight);
    return grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  }

  // A full paint of the same buffer, cursor and origin into a fresh picture.
  QImage FullPaint() const {
    HVPS copy = NULLHANDLE;
    EXPECT_EQ(VioCreatePS(&copy, kRows, kColumns, FORMAT_4BYTE, 0, NULLHANDLE), NO_ERROR);
    std::vector<char> cells(kRows * kColumns * 4);
    USHORT length = static_cast<USHORT>(cells.size());
    EXPECT_EQ(VioReadCellStr(cells.data(), &length, 0, 0, space_), NO_ERROR);
    EXPECT_EQ(VioWrtCellStr(cells.data(), length, 0, 0, copy), NO_ERROR);
    USHORT row = 0, column = 0;
    VioGetCurPos(&row, &column, space_);
    VioSetCurPos(row, column, copy);
    VIOCURSORINFO cursor{};
    VioGetCurType(&cursor, space_);
    VioSetCurType(&cursor, copy);
    SHORT originRow = 0, originColumn = 0;
    VioGetOrg(&originRow, &originColumn, space_);
    VioSetOrg(originRow, originColumn, copy);
    VioSetDeviceCellSize(kCellHeight, kCellWidth, copy);
    const HWND fake = 0x7E00 + static_cast<HWND>(++fakeWindows_);
    VioAssociate(WinOpenWindowDC(fake), copy);
    QImage image(kColumns * kCellWidth, kRows * kCellHeight, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
      QPainter painter(&image);
      os2::vio::PaintPresentationSpace(fake, painter);
    }
    VioDestroyPS(copy);
    // Cells left of or above the origin are not drawn; the window shows its
    // background there.
    return image;
  }

  void ExpectScreenIsFullPaint(const std::string& step) {
    Turns();
    const QImage screen = Screen();
    const QImage full = FullPaint();
    SHORT originRow = 0, originColumn = 0;
    VioGetOrg(&originRow, &originColumn, space_);
    const QRect shown(0, 0, (kColumns - originColumn) * kCellWidth, (kRows - originRow) * kCellHeight);
    ASSERT_EQ(screen.size(), full.size()) << step;
    EXPECT_EQ(DifferingPels(screen.copy(shown), full.copy(shown)), "none") << step;
  }

  // The bounds of the pels in which two pictures of one size differ, as
  // WIDTHxHEIGHT+X+Y, or "none".
  static std::string DifferingPels(const QImage& one, const QImage& other) {
    QRect differing;
    for (int y = 0; y < one.height(); ++y) {
      for (int x = 0; x < one.width(); ++x) {
        if (one.pixel(x, y) != other.pixel(x, y)) differing |= QRect(x, y, 1, 1);
      }
    }
    if (differing.isEmpty()) return "none";
    return std::to_string(differing.width()) + "x" + std::to_string(differing.height()) + "+" +
           std::to_string(differing.x()) + "+" + std::to_string(differing.y());
  }

  void Write(USHORT row, USHORT column, const char* text, BYTE attribute) {
    ASSERT_EQ(VioWrtCharStrAtt(text, static_cast<USHORT>(std::strlen(text)), row, column, &attribute, space_),
              NO_ERROR);
  }

  static inline HAB anchor_ = NULLHANDLE;
  static inline HMQ queue_ = NULLHANDLE;
  static inline int fakeWindows_ = 0;
  HWND frame_ = NULLHANDLE;
  HWND client_ = NULLHANDLE;
  HWND child_ = NULLHANDLE;
  HVPS space_ = NULLHANDLE;
};

TEST_F(VioPaint, EveryKindOfChangeLeavesTheFullPicture) {
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  BYTE fill[4] = {' ', 0x2E, 0, 0};
  BYTE star[4] = {'*', 0x4F, 0, 0};
  BYTE green = 0x2A;
  const Step steps[] = {
      {"start", [] {}},
      {"strings", [&] { Write(1, 2, "Sector 0 00 0O 1l", 0x1F); Write(11, 30, "end of the space", 0x70); }},
      {"single cells", [&] { for (USHORT c = 0; c < kColumns; c += 3) VioWrtNCell(star, 1, 5, c, space_); }},
      {"a run over rows", [&] { VioWrtNCell(star, 90, 6, 20, space_); }},
      {"attributes", [&] { VioWrtNAttr(&green, 25, 1, 0, space_); }},
      {"scroll up", [&] { VioScrollUp(1, 0, 9, 39, 2, fill, space_); }},
      {"scroll down", [&] { VioScrollDn(0, 5, 11, 20, 3, fill, space_); }},
      {"cursor move", [&] { VioSetCurPos(3, 7, space_); }},
      {"cursor shape", [&] {
         VIOCURSORINFO half{4, 7, 2, 0};
         VioSetCurType(&half, space_);
       }},
      {"cursor move again", [&] { VioSetCurPos(10, 39, space_); }},
      {"colour change in the buffer, then an invalidation", [&] {
         ULONG address = 0;
         USHORT length = 0;
         VioGetBuf(&address, &length, space_);
         auto* buffer = reinterpret_cast<unsigned char*>(static_cast<std::uintptr_t>(address));
         for (USHORT i = 1; i < length; i += 4) buffer[i] = 0x04;
         WinInvalidateRect(client_, nullptr, FALSE);
       }},
      {"buffer written, then VioShowBuf", [&] {
         ULONG address = 0;
         USHORT length = 0;
         VioGetBuf(&address, &length, space_);
         auto* buffer = reinterpret_cast<unsigned char*>(static_cast<std::uintptr_t>(address));
         std::memcpy(buffer + 4 * (2 * kColumns + 4), "X\x1E\0\0Y\x1E\0\0", 8);
         VioShowBuf(4 * (2 * kColumns + 4), 8, space_);
       }},
      {"origin", [&] { VioSetOrg(2, 3, space_); }},
      {"writes after the origin moved", [&] { Write(4, 10, "shown", 0x5E); }},
      {"origin back", [&] { VioSetOrg(0, 0, space_); }},
      {"hidden cursor", [&] {
         VIOCURSORINFO hidden{0, 0, 0, static_cast<USHORT>(-1)};
         VioSetCurType(&hidden, space_);
       }},
  };
  for (const Step& step : steps) {
    step.change();
    ExpectScreenIsFullPaint(step.name);
  }
}

// A paint that comes before the changes were shown, and covers only part of
// the window (an exposure) or goes to another device (a window rendered into
// a picture), draws what it covers; every other change still reaches the
// screen afterwards: cells, the cursor leaving its cell, the origin.
TEST_F(VioPaint, APaintOfAnotherPartOrDeviceLosesNoChange) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  BYTE dot[4] = {'.', 0x1F, 0, 0};
  BYTE mark[4] = {0x10, 0xDE, 0, 0};
  const Case cases[] = {
      {"a row of characters", [&] { Write(4, 20, "0123456789ABCDEF", 0x1F); }},
      {"cells down a column", [&] {
         for (USHORT row = 0; row < kRows; ++row) VioWrtNCell(row % 2 ? dot : mark, 1, row, 24, space_);
       }},
      {"attributes only", [&] {
         BYTE edited = 0xE1;
         VioWrtNAttr(&edited, 6, 9, 30, space_);
       }},
      {"the cursor moved", [&] { VioSetCurPos(10, 33, space_); }},
      {"the cursor moved back", [&] { VioSetCurPos(0, 0, space_); }},
      {"the origin moved", [&] { VioSetOrg(1, 2, space_); }},
      {"the origin back", [&] { VioSetOrg(0, 0, space_); }},
      // Shown only by the paint's VioShowPS of the whole space.
      {"cells written into the buffer itself", [&] {
         ULONG address = 0;
         USHORT length = 0;
         VioGetBuf(&address, &length, space_);
         auto* buffer = reinterpret_cast<unsigned char*>(static_cast<std::uintptr_t>(address));
         for (USHORT i = 4 * (7 * kColumns + 5); i < 4 * (7 * kColumns + 15); i += 4) buffer[i] = '#';
       }},
  };
  // The top left cell only: none of the changes above is in it.
  const QRect corner(0, 0, kCellWidth, kCellHeight);
  QWidget* widget = os2::pm::BackingWidget(client_);
  ASSERT_NE(widget, nullptr);
  const std::function<void()> paints[] = {
      [&] { widget->repaint(corner); },
      [&] {
        QImage elsewhere(widget->size(), QImage::Format_RGB32);
        widget->render(&elsewhere);
      },
  };
  for (const auto& paint : paints) {
    for (const Case& c : cases) {
      c.change();
      paint();
      ExpectScreenIsFullPaint(c.name);
    }
  }
}

TEST_F(VioPaint, ManyWritesBetweenTwoTurnsGiveOnePaint) {
  const int before = clientPaints;
  BYTE cell[4] = {'#', 0x1E, 0, 0};
  for (USHORT column = 0; column < kColumns; ++column) {
    for (USHORT row = 0; row < kRows; ++row) {
      cell[1] = static_cast<BYTE>(0x10 | ((row + column) & 0x0F));
      ASSERT_EQ(VioWrtNCell(cell, 1, row, column, space_), NO_ERROR);
    }
  }
  Turns();
  EXPECT_EQ(clientPaints - before, 1);
  ExpectScreenIsFullPaint("the map");
  // Writing what the cells already hold shows nothing new: no paint.
  const int after = clientPaints;
  BYTE same[4] = {'#', 0x10, 0, 0};  // as the loop wrote cell (0, 0)
  VioWrtNCell(same, 1, 0, 0, space_);
  Turns();
  EXPECT_EQ(clientPaints, after);
}

TEST_F(VioPaint, CellChangesLeaveChildWindowsAlone) {
  Turns();
  const int before = childPaints;
  Write(0, 0, "cells only", 0x1F);
  VioShowPS(kRows, kColumns, 0, space_);
  Turns();
  EXPECT_EQ(childPaints, before);
  WinInvalidateRect(client_, nullptr, FALSE);
  Turns();
  EXPECT_EQ(childPaints, before);
  // With the children included, a window of the program's own kind repaints.
  WinInvalidateRect(client_, nullptr, TRUE);
  Turns();
  EXPECT_GT(childPaints, before);
}

// Painted at twice the pels, every pel of the plain picture becomes a 2 x 2
// block of its colour: no blending, no other colour.
TEST_F(VioPaint, ADevicePixelRatioOfTwoMagnifiesEachPel) {
  Write(0, 0, "0O1l#", 0x1F);
  Write(1, 0, "\xB3\xC4\xDB", 0x4E);
  QImage plain(kColumns * kCellWidth, kRows * kCellHeight, QImage::Format_RGB32);
  QImage doubled(plain.width() * 2, plain.height() * 2, QImage::Format_RGB32);
  doubled.setDevicePixelRatio(2);
  for (QImage* image : {&plain, &doubled}) {
    image->fill(Qt::magenta);
    QPainter painter(image);
    os2::vio::PaintPresentationSpace(client_, painter);
  }
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      const QRgb pel = plain.pixel(x, y);
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          ASSERT_EQ(doubled.pixel(2 * x + dx, 2 * y + dy), pel) << x << "," << y;
        }
      }
    }
  }
}

TEST(DisplayScale, TheStartWindowTakesAtMostThreeQuartersOfTheScreen) {
  struct Case {
    int width;
    int height;
    int scale;
  };
  const Case cases[] = {{1920, 1080, 2}, {1366, 768, 1}, {2560, 1440, 3}, {3840, 2160, 4},
                        {1280, 1024, 1}, {800, 600, 1},  {0, 0, 1},       {100000, 100000, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(os2::vio::ScaleForScreen(c.width, c.height), c.scale) << c.width << "x" << c.height;
  }
}

}  // namespace

// A paint into a 32-bit image copies the cells straight into it; into a
// picture of another format it copies the picture of the whole space. Both
// give the same pels, placed at the paint's offset, only within the paint's
// area and never beyond it, at either magnification.
TEST_F(VioPaint, CellsCopiedStraightEqualThePictureCopied) {
  Write(0, 0, "straight", 0x1F);
  Write(3, 5, "\xB3\xC4\xDB copied", 0x4E);
  VIOCURSORINFO half{4, 7, 2, 0};
  VioSetCurType(&half, space_);
  VioSetCurPos(3, 6, space_);
  Turns();
  QWidget* widget = os2::pm::BackingWidget(client_);
  ASSERT_NE(widget, nullptr);
  const QSize size(widget->width() + 20, widget->height() + 20);
  struct Case {
    const char* name;
    QPoint offset;
    QRegion area;  // of the widget, rendered at the offset; empty: the space painted there
    int ratio;
  };
  const Case cases[] = {
      {"all of it", QPoint(0, 0), QRegion(widget->rect()), 1},
      {"at an offset", QPoint(7, 5), QRegion(widget->rect()), 1},
      {"two parts, one splitting cells", QPoint(3, 9),
       QRegion(QRect(4, 3, 61, 19)) + QRegion(QRect(100, 40, 83, 29)), 1},
      {"magnified, at an offset", QPoint(5, 3), QRegion(), 2},
  };
  for (const Case& c : cases) {
    QImage straight(size * c.ratio, QImage::Format_RGB32);
    QImage copied(size * c.ratio, QImage::Format_RGB888);
    for (QImage* image : {&straight, &copied}) {
      image->setDevicePixelRatio(c.ratio);
      image->fill(Qt::magenta);
      if (c.area.isEmpty()) {
        QPainter painter(image);
        painter.translate(c.offset);
        os2::vio::PaintPresentationSpace(client_, painter);
      } else {
        widget->render(image, c.offset, c.area, QWidget::RenderFlags());
      }
    }
    const QImage expected = copied.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(straight.size(), expected.size()) << c.name;
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        if (straight.pixel(x, y) != expected.pixel(x, y)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << c.name;
    // Right of the area nothing was painted.
    if (!c.area.isEmpty()) {
      const QRect bounds = c.area.boundingRect();
      const QPoint outside = c.offset + QPoint(bounds.width() + 2, 0);
      if (outside.x() < size.width()) {
        EXPECT_EQ(straight.pixel(outside), QColor(Qt::magenta).rgb()) << c.name;
      }
    }
  }
}

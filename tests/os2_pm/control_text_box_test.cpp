// The presentation space of a static text or a button measures texts in the
// font the control shows them in, so that a program can fit a text to its
// control; other windows' spaces keep the one-cell-a-character text box.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QWidget>

#include <cmath>
#include <string>

#include "pm_test_support.h"

namespace {

struct TextBox {
  LONG width = 0;
  LONG height = 0;
};

TextBox Measure(HWND window, const std::string& text) {
  HPS space = WinGetPS(window);
  POINTL box[TXTBOX_COUNT] = {};
  EXPECT_TRUE(GpiQueryTextBox(space, static_cast<LONG>(text.size()), text.c_str(), TXTBOX_COUNT, box));
  WinReleasePS(space);
  return {box[TXTBOX_CONCAT].x, box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y};
}

TEST(ControlTextBox, StaticTextsAndButtonsMeasureInTheirOwnFont) {
  pmtest::Main();
  WinRegisterClass(pmtest::Main().hab, "TEXTBOXOWNER", WinDefWindowProc, 0, 0);
  ULONG flags = FCF_TITLEBAR;
  HWND client = NULLHANDLE;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TEXTBOXOWNER", "Owner", 0, NULLHANDLE, 1, &client);
  struct Case {
    const char* name;
    PCSZ windowClass;
    ULONG style;
  };
  const Case cases[] = {
      {"static text", WC_STATIC, WS_VISIBLE | SS_TEXT | DT_WORDBREAK},
      {"push button", WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON},
  };
  for (const Case& c : cases) {
    HWND control = WinCreateWindow(client, c.windowClass, "", c.style, 0, 0, 100, 20, client, HWND_TOP, 10,
                                   nullptr, nullptr);
    ASSERT_NE(control, NULLHANDLE) << c.name;
    const QFontMetricsF metrics(os2::pm::BackingWidget(control)->font());
    for (const std::string text : {"iiii", "WWWW", "Mixed text, 0123."}) {
      const TextBox box = Measure(control, text);
      EXPECT_EQ(box.width, static_cast<LONG>(std::ceil(metrics.horizontalAdvance(QString::fromStdString(text)))))
          << c.name << ": " << text;
      EXPECT_GE(box.height, static_cast<LONG>(metrics.height())) << c.name;
    }
    // Proportional: narrow and wide letters differ, unlike the cells' face.
    EXPECT_LT(Measure(control, "iiii").width, Measure(control, "WWWW").width) << c.name;
    WinDestroyWindow(control);
  }
  // The client window's space keeps the cells' face: 8 pels a character.
  EXPECT_EQ(Measure(client, "iiii").width, 32);
  EXPECT_EQ(Measure(client, "WWWW").width, 32);
  WinDestroyWindow(frame);
}

}  // namespace

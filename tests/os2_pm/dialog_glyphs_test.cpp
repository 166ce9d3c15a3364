// A static text, a button and a list box line with control bytes show the
// code page's glyphs, and the font they are drawn with (the dialog font, or
// the one Qt falls back on) has a glyph for each: none is drawn as the empty
// box of a missing glyph.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGlyphRun>
#include <QLabel>
#include <QListWidget>
#include <QTextLayout>

#include <string>

#include "os2/pm/dialogs.h"
#include "os2/pm/window_table.h"
#include "pm_test_support.h"
#include "test_resources.h"

namespace {

// Every glyph of the text in this font is a real one (glyph 0 is the box that
// stands for a missing character).
bool DrawsEveryCharacter(const QString& text, const QFont& font, QString& missing) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  bool all = true;
  for (const QGlyphRun& run : layout.glyphRuns())
    for (quint32 glyph : run.glyphIndexes())
      if (glyph == 0) all = false;
  if (!all) missing = text;
  return all;
}

const KVRCONTROL kControls[] = {
    {WC_STATIC, 10, "", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 60, 180, 10},
    {WC_BUTTON, 11, "", WS_VISIBLE | BS_PUSHBUTTON, 8, 40, 120, 14},
    {WC_LISTBOX, 12, "", WS_VISIBLE, 8, 4, 180, 30},
};

TEST(DialogGlyphs, ControlBytesAreDrawnAsTheCodePagesGlyphs) {
  pmtest::Main();
  const KVRDLGTEMPLATE dialogTemplate = {901, "Glyphs", WS_CLIPSIBLINGS | FS_DLGBORDER,
                                         FCF_TITLEBAR | FCF_DLGBORDER, 10, 10, 200, 80, kControls,
                                         KVR_COUNT(kControls)};
  const HWND dialog =
      os2::pm::CreateDialogFromTemplate(HWND_DESKTOP, HWND_DESKTOP, nullptr, dialogTemplate, nullptr, false);
  ASSERT_NE(dialog, NULLHANDLE);
  std::string graphics;
  for (int byte = 1; byte < 0x20; ++byte)
    if (byte != '\t' && byte != '\n' && byte != '\r') graphics += static_cast<char>(byte);
  graphics += "\x7F\xB0\xB1\xB2\xDB\xC9\xCD\xBB";
  const std::string separator = "\x19 Sectors \x19";
  WinSetDlgItemText(dialog, 10, graphics.c_str());
  WinSetDlgItemText(dialog, 11, separator.c_str());
  WinSendDlgItemMsg(dialog, 12, LM_INSERTITEM, MPFROMSHORT(LIT_END), const_cast<char*>(separator.c_str()));

  auto* label = qobject_cast<QLabel*>(os2::pm::BackingWidget(WinWindowFromID(dialog, 10)));
  auto* button = qobject_cast<QAbstractButton*>(os2::pm::BackingWidget(WinWindowFromID(dialog, 11)));
  auto* list = qobject_cast<QListWidget*>(os2::pm::BackingWidget(WinWindowFromID(dialog, 12)));
  ASSERT_TRUE(label && button && list);
  EXPECT_TRUE(label->text().startsWith(QString::fromUtf8("\u263A\u263B\u2665")));
  EXPECT_TRUE(label->text().contains(QString::fromUtf8("\u25D8")));
  EXPECT_EQ(button->text(), QString::fromUtf8("\u2193 Sectors \u2193"));
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("\u2193 Sectors \u2193"));

  QString missing;
  EXPECT_TRUE(DrawsEveryCharacter(label->text(), label->font(), missing)) << missing.toStdString();
  EXPECT_TRUE(DrawsEveryCharacter(button->text(), button->font(), missing)) << missing.toStdString();
  EXPECT_TRUE(DrawsEveryCharacter(list->item(0)->text(), list->font(), missing)) << missing.toStdString();
  // The check itself tells a missing glyph: a control character has none.
  EXPECT_FALSE(DrawsEveryCharacter(QString(QChar(0x19)), label->font(), missing));

  // The program reads its own bytes back.
  char line[64] = {};
  WinSendDlgItemMsg(dialog, 12, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof line), line);
  EXPECT_EQ(std::string(line), separator);
  WinDestroyWindow(dialog);
}

}  // namespace

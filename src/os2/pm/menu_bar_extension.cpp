// The overflow button of a menu bar (Qt's "qt_menubar_ext_button", shown only
// while the bar's items do not fit). Qt gives it the style's extension icon
// as the bar is made, which reads and decodes the style's images each time;
// the application's style leaves that icon out, and the button takes it, from
// the same style, when it is first shown.
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QToolButton>

#include "os2/pm/menus.h"

namespace os2::pm {
namespace {

class MenuBarExtensionStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton && !option && qobject_cast<const QMenuBar*>(widget))
      return QIcon();
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

// Gives the button the icon Qt would have given it, before its first paint.
class IconAtFirstShow : public QObject {
 public:
  IconAtFirstShow(QToolButton* button, const QMenuBar* bar) : QObject(button), bar_(bar) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* button = static_cast<QToolButton*>(watched);
    const QStyle* style = button->style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
    button->setIcon(style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar_.data()));
    button->removeEventFilter(this);
    deleteLater();
    return false;
  }

 private:
  QPointer<const QMenuBar> bar_;
};

}  // namespace

void DeferMenuBarExtensionIcons() {
  if (dynamic_cast<MenuBarExtensionStyle*>(QApplication::style())) return;
  QApplication::setStyle(new MenuBarExtensionStyle(QApplication::style()));
}

void GiveExtensionIconWhenShown(QMenuBar* bar) {
  if (!dynamic_cast<MenuBarExtensionStyle*>(QApplication::style())) return;
  auto* button = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"), Qt::FindDirectChildrenOnly);
  if (button && button->icon().isNull()) button->installEventFilter(new IconAtFirstShow(button, bar));
}

}  // namespace os2::pm

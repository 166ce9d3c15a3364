// Qt's platform plugins report window-manager requests they cannot honour
// (the offscreen plugin does so for every window it shows). These notices say
// nothing to the user of a --script run, so a message handler drops exactly
// them and hands every other message on to the handler installed before.
#include <QString>
#include <QtGlobal>

#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

QtMessageHandler previousHandler = nullptr;

bool IsPlatformNotice(QtMsgType type, const QString& message) {
  static const char* const kNotices[] = {
      "This plugin does not support propagateSizeHints()",
      "This plugin does not support raise()",
      "This plugin does not support lower()",
      "This plugin does not support grabbing the keyboard",
      "This plugin does not support grabbing the mouse",
  };
  if (type != QtWarningMsg) return false;
  for (const char* notice : kNotices)
    if (message == QLatin1String(notice)) return true;
  return false;
}

void FilterPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (IsPlatformNotice(type, message)) return;
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

void InstallPlatformNoticeFilter() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  previousHandler = qInstallMessageHandler(FilterPlatformNotices);
}

}  // namespace os2::pm

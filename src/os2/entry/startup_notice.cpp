#include "os2/entry/startup_notice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <mutex>

#include "os2.h"
#include "os2/media/first_survey.h"
#include "os2/pm/backing_widget_qt.h"

namespace os2::entry {

namespace {

struct NoticeState {
  std::mutex lock;
  bool armed = false;
  std::string program = "kelvor";
  bool hasFileArgument = false;
  bool windowShown = false;
  HWND owner = NULLHANDLE;
  std::optional<std::string> text;  // set at the first survey
  bool surveyed = false;
  bool scheduled = false;
};

NoticeState& State() {
  static NoticeState state;
  return state;
}

void ShowNotice() {
  NoticeState& state = State();
  std::string text;
  HWND owner = NULLHANDLE;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.text) return;
    text = *state.text;
    owner = state.owner;
  }
  if (owner != NULLHANDLE) {
    if (!WinIsWindow(NULLHANDLE, owner)) return;  // the program ended first
    // A dialog or box of the program's own start-up is open (its owner is
    // disabled meanwhile): this box comes after it, not on top of it.
    if (!WinIsWindowEnabled(owner)) {
      QTimer::singleShot(100, QCoreApplication::instance(), [] { ShowNotice(); });
      return;
    }
  }
  WinMessageBox(HWND_DESKTOP, owner != NULLHANDLE ? owner : HWND_DESKTOP, text.c_str(), "KELVOR - Media", 0,
                MB_OK | MB_WARNING | MB_MOVEABLE);
}

// Called with the lock held: once both have happened, the box goes up from
// the main thread's event loop.
void ScheduleWhenReady(NoticeState& state) {
  if (!state.armed || !state.windowShown || !state.surveyed || state.scheduled || !state.text) return;
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return;
  state.scheduled = true;
  QMetaObject::invokeMethod(application, [] { ShowNotice(); }, Qt::QueuedConnection);
}

// Waits for the first show of a top-level window that is neither a dialog
// nor a popup: the program's main window.
class FirstShowWatcher : public QObject {
 public:
  explicit FirstShowWatcher(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || widget->windowType() != Qt::Window) return false;
    NoticeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.windowShown) return false;
    state.windowShown = true;
    if (auto* backing = dynamic_cast<os2::pm::PmWidget*>(widget)) state.owner = backing->hwnd();
    ScheduleWhenReady(state);
    QCoreApplication::instance()->removeEventFilter(this);
    return false;
  }
};

// The media's first survey: what the notice says, if anything.
void NoteFirstSurvey(const os2::media::FirstSurveyFindings& findings) {
  NoticeState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.surveyed) return;
  state.surveyed = true;
  const bool nothingToOpen = !findings.anyMedium && !state.hasFileArgument;
  state.text = StartupNoticeText(state.program, findings.messages, nothingToOpen);
  ScheduleWhenReady(state);
}

void InstallWatcher() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return;
  application->installEventFilter(new FirstShowWatcher(application));
}

}  // namespace

std::optional<std::string> StartupNoticeText(const std::string& program, const std::vector<std::string>& messages,
                                             bool nothingToOpen) {
  if (messages.empty() && !nothingToOpen) return std::nullopt;
  std::string text;
  if (!messages.empty()) {
    text = "Some of the media could not be used as given:\n";
    for (const std::string& message : messages) text += "\n" + message;
    text += "\n\n";
  }
  if (nothingToOpen) {
    text += messages.empty() ? "There is no disk or drive to open: none was named, and none of this machine's "
                               "disks can be opened.\n\n"
                             : "There is no disk or drive to open.\n\n";
  }
  text += "To try the program on demonstration media, start it as \"" + program +
          " --demo\". To edit an image file or a device, name it with --disk N=PATH (disk N from 0 to 3) or "
          "--drive L=PATH.";
  return text;
}

void ArmStartupNotice(const std::string& program, bool hasFileArgument) {
  NoticeState& state = State();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.armed) return;
    state.armed = true;
    state.program = program;
    state.hasFileArgument = hasFileArgument;
  }
  os2::media::WhenFirstSurveyed(NoteFirstSurvey);
  if (QCoreApplication::instance() != nullptr) {
    InstallWatcher();
  } else {
    qAddPreRoutine(InstallWatcher);
  }
}

}  // namespace os2::entry

// Boxes asked for by a worker thread while the window thread composes a
// message of its own: no lock is held while a box waits, and each box shows
// the texts it was asked for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "messages/check_range.h"
#include "messages/message_reporter.h"
#include "program_support/program_harness.h"

namespace {

using namespace harness;

// Ends the test program if the threads stop making progress, instead of
// leaving it hanging until the test's time limit.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          const auto end = std::chrono::steady_clock::now() + limit;
          while (!done_.load()) {
            if (std::chrono::steady_clock::now() > end) {
              std::fputs("the threads are deadlocked\n", stderr);
              std::abort();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
        }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

class MessageThreads : public ::testing::Test {
 protected:
  void SetUp() override { ResetEditor(); }
};

// The window thread runs its loop until the worker is done.
void PumpUntil(const std::atomic<bool>& done) {
  while (!done.load()) {
    QMSG message;
    if (WinPeekMsg(ProgramWindow::hab, &message, NULLHANDLE, 0, 0, PM_REMOVE)) {
      WinDispatchMsg(ProgramWindow::hab, &message);
    } else {
      DosSleep(1);
    }
  }
}

TEST_F(MessageThreads, AWorkersBoxLetsTheWindowThreadComposeMeanwhile) {
  Watchdog watchdog(std::chrono::seconds(60));
  std::atomic<bool> workerDone{false};
  std::string workerBoxLower;
  // While the worker's box is up, the window thread composes and shows a
  // message of its own, as a value dialog's range check does.
  dialogs().Expect(IDD_WARNING_BOX, [&](HWND workerBox) {
    {
      ComposedMessage hold;
      SetMessageTitle("window title");
      SetMessageBody("window body");
      ShowNotice(editor.frameWindow, 4);
    }
    workerBoxLower = ItemText(workerBox, ID_BOX_LOWER_TEXT);
    PressEscape(workerBox);
  });
  std::thread worker([&] {
    const HAB hab = WinInitialize(0);
    const HMQ queue = WinCreateMsgQueue(hab, 0);
    {
      ComposedMessage hold;
      SetMessageTitle("worker title");
      SetMessageBody("worker body");
      ShowWarning(editor.frameWindow, 4);
      // The lock is this thread's again after the box.
      SetMessageTitle("worker after");
    }
    WinDestroyMsgQueue(queue);
    WinTerminate(hab);
    workerDone = true;
  });
  PumpUntil(workerDone);
  worker.join();
  ASSERT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_WARNING_BOX, IDD_NOTICE_BOX}));
  EXPECT_EQ(dialogs().shown[0].upper, "worker title");
  EXPECT_EQ(dialogs().shown[0].lower, "worker body");
  EXPECT_EQ(dialogs().shown[1].upper, "window title");
  EXPECT_EQ(dialogs().shown[1].lower, "window body");
  // The worker's box kept its own texts while the work texts were composed anew.
  EXPECT_EQ(workerBoxLower, "worker body");
  EXPECT_STREQ(textTable[8], "worker after");
}

TEST_F(MessageThreads, AWorkersSystemErrorAndARangeCheckOfTheWindowThread) {
  Watchdog watchdog(std::chrono::seconds(60));
  std::atomic<bool> workerDone{false};
  bool refused = false;
  // The range message of a dialog on the window thread, while the worker's
  // report is on the screen.
  dialogs().Expect(IDD_WARNING_BOX, [&](HWND workerBox) {
    const HWND entry =
        WinLoadDlg(HWND_DESKTOP, editor.frameWindow, WinDefDlgProc, NULLHANDLE, IDD_VALUE_ENTRY, nullptr);
    ASSERT_NE(entry, NULLHANDLE);
    WinSetDlgItemText(entry, ID_VALUE_FIELD, "99");
    refused = !CheckRange(entry, ID_VALUE_FIELD, 0, 9);
    WinDestroyWindow(entry);
    PressEscape(workerBox);
  });
  std::thread worker([&] {
    const HAB hab = WinInitialize(0);
    const HMQ queue = WinCreateMsgQueue(hab, 0);
    ReportSystemError(ERROR_INVALID_PARAMETER, 3130, editor.frameWindow);
    WinDestroyMsgQueue(queue);
    WinTerminate(hab);
    workerDone = true;
  });
  PumpUntil(workerDone);
  worker.join();
  EXPECT_TRUE(refused);
  ASSERT_EQ(dialogs().Templates(), (std::vector<ULONG>{IDD_WARNING_BOX, IDD_WARNING_BOX}));
  EXPECT_EQ(dialogs().shown[0].upper, "Error !!!\nKELVOR3130");
  EXPECT_NE(dialogs().shown[1].lower.find("from 0 to 9"), std::string::npos) << dialogs().shown[1].lower;
}

}  // namespace

// Key-to-paint latency on a desktop, run by the desktop benchmark:
//   kelvor_key_latency KEYS INTERVAL_MS REPORT_FILE
// A window of the layer with an 80 x 32 presentation space writes a new
// sector's cells for every Page Down it gets and paints them. xdotool sends it
// KEYS Page Down keys from the X server, INTERVAL_MS apart. Each key's time is
// its X time stamp; its latency ends with the first paint after its step.
// The report holds: keys seen, steps done, paints, median and 99th
// percentile latency in milliseconds. Exits 1 when the keys did not all come.
#include <QApplication>
#include <QKeyEvent>
#include <QObject>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "os2.h"

extern char** environ;

namespace {

constexpr USHORT kRows = 32;
constexpr USHORT kColumns = 80;
constexpr ULONG kPollTimer = 1;

struct Run {
  HVPS space = NULLHANDLE;
  HWND client = NULLHANDLE;
  std::deque<std::uint32_t> arrived;   // X times of keys not yet stepped
  std::vector<std::uint32_t> stepped;  // X times of keys stepped, not yet painted
  std::vector<double> latencies;
  int keys = 0;
  int steps = 0;
  int paints = 0;
  pid_t sender = -1;
  bool senderDone = false;
  std::uint32_t startedAt = 0;
};
Run run;

// The X server's clock: milliseconds of the monotonic clock.
std::uint32_t NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

// Notes the X time of every Page Down press the application gets.
class KeyTimes : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_PageDown && watched->isWidgetType()) {
        run.arrived.push_back(static_cast<std::uint32_t>(key->timestamp()));
        ++run.keys;
      }
    }
    return false;
  }
};

void WriteSector(unsigned step) {
  BYTE row[kColumns * 4];
  for (USHORT line = 0; line < kRows; ++line) {
    for (USHORT column = 0; column < 76; ++column) {
      row[column * 4] = static_cast<BYTE>("0123456789ABCDEF"[(line * 7 + column + step) & 15]);
      row[column * 4 + 1] = 0x1F;
      row[column * 4 + 2] = 0;
      row[column * 4 + 3] = 0;
    }
    VioWrtCellStr(reinterpret_cast<PCCH>(row), 76 * 4, line, 0, run.space);
  }
}

MRESULT EXPENTRY ClientProcedure(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_CHAR: {
      const USHORT flags = SHORT1FROMMP(mp1);
      if ((flags & KC_VIRTUALKEY) != 0 && (flags & KC_KEYUP) == 0 && SHORT2FROMMP(mp2) == VK_PAGEDOWN) {
        ++run.steps;
        if (!run.arrived.empty()) {
          run.stepped.push_back(run.arrived.front());
          run.arrived.pop_front();
        }
        WriteSector(static_cast<unsigned>(run.steps));
        WinInvalidateRect(window, nullptr, FALSE);
        return (MRESULT)TRUE;
      }
      break;
    }
    case WM_PAINT: {
      RECTL invalid{};
      const HPS ps = WinBeginPaint(window, NULLHANDLE, &invalid);
      VioShowPS(kRows, kColumns, 0, run.space);
      WinEndPaint(ps);
      ++run.paints;
      const std::uint32_t now = NowMilliseconds();
      for (std::uint32_t time : run.stepped) run.latencies.push_back(static_cast<std::int32_t>(now - time));
      run.stepped.clear();
      return 0;
    }
    case WM_ERASEBACKGROUND:
      return (MRESULT)TRUE;
    case WM_TIMER: {
      int status = 0;
      if (!run.senderDone && waitpid(run.sender, &status, WNOHANG) == run.sender) run.senderDone = true;
      const bool settled = run.senderDone && run.arrived.empty() && run.stepped.empty();
      if (settled || NowMilliseconds() - run.startedAt > 60000) WinPostMsg(window, WM_QUIT, 0, 0);
      return 0;
    }
    default:
      break;
  }
  return WinDefWindowProc(window, message, mp1, mp2);
}

pid_t SendKeys(int keys, int interval) {
  std::vector<std::string> words{"xdotool", "search", "--sync", "--onlyvisible", "--name", "^KelvorKeyLatency$",
                                 "windowactivate", "--sync", "%1", "key", "--delay", std::to_string(interval)};
  for (int i = 0; i < keys; ++i) words.push_back("Next");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawnp(&child, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return child;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int keys = std::atoi(argv[1]);
  const int interval = std::atoi(argv[2]);
  const HAB anchor = WinInitialize(0);
  if (anchor == NULLHANDLE) return 1;
  const HMQ queue = WinCreateMsgQueue(anchor, 0);
  KeyTimes keyTimes;
  qApp->installEventFilter(&keyTimes);
  WinRegisterClass(anchor, "KelvorKeyLatency", ClientProcedure, 0, 0);
  ULONG flags = FCF_TITLEBAR;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "KelvorKeyLatency", "KelvorKeyLatency",
                                        WS_VISIBLE, NULLHANDLE, 0, &run.client);
  if (run.client == NULLHANDLE || VioCreatePS(&run.space, kRows, kColumns, FORMAT_4BYTE, 0x1F, 0) != 0) return 1;
  VioAssociate(WinOpenWindowDC(run.client), run.space);
  VioSetDeviceCellSize(8, 8, run.space);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, kColumns * 8, kRows * 8 + 24, SWP_SIZE | SWP_MOVE | SWP_SHOW);
  WinSetFocus(HWND_DESKTOP, run.client);
  run.startedAt = NowMilliseconds();
  run.sender = SendKeys(keys, interval);
  if (run.sender < 0) return 1;
  WinStartTimer(anchor, run.client, kPollTimer, 50);
  QMSG message{};
  while (WinGetMsg(anchor, &message, NULLHANDLE, 0, 0)) WinDispatchMsg(anchor, &message);
  if (!run.senderDone) {
    kill(run.sender, SIGTERM);
    waitpid(run.sender, nullptr, 0);
  }
  std::ofstream(argv[3]) << run.keys << ' ' << run.steps << ' ' << run.paints << ' '
                         << Percentile(run.latencies, 0.5) << ' ' << Percentile(run.latencies, 0.99) << '\n';
  VioDestroyPS(run.space);
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(queue);
  WinTerminate(anchor);
  return run.keys == keys ? 0 : 1;
}

// The layer's Qt start-up silences the platform plugin's notices about
// window requests it cannot honour; every other message still reaches stderr.
#include <gtest/gtest.h>

#include <QtGlobal>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "pm_test_support.h"

namespace {

// Runs produce() with stderr sent to a pipe and returns what was written.
template <typename Produce>
std::string CapturedStderr(Produce produce) {
  int fds[2];
  if (pipe(fds) != 0) return "<no pipe>";
  fflush(stderr);
  int saved = dup(STDERR_FILENO);
  dup2(fds[1], STDERR_FILENO);
  close(fds[1]);
  produce();
  fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  close(fds[0]);
  return text;
}

TEST(PlatformNotices, KnownNoticesAreDroppedOtherWarningsPass) {
  pmtest::Main();
  qputenv("QT_FORCE_STDERR_LOGGING", "1");
  std::string text = CapturedStderr([] {
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("This plugin does not support raise()");
    qWarning("A warning of the program's own: %d", 42);
    qWarning("This plugin does not support setParent!");
  });
  EXPECT_EQ(text.find("propagateSizeHints"), std::string::npos) << text;
  EXPECT_EQ(text.find("raise()"), std::string::npos) << text;
  EXPECT_NE(text.find("A warning of the program's own: 42"), std::string::npos) << text;
  // Only the exact notices are dropped, not every message of the plugin.
  EXPECT_NE(text.find("setParent!"), std::string::npos) << text;
}

}  // namespace

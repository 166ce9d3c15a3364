// A CUPS scheduler of the test's own, on a local socket in a temporary folder,
// with two raw queues: "kvrtest" (the server's default) and "kvrother", or the
// queues of the printers.conf text given. Clients reach it through
// CUPS_SERVER. Nothing leaves the machine: the two standard queues are never
// given a job, and queues given by a test lead to localhost only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "temporary_folder.h"

// POSIX leaves this declaration to the program; posix_spawn is given it so that the scheduler
// inherits the test's environment.
extern char** environ;

// The constructor writes the configuration, starts the scheduler and waits for it; the destructor
// ends it. A failed start throws nothing here and just leaves ready() false, so a test has to ask
// before using the server.
class PrivateCupsServer {
 public:
  explicit PrivateCupsServer(const std::string& printers = {}) {
    if (folder_.path().empty()) return;
    const std::string root = folder_.path();
    socket_ = root + "/cups.sock";
    for (const char* sub : {"/etc", "/spool", "/cache", "/state", "/tmp", "/log"}) {
      std::string path = root + sub;
      mkdir(path.c_str(), 0755);
    }
    Write(root + "/etc/cupsd.conf",
          "Listen " + socket_ + "\nServerName localhost\nLogLevel warn\nBrowsing No\n"
          "WebInterface No\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n");
    Write(root + "/etc/cups-files.conf",
          "ServerRoot " + root + "/etc\nRequestRoot " + root + "/spool\nCacheDir " + root +
              "/cache\nStateDir " + root + "/state\nTempDir " + root + "/tmp\nErrorLog " + root +
              "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root +
              "/log/page_log\n");
    // A given text replaces both standard queues. Those are stopped and accept no jobs.
    Write(root + "/etc/printers.conf",
          !printers.empty() ? printers :
          "<DefaultPrinter kvrtest>\nInfo Test queue\nMakeModel Local Raw Printer\n"
          "DeviceURI file:/dev/null\nState Stopped\nAccepting No\nShared No\n</DefaultPrinter>\n"
          "<Printer kvrother>\nInfo Other queue\nDeviceURI file:/dev/null\nState Stopped\n"
          "Accepting No\nShared No\n</Printer>\n");
    std::string program = FindCupsd();
    if (program.empty()) return;
    std::string conf = root + "/etc/cupsd.conf";
    std::string files = root + "/etc/cups-files.conf";
    std::string log = root + "/log/cupsd.out";
    // With -f the scheduler stays in the foreground, so pid_ remains the process that the signals
    // and waitpid have to reach.
    const char* argv[] = {program.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open above: error output is made a copy of descriptor 1, which by then
    // leads to the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
      // After a failed spawn the content of pid_ is unspecified, so it is set back to the value
      // that means no process.
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ <= 0) return;
    // Up to 400 attempts with 25 ms between them, about 10 seconds in all, before ready_ is left
    // false.
    for (int attempt = 0; attempt < 400 && !ready_; ++attempt) {
      ready_ = Accepts();
      if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  // A copy would hold the same pid_, and two destructors would signal and wait for one process.
  PrivateCupsServer(const PrivateCupsServer&) = delete;
  PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;
  ~PrivateCupsServer() {
    if (pid_ > 0) {
      // A process stopped by Pause() doesn't act on SIGTERM until it is continued, and waitpid
      // would then hang.
      kill(pid_, SIGCONT);
      kill(pid_, SIGTERM);
      int status = 0;
      // Reaps the child before the members are destroyed, so folder_ outlives the scheduler that
      // writes into it.
      waitpid(pid_, &status, 0);
    }
  }

  bool ready() const { return ready_; }
  // Stops and continues the scheduler, so that a client's call waits for it.
  void Pause() const {
    // The guard matters, because kill with -1 would signal every process the user may signal.
    if (pid_ > 0) kill(pid_, SIGSTOP);
  }
  void Resume() const {
    if (pid_ > 0) kill(pid_, SIGCONT);
  }
  const std::string& socketPath() const { return socket_; }
  const std::string& folder() const { return folder_.path(); }

 private:
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }
  static std::string FindCupsd() {
    for (const char* candidate : {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd", "/sbin/cupsd"}) {
      if (access(candidate, X_OK) == 0) return candidate;
    }
    return {};
  }
  bool Accepts() const {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Keeps room for the closing zero, which the zero-initialised address supplies. On Linux
    // sun_path has 108 bytes, so a path of 107 characters is the longest accepted.
    if (socket_.size() >= sizeof address.sun_path) {
      close(fd);
      return false;
    }
    std::copy(socket_.begin(), socket_.end(), address.sun_path);
    // A successful connection is proof enough that the scheduler is listening; no request is sent.
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
  }

  TemporaryFolder folder_;
  std::string socket_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

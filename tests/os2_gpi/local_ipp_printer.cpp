/*
 * Runs ippeveprinter on a loopback port, with a D-Bus daemon of its own, so that tests can print
 * to a live IPP printer and inspect the result. The constructor finds both programs, creates a
 * temporary folder and starts the bus before the printer, which is told the bus address through
 * its environment. Failures are kept in problem_ and not thrown, so it has to be looked at before
 * the printer is used. Tests then follow the jobs through the spool folder or by an IPP query. The
 * destructor stops both processes and removes the folder.
 */
#include "local_ipp_printer.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The fixed system folders are searched before those in PATH. An empty PATH element, as in
// "/a::/b", is skipped, and the result is empty when no folder has an executable of that name.
std::string FindProgram(const std::string& program) {
  std::vector<std::string> folders = {"/usr/sbin", "/usr/bin", "/sbin", "/bin"};
  if (const char* path = std::getenv("PATH")) {
    std::string all = path;
    for (std::size_t start = 0; start <= all.size();) {
      // Without a further colon find returns npos, which min cuts to the length. The last element
      // is still taken, and start then lies past the end and stops the loop.
      const std::size_t end = std::min(all.find(':', start), all.size());
      folders.push_back(all.substr(start, end - start));
      start = end + 1;
    }
  }
  for (const std::string& folder : folders) {
    const std::string candidate = folder + "/" + program;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

// Binding to port 0 makes the kernel pick a free port, which getsockname reads back. The socket is
// closed before returning, so the port is not reserved, and the caller must cope with losing it.
// Returns 0 on failure.
int FreeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) {
    return 0;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(probe);
  return port;
}

bool Accepts(int port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) {
    return false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return connected;
}

// The argument and environment arrays are completed before fork, so the child only has to open its
// files and call execve. The pointers refer into strings that must not move or grow afterwards.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& logFile,
            const std::vector<std::string>& extraEnvironment) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  // The extra variables come first, so a lookup that stops at the first match finds them ahead of
  // an inherited variable of the same name.
  std::vector<std::string> environment(extraEnvironment);
  for (char** variable = environ; *variable != nullptr; ++variable) {
    environment.emplace_back(*variable);
  }
  std::vector<char*> envp;
  for (const std::string& variable : environment) {
    envp.push_back(const_cast<char*>(variable.c_str()));
  }
  envp.push_back(nullptr);

  // The child ends with this process, even when a failing test aborts it.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent ended between fork and prctl, its death signal will not come any more. A
    // changed parent pid reveals that, and the child leaves by itself.
    if (getppid() != parent) {
      _exit(127);
    }
    const int input = open("/dev/null", O_RDONLY);
    const int output = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (input < 0 || output < 0) {
      _exit(127);
    }
    dup2(input, 0);
    dup2(output, 1);
    dup2(output, 2);
    // execve does not search PATH, so the first argument has to be the full path from FindProgram.
    // It returns only on failure, and _exit then leaves without running the exit handlers copied
    // from the parent.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// waitpid gives 0 while the child runs. Once it has ended, this call also collects its status, and
// later calls get an error and still answer false.
bool StillRunning(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
}

// Asks with SIGTERM, allows 5 seconds, then kills and waits, so no zombie is left. Setting pid to
// -1 makes a second call do nothing.
void Stop(pid_t& pid) {
  if (pid <= 0) {
    return;
  }
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid = -1;
}

// The condition is tested before the deadline, so it runs at least once, even with a limit of 0.
template <typename Condition>
bool WaitUntil(int milliseconds, Condition condition) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (Clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

LocalIppPrinter::LocalIppPrinter(const std::string& name) {
  const std::string printer = FindProgram("ippeveprinter");
  const std::string bus = FindProgram("dbus-daemon");
  if (printer.empty() || bus.empty()) {
    missingProgram_ = true;
    problem_ = printer.empty() ? "ippeveprinter (cups-ipp-utils) is not installed"
                               : "dbus-daemon is not installed";
    return;
  }
  // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable array.
  char pattern[] = "/tmp/kelvor-ipp-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    problem_ = "no temporary folder";
    return;
  }
  folder_ = pattern;
  spool_ = folder_ + "/spool";
  mkdir(spool_.c_str(), 0755);

  // ippeveprinter needs a D-Bus system bus: a private one, ours alone.
  const std::string busAddress = "unix:path=" + folder_ + "/bus";
  busPid_ = Spawn({bus, "--session", "--address=" + busAddress, "--nofork", "--nopidfile"},
                  folder_ + "/dbus.log", {});
  // The daemon counts as ready once its socket file appears in the folder.
  if (busPid_ <= 0 ||
      !WaitUntil(10000, [&] { return access((folder_ + "/bus").c_str(), F_OK) == 0; })) {
    problem_ = "the private D-Bus daemon did not start";
    return;
  }
  const std::string busVariable = "DBUS_SYSTEM_BUS_ADDRESS=" + busAddress;
  for (int attempt = 0; attempt < 3 && printerPid_ <= 0; ++attempt) {
    port_ = FreeLoopbackPort();
    if (port_ == 0) {
      continue;
    }
    printerPid_ = Spawn({printer, "-k", "-r", "off", "-n", "localhost", "-p", std::to_string(port_),
                         "-d", spool_, "-f", "application/vnd.cups-raw,text/plain", name},
                        folder_ + "/ippeveprinter.log", {busVariable});
    // The wait also ends when the printer exits, so a port that was taken does not cost the full
    // 15 seconds. On a timeout Stop resets the pid, and the loop tries again with a new port,
    // three times at most.
    if (printerPid_ > 0 &&
        !WaitUntil(15000, [&] { return Accepts(port_) || !StillRunning(printerPid_); })) {
      Stop(printerPid_);
    }
    if (printerPid_ > 0 && !StillRunning(printerPid_)) {
      printerPid_ = -1;  // e.g. the port was taken meanwhile: try another
    }
  }
  if (printerPid_ <= 0) {
    problem_ = "ippeveprinter did not start (see " + folder_ + "/ippeveprinter.log)";
  }
}

// The printer is stopped before the bus it uses, and the folder goes last because it holds the
// socket, logs and spool of both. The error code keeps remove_all from throwing in a destructor.
LocalIppPrinter::~LocalIppPrinter() {
  Stop(printerPid_);
  Stop(busPid_);
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string LocalIppPrinter::uri() const {
  return "ipp://localhost:" + std::to_string(port_) + "/ipp/print";
}

// A folder that cannot be opened gives an empty list. The paths are sorted because directory order
// is unspecified.
std::vector<std::string> LocalIppPrinter::spoolFiles() const {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(spool_, error)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool LocalIppPrinter::waitForSpoolFiles(std::size_t count, int milliseconds) const {
  return WaitUntil(milliseconds, [&] { return spoolFiles().size() >= count; });
}

// Asks the printer for all its jobs, finished ones included. Returns -1 if the connection or the
// request fails, which keeps that apart from 0 for no jobs.
int LocalIppPrinter::jobCount() const {
  http_t* http = httpConnect2("localhost", port_, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED,
                              1, 10000, nullptr);
  if (http == nullptr) {
    return -1;
  }
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri().c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  // cupsDoRequest frees the request itself, so only the response is deleted below.
  ipp_t* response = cupsDoRequest(http, request, "/ipp/print");
  int count = -1;
  if (response != nullptr && ippGetStatusCode(response) < IPP_STATUS_REDIRECTION_OTHER_SITE) {
    count = 0;
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
         attribute = ippNextAttribute(response)) {
      const char* attributeName = ippGetName(attribute);
      // Each job in the reply carries one job-id attribute, so counting these counts the jobs.
      if (attributeName != nullptr && std::strcmp(attributeName, "job-id") == 0) {
        ++count;
      }
    }
  }
  ippDelete(response);
  httpClose(http);
  return count;
}

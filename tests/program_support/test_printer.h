// A printer for the program's print tests: a private ippeveprinter that writes
// each job it receives into its spool folder, reached through a private CUPS
// scheduler whose one queue, "kvrprint" unless another name is given, is the
// default and leads to it. The
// environment of this process (CUPS_SERVER, HOME, PRINTER, LPDEST) is set so
// that CUPS's default destination is that queue; programs started from here
// inherit it. Nothing but localhost is contacted.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "os2_gpi/local_ipp_printer.h"
#include "os2_prf/private_cups_server.h"

namespace harness {

inline constexpr char kTestQueue[] = "kvrprint";

class TestPrinter {
 public:
  explicit TestPrinter(const std::string& queue = kTestQueue)
      : printer_(std::make_unique<LocalIppPrinter>("kvrippeve")) {
    if (!printer_->problem().empty()) {
      problem_ = printer_->problem();
      return;
    }
    server_ = std::make_unique<PrivateCupsServer>(
        "<DefaultPrinter " + queue +
        ">\nInfo Test printer\nMakeModel Local Raw Printer\nDeviceURI " + printer_->uri() +
        "\nState Idle\nAccepting Yes\nShared No\n</DefaultPrinter>\n");
    if (!server_->ready()) {
      problem_ = "no CUPS scheduler could be started here";
      return;
    }
    // The scheduler's backend reads the jobs from its folder.
    chmod(server_->folder().c_str(), 0755);
    home_ = server_->folder() + "/home";
    std::filesystem::create_directories(home_);
    setenv("CUPS_SERVER", server_->socketPath().c_str(), 1);
    setenv("HOME", home_.c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
  }
  TestPrinter(const TestPrinter&) = delete;
  TestPrinter& operator=(const TestPrinter&) = delete;

  // Empty when the printer is ready.
  const std::string& problem() const { return problem_; }
  bool missingProgram() const { return printer_->missingProgram(); }
  bool WaitForJobs(std::size_t count, int milliseconds) const {
    return printer_->waitForSpoolFiles(count, milliseconds);
  }
  // While paused, every call to the scheduler waits: a job stays in the
  // spooler call.
  void PauseScheduler() const { server_->Pause(); }
  void ResumeScheduler() const { server_->Resume(); }
  std::vector<std::string> SpoolFiles() const { return printer_->spoolFiles(); }
  static std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

 private:
  std::unique_ptr<LocalIppPrinter> printer_;
  std::unique_ptr<PrivateCupsServer> server_;
  std::string problem_;
  std::string home_;
};

}  // namespace harness

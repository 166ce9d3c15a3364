// A private IPP printer for tests: ippeveprinter on a free loopback port with a
// private D-Bus daemon, writing each job it receives into a spool folder. The
// printer and the bus are started and stopped by this object; every wait is
// bounded. Nothing but localhost is ever contacted.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class LocalIppPrinter {
 public:
  explicit LocalIppPrinter(const std::string& name);
  ~LocalIppPrinter();
  LocalIppPrinter(const LocalIppPrinter&) = delete;
  LocalIppPrinter& operator=(const LocalIppPrinter&) = delete;

  // Empty when the printer runs; otherwise why it does not.
  const std::string& problem() const { return problem_; }
  // True when ippeveprinter (or dbus-daemon) is not installed at all.
  bool missingProgram() const { return missingProgram_; }

  std::string uri() const;
  const std::string& folder() const { return folder_; }
  // The files in the spool folder (job files), sorted by name.
  std::vector<std::string> spoolFiles() const;
  // Waits (at most `milliseconds`) until the spool holds `count` job files.
  bool waitForSpoolFiles(std::size_t count, int milliseconds) const;
  // The jobs the printer knows, whatever their state; -1 when it cannot be asked.
  int jobCount() const;

 private:
  std::string folder_;
  std::string spool_;
  std::string problem_;
  bool missingProgram_ = false;
  int port_ = 0;
  pid_t busPid_ = -1;
  pid_t printerPid_ = -1;
};

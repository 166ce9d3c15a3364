// Runs of the whole program on a 64 MiB image of its own, as the end-to-end
// benchmarks make them: `kelvor --script` opens disk 0 and presses Page Down
// N times. The program is found next to the benchmark's folder (or
// KELVOR_PROGRAM); the platform is offscreen unless QT_QPA_PLATFORM or the
// run's own environment says otherwise.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

std::string ProgramPath();
// A file beside the benchmark executable.
std::string BesideBenchmark(const std::string& name);

struct RunResult {
  bool ok = false;
  double seconds = 0;     // wall time
  double peakBytes = 0;   // the program's largest resident set
};

// A temporary folder with the image, a profile and the scripts; removed at the end.
class PagingSetting {
 public:
  PagingSetting();
  ~PagingSetting();
  PagingSetting(const PagingSetting&) = delete;
  PagingSetting& operator=(const PagingSetting&) = delete;

  bool Ready() const { return !folder_.empty(); }
  const std::filesystem::path& Folder() const { return folder_; }

  // The script that opens the disk and presses Page Down `steps` times.
  std::string Script(int steps) const;
  // Runs `program` with `arguments` and `environment` added to (and put
  // before) the benchmark's own; its output goes nowhere.
  static RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment);
  // Runs the script of `steps` Page Downs.
  RunResult Run(int steps, const std::vector<std::string>& environment = {}) const;

 private:
  std::filesystem::path folder_;
  std::string image_;
  std::string profile_;
};

}  // namespace bench

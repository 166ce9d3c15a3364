// The process entry of a program linked with the layer: takes the layer's
// options (media, profile, script, path drives) off the command line, then
// runs the program's own main with what is left.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "os2/internal/layer_options.h"
#include "os2/internal/seams.h"
#include "os2/vio/display_scale.h"

int Os2ProgramMain(int argc, char* argv[]);

int main(int argc, char* argv[]) {
  std::string error;
  if (!os2::config::ParseLayerOptions(argc, argv, error)) {
    std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "kelvor", error.c_str());
    return 2;
  }
  const os2::config::LayerOptions& options = os2::config::CurrentOptions();
  if (!options.scriptPath.empty()) {
    // A script runs without a visible window unless a platform was chosen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!os2::automation::StartScript(options.scriptPath, error)) {
      std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "kelvor", error.c_str());
      return 2;
    }
  }
  std::string warning;
  os2::vio::ChooseDisplayScale(warning);
  if (!warning.empty()) std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "kelvor", warning.c_str());
  return Os2ProgramMain(argc, argv);
}

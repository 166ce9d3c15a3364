// The process entry of a program linked with the layer: takes the layer's
// options (media, profile, script, path drives) off the command line, answers
// --help and --version, makes sure a window can be opened, then runs the
// program's own main with what is left.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "os2/automation/automation_seams.h"
#include "os2/automation/script_outcome.h"
#include "os2/entry/startup_notice.h"
#include "os2/internal/font_database_preload.h"
#include "os2/internal/bounded_read.h"
#include "os2/internal/font_configuration.h"
#include "os2/internal/layer_options.h"
#include "os2/journal/journal.h"
#include "os2/undo/undo_commands.h"
#include "os2/vio/cell_fonts.h"
#include "os2/vio/display_scale.h"

int Os2ProgramMain(int argc, char* argv[]);

namespace {

std::string ProgramName(int argc, char* argv[]) {
  std::string name = argc > 0 && argv[0] != nullptr ? argv[0] : "kelvor";
  std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  return name.empty() ? "kelvor" : name;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string program = ProgramName(argc, argv);
  std::string error;
  if (!os2::config::ParseLayerOptions(argc, argv, error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 2;
  }
  const os2::config::LayerOptions& options = os2::config::CurrentOptions();
  if (options.help) {
    std::fputs(os2::config::HelpText(program).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(os2::config::VersionText(program).c_str(), stdout);
    return 0;
  }
  constexpr std::size_t kLargestProfile = std::size_t{16} << 20;
  if (std::string refusal = os2::config::ProfileRefusal(options.profilePath, kLargestProfile); !refusal.empty()) {
    std::fprintf(stderr, "%s: the profile %s cannot be used: %s\n", program.c_str(), options.profilePath.c_str(),
                 refusal.c_str());
    return 2;
  }
  os2::journal::SetJournalProgram(program);
  if (options.listJournal) return os2::undo::ListJournal(stdout, stderr);
  if (options.undoRecord != 0) return os2::undo::UndoRecord(options.undoRecord, options.yes, stdin, stdout, stderr);
  if (!options.scriptPath.empty()) {
    // A script runs without a visible window unless a platform was chosen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!os2::automation::StartScript(options.scriptPath, error)) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return 2;
    }
  }
  if (!os2::config::DisplayAvailable(error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 1;
  }
  os2::config::ExitPlainlyWithoutDisplay(program);
  os2::entry::ArmStartupNotice(program, argc >= 2);
  std::string warning;
  os2::vio::ChooseDisplayScale(warning);
  if (!warning.empty()) std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "kelvor", warning.c_str());
  // After the last change to the environment: the fonts are read while Qt starts.
  os2::vio::StartReadingCellFonts();
  os2::config::StartLoadingFontConfiguration();
  os2::ArmFontDatabasePreload();
  const int exitCode = Os2ProgramMain(argc, argv);
  // A script whose `wait for` ran out of time fails even when the program ended well.
  if (exitCode == 0 && os2::automation::ScriptFailed()) return os2::automation::kFailedScriptExitCode;
  return exitCode;
}

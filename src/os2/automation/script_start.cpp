// StartScript: reads the --script file and hooks the driver into the pm layer's
// message loop before the program's main runs.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "os2/automation/automation_seams.h"
#include "os2/automation/script_driver.h"
#include "os2/automation/script_outcome.h"
#include "os2/automation/window_host.h"
#include "os2/dos/dos_seams.h"
#include "os2/internal/bounded_read.h"
#include "os2/pm/pm_seams.h"

namespace os2::automation {
namespace {

// Both live until the process ends: the loop may call the hooks until then.
std::unique_ptr<ScriptHost> host;
std::unique_ptr<ScriptDriver> driver;

}  // namespace

bool ScriptFailed() { return driver != nullptr && driver->failed(); }

bool StartScript(const std::string& scriptPath, std::string& error) {
  constexpr std::size_t kLargestScript = std::size_t{16} << 20;
  std::string text, reason;
  if (!os2::config::ReadBoundedFile(scriptPath, kLargestScript, text, reason)) {
    error = "cannot read the script " + scriptPath + ": " + reason;
    return false;
  }
  Script script;
  std::string problem;
  if (!ParseScript(text, script, problem)) {
    error = scriptPath + ": " + problem;
    return false;
  }
  host = MakeWindowHost();
  driver = std::make_unique<ScriptDriver>(std::move(script), *host);
  os2::dos::SetBeepSoundMuted(true);
  os2::pm::SetIdleHandler([] { driver->OnIdle(); });
  os2::pm::SetDialogHandler([](HWND dialog, ULONG templateId) { driver->OnDialog(dialog, templateId); });
  return true;
}

}  // namespace os2::automation

// What the automation offers the process entry.
#pragma once

#include <string>

namespace os2::automation {
// Arms the --script driver before the program's main runs: installs the pm
// hooks, mutes the sound. Returns false with a message when the file cannot be read.
bool StartScript(const std::string& scriptPath, std::string& error);
}  // namespace os2::automation

// The layer's setting for one test of the started program: a private profile
// in the test's folder, and the handler that answers the dialogs the program
// opens.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "os2.h"
#include "os2/internal/layer_options.h"
#include "os2/pm/pm_seams.h"

namespace harness {

inline void UsePrivateProfile(const std::string& folder, std::function<void(HWND dialog, ULONG templateId)> onDialog) {
  os2::config::CurrentOptions().profilePath = folder + "/os2.ini";
  os2::pm::SetDialogHandler(std::move(onDialog));
}

// Undoes UsePrivateProfile and removes the folder with the profile.
inline void DropPrivateProfile(const std::string& folder) {
  os2::pm::SetDialogHandler(nullptr);
  os2::config::CurrentOptions().profilePath.clear();
  std::filesystem::remove_all(folder);
}

}  // namespace harness

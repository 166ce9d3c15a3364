// What start-up tells the user about the media in the window, not only on
// stderr: the statements that could not be used, sectors that cannot be
// reached, or that there is nothing to open at all, with the way out. Shown
// once, in a box, as soon as the program's main window is first shown and the
// media have been surveyed (whichever comes later).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace os2::entry {

// Arms the notice for this process (the process entry does, for a program
// with a window). `program` names it in the text ("kelvor"); a program that
// was given a file to edit has something to open without any medium.
void ArmStartupNotice(const std::string& program, bool hasFileArgument);

// The text of the notice, or nothing when there is nothing to say.
std::optional<std::string> StartupNoticeText(const std::string& program, const std::vector<std::string>& messages,
                                             bool nothingToOpen);

}  // namespace os2::entry

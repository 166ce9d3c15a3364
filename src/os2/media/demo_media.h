// The demonstration media of --demo: the partitioned disk and the 1.44 MB
// diskette that the media recipe (scripts/make-media, installed next to the
// program as kelvor-make-media) builds, once, into
// $XDG_CACHE_HOME/kelvor/demo (~/.cache/kelvor/demo without it).
#pragma once

#include <string>
#include <vector>

namespace os2::media {

std::string DemoMediaDirectory();

// Where the recipe is: $KELVOR_MEDIA_RECIPE, else kelvor-make-media in the
// program's folder, else ../share/kelvor/make-media from there. Empty when
// none exists.
std::string FindMediaRecipe();

// Builds the demonstration media unless they are there already, and returns
// the statements that map them: disk 0 and drive A. Empty, with a message,
// when they cannot be built.
std::vector<std::string> DemoMediaStatements(std::string& message);

}  // namespace os2::media

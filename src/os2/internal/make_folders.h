// Making a folder and the folders above it, each with mode 0700 (the
// journal's and the profile's folders hold one user's data).
#pragma once

#include <string>

namespace os2 {

// True when `folder` is a folder at the end: it was there or was made. "",
// "." and "/" are taken as there.
bool MakeFolders(const std::string& folder);

}  // namespace os2

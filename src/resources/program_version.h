// The program's version as the About box and the start-up dialog show it;
// --version prints the same number. The number is the project's version, set
// once in the top CMakeLists.txt and handed to the build as KELVOR_VERSION.
#pragma once

#ifndef KELVOR_VERSION
#error "KELVOR_VERSION is defined by the build: the project's version"
#endif

namespace kelvor {

inline constexpr char kVersionLine[] = "Version " KELVOR_VERSION;

}  // namespace kelvor

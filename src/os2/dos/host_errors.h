// How a failed Linux call is told to an OS/2 program.
#pragma once

#include <string>

#include "os2.h"

namespace os2::dos {

// The OS/2 return code for an errno value (table in host_errors.cpp).
APIRET ErrorFromErrno(int error);

// The code for a name that was not found: ERROR_FILE_NOT_FOUND when its
// directory exists, else ERROR_PATH_NOT_FOUND, as OS/2 distinguishes them.
APIRET MissingNameError(const std::string& hostPath);

}  // namespace os2::dos

// The values the program reports with KvrAutomationReport, by field name.
#pragma once

#include <optional>
#include <string>

#include "os2.h"

namespace os2::automation {

std::optional<LONG> ReportedValue(const std::string& field);

}  // namespace os2::automation

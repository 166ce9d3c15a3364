/*
 * Keeps the latest number reported under each field name in one process-wide map; a mutex guards
 * both the reports and the lookups.
 */
#include "os2/automation/reported_values.h"

#include <map>
#include <mutex>

namespace os2::automation {
namespace {

std::mutex valuesMutex;
// Created on first use, so that a report made during static initialization finds a constructed
// map.
std::map<std::string, LONG>& Values() {
  static std::map<std::string, LONG> values;
  return values;
}

}  // namespace

std::optional<LONG> ReportedValue(const std::string& field) {
  std::lock_guard<std::mutex> guard(valuesMutex);
  auto found = Values().find(field);
  if (found == Values().end()) return std::nullopt;
  // Copied out while the lock is held.
  return found->second;
}

}  // namespace os2::automation

VOID APIENTRY KvrAutomationReport(PCSZ pszField, LONG lValue) {
  if (pszField == nullptr) return;
  std::lock_guard<std::mutex> guard(os2::automation::valuesMutex);
  os2::automation::Values()[pszField] = lValue;
}

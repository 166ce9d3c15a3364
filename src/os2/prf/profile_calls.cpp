// PrfQueryProfile* and PrfWriteProfile* on the user profile file and the
// spooler's keys.
//
// HINI_USERPROFILE is the profile file. HINI_SYSTEMPROFILE holds only the
// spooler's keys (answered from CUPS, never stored; writes to it fail).
// HINI_PROFILE is both: the spooler's applications come from CUPS, every other
// application from the file, and writes go to the file.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os2.h"
#include "os2/pm/pm_seams.h"
#include "os2/prf/profile_file.h"
#include "os2/prf/spooler_keys.h"

namespace {

using os2::prf::IsSpoolerApplication;

// A failed call: its error for WinGetLastError, and FALSE.
BOOL Fail(ULONG error) {
  os2::pm::RecordError(error);
  return FALSE;
}

// Records are limited to what a 16-bit length could describe, as in PM.
constexpr ULONG kLargestRecord = 0xFFFF;

bool IsProfileHandle(HINI hini) {
  return hini == HINI_PROFILE || hini == HINI_USERPROFILE || hini == HINI_SYSTEMPROFILE;
}
bool SearchesFile(HINI hini) { return hini == HINI_PROFILE || hini == HINI_USERPROFILE; }
bool SearchesSpooler(HINI hini) { return hini == HINI_PROFILE || hini == HINI_SYSTEMPROFILE; }

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  list += '\0';
  return list;
}

void AddMissing(std::vector<std::string>& names, const std::vector<std::string>& more) {
  for (const std::string& name : more) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
}

// What a query names: one record, the keys of an application (null key) or the
// applications (null application). Nothing when it does not exist.
std::optional<std::string> QueryRecordOrList(HINI hini, PCSZ application, PCSZ key) {
  if (!IsProfileHandle(hini)) return std::nullopt;
  if (application == nullptr) {
    std::vector<std::string> names;
    if (SearchesSpooler(hini)) names = os2::prf::SpoolerApplications();
    if (SearchesFile(hini)) {
      std::vector<std::string> stored = os2::prf::ReadProfile(os2::prf::ProfilePath()).Applications();
      // The spooler's applications are CUPS's alone in the combined view.
      if (hini == HINI_PROFILE) std::erase_if(stored, [](const std::string& n) { return IsSpoolerApplication(n); });
      AddMissing(names, stored);
    }
    if (names.empty()) return std::nullopt;
    return NameList(names);
  }
  const bool fromSpooler = SearchesSpooler(hini) && IsSpoolerApplication(application);
  const bool fromFile = SearchesFile(hini) && !(hini == HINI_PROFILE && IsSpoolerApplication(application));
  if (key == nullptr) {
    std::vector<std::string> names;
    if (fromSpooler) names = os2::prf::SpoolerKeys(application);
    if (fromFile) AddMissing(names, os2::prf::ReadProfile(os2::prf::ProfilePath()).Keys(application));
    if (names.empty()) return std::nullopt;
    return NameList(names);
  }
  if (fromSpooler) {
    if (std::optional<std::string> value = os2::prf::SpoolerValue(application, key)) return value;
  }
  if (fromFile) {
    os2::prf::ProfileDocument document = os2::prf::ReadProfile(os2::prf::ProfilePath());
    if (const std::string* value = document.Find(application, key)) return *value;
  }
  return std::nullopt;
}

// Copies a string (up to its first NUL) into the buffer with a terminating NUL.
ULONG CopyString(std::string_view text, PVOID buffer, ULONG bufferLength) {
  if (buffer == nullptr || bufferLength == 0) return 0;
  text = text.substr(0, text.find('\0'));
  std::size_t length = std::min<std::size_t>(text.size(), bufferLength - 1);
  std::memcpy(buffer, text.data(), length);
  static_cast<char*>(buffer)[length] = '\0';
  return static_cast<ULONG>(length + 1);
}

bool WritableName(PCSZ name) { return name != nullptr && name[0] != '\0'; }

BOOL WriteRecord(HINI hini, PCSZ application, PCSZ key, const char* data, ULONG length) {
  if (!SearchesFile(hini) || !WritableName(application) || IsSpoolerApplication(application)) {
    return Fail(PMERR_INVALID_PARM);
  }
  if (key != nullptr && key[0] == '\0') return Fail(PMERR_INVALID_PARM);
  if (data != nullptr && length > kLargestRecord) return Fail(PMERR_INVALID_PARM);
  const std::string app(application);
  bool found = true;
  bool written = os2::prf::ChangeProfile(os2::prf::ProfilePath(), [&](os2::prf::ProfileDocument& document) {
    if (key == nullptr) found = document.EraseApplication(app);
    else if (data == nullptr) found = document.Erase(app, key);
    else document.Set(app, key, std::string_view(data, length));
    return found;
  });
  if (written) return TRUE;
  return Fail(found ? PMERR_INI_WRITE_FAIL : PMERR_NOT_IN_IDX);
}

}  // namespace

BOOL APIENTRY PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                                  PULONG pulBufferLength) {
  if (pulBufferLength == nullptr || !IsProfileHandle(hini)) return Fail(PMERR_INVALID_PARM);
  std::optional<std::string> value = QueryRecordOrList(hini, pszApp, pszKey);
  if (!value) return Fail(PMERR_NOT_IN_IDX);
  if (pBuffer == nullptr && *pulBufferLength != 0) return Fail(PMERR_INVALID_PARM);
  std::size_t copied = std::min<std::size_t>(value->size(), *pulBufferLength);
  if (copied != 0) std::memcpy(pBuffer, value->data(), copied);
  *pulBufferLength = static_cast<ULONG>(copied);
  // A buffer too small for the whole record is a parameter fault.
  return copied == value->size() ? TRUE : Fail(PMERR_INVALID_PARM);
}

BOOL APIENTRY PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
  if (pulReqLen == nullptr || !IsProfileHandle(hini)) return Fail(PMERR_INVALID_PARM);
  std::optional<std::string> value = QueryRecordOrList(hini, pszApp, pszKey);
  if (!value) return Fail(PMERR_NOT_IN_IDX);
  *pulReqLen = static_cast<ULONG>(value->size());
  return TRUE;
}

ULONG APIENTRY PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault,
                                     PVOID pBuffer, ULONG ulBufferLength) {
  std::optional<std::string> value = QueryRecordOrList(hini, pszApp, pszKey);
  if (value && (pszApp == nullptr || pszKey == nullptr)) {
    // A list keeps its inner NULs: copy as much of it as fits.
    if (pBuffer == nullptr) return 0;
    std::size_t copied = std::min<std::size_t>(value->size(), ulBufferLength);
    std::memcpy(pBuffer, value->data(), copied);
    return static_cast<ULONG>(copied);
  }
  if (value) return CopyString(*value, pBuffer, ulBufferLength);
  if (pszDefault != nullptr) return CopyString(pszDefault, pBuffer, ulBufferLength);
  Fail(IsProfileHandle(hini) ? PMERR_NOT_IN_IDX : PMERR_INVALID_PARM);
  return 0;
}

LONG APIENTRY PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault) {
  if (pszApp == nullptr || pszKey == nullptr) return sDefault;
  std::optional<std::string> value = QueryRecordOrList(hini, pszApp, pszKey);
  if (!value) return sDefault;
  std::string text = value->substr(0, value->find('\0'));
  long long number = std::strtoll(text.c_str(), nullptr, 10);
  number = std::clamp<long long>(number, INT32_MIN, INT32_MAX);
  return static_cast<LONG>(number);
}

BOOL APIENTRY PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData,
                                  ULONG ulDataLength) {
  return WriteRecord(hini, pszApp, pszKey, static_cast<const char*>(pData), ulDataLength);
}

BOOL APIENTRY PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData) {
  if (pszData == nullptr) return WriteRecord(hini, pszApp, pszKey, nullptr, 0);
  return WriteRecord(hini, pszApp, pszKey, pszData, static_cast<ULONG>(std::strlen(pszData) + 1));
}

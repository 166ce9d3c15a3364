// DosGetMessage from our own texts. The message file named must be
// "OSO001.MSG" (in any case, with or without a directory); the layer has no
// other message files.
//
// What the program gets, as OS/2 gives it: "SYSnnnn: " (the number in four
// digits), the text with %1-%9 replaced by the insertion texts (a %n without
// one is left as it is), then CR LF. *pcbMsg is the length of that; the text
// is not counted with a NUL, but one follows it when the buffer has room. A
// message longer than the buffer is cut to the buffer and answers
// ERROR_MR_MSG_TOO_LONG. When the message or the file is not there, the
// buffer receives the text of ERROR_MR_MID_NOT_FOUND or ERROR_MR_UN_ACC_MSGF
// in the same form (so the caller always has something to show) and that
// code is returned.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "os2/dos/message_texts.h"

namespace {

constexpr ULONG kMostInsertions = 9;

std::string Substitute(const char* text, PCHAR* insertions, ULONG count) {
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    if (c[0] == '%' && c[1] >= '1' && c[1] <= '9') {
      ULONG index = static_cast<ULONG>(c[1] - '1');
      if (index < count && insertions[index] != nullptr) {
        out += insertions[index];
        ++c;
        continue;
      }
    }
    out += *c;
  }
  return out;
}

std::string Formatted(ULONG number, const std::string& text) {
  char prefix[24];
  std::snprintf(prefix, sizeof prefix, "SYS%04lu: ", static_cast<unsigned long>(number));
  return prefix + text + "\r\n";
}

bool IsOurMessageFile(const char* file) {
  std::string name(file);
  std::string::size_type cut = name.find_last_of("\\/:");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name == "OSO001.MSG";
}

}  // namespace

APIRET APIENTRY DosGetMessage(PCHAR* pTable, ULONG cTable, PCHAR pBuf, ULONG cbBuf, ULONG msgnumber,
                              PCSZ pszFile, PULONG pcbMsg) {
  if (pBuf == nullptr || pcbMsg == nullptr) return ERROR_INVALID_PARAMETER;
  if (cTable > 0 && pTable == nullptr) return ERROR_INVALID_PARAMETER;
  APIRET rc = NO_ERROR;
  std::string message;
  std::string fileName = pszFile != nullptr ? pszFile : "";
  if (cTable > kMostInsertions) {
    rc = ERROR_MR_INV_IVCOUNT;
    message = Formatted(rc, os2::dos::SystemMessageText(rc));
  } else if (pszFile == nullptr || !IsOurMessageFile(pszFile)) {
    rc = ERROR_MR_UN_ACC_MSGF;
    PCHAR inserts[] = {fileName.data()};
    message = Formatted(rc, Substitute(os2::dos::SystemMessageText(rc), inserts, 1));
  } else if (const char* text = os2::dos::SystemMessageText(msgnumber)) {
    message = Formatted(msgnumber, Substitute(text, pTable, cTable));
  } else {
    rc = ERROR_MR_MID_NOT_FOUND;
    char number[16];
    std::snprintf(number, sizeof number, "%04lu", static_cast<unsigned long>(msgnumber));
    PCHAR inserts[] = {number, fileName.data()};
    message = Formatted(rc, Substitute(os2::dos::SystemMessageText(rc), inserts, 2));
  }
  ULONG length = static_cast<ULONG>(message.size());
  if (length > cbBuf) {
    length = cbBuf;
    if (rc == NO_ERROR) rc = ERROR_MR_MSG_TOO_LONG;
  }
  std::memcpy(pBuf, message.data(), length);
  if (length < cbBuf) pBuf[length] = '\0';
  *pcbMsg = length;
  return rc;
}

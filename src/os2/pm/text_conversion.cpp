// The program's texts are CP850 bytes; Qt's are Unicode. Windows and controls
// show the control bytes as the code page's PC glyphs.
#include <algorithm>
#include <cstring>

#include "os2/internal/code_pages.h"
#include "os2/pm/window_table.h"

namespace os2::pm {

QString ToQt(const std::string& cp850) { return QString::fromStdString(os2::text::Cp850ToDisplayUtf8(cp850)); }

std::string FromQt(const QString& text) { return os2::text::DisplayUtf8ToCp850(text.toStdString()); }

// Both marks are ASCII, so they are swapped byte by byte before the conversion: "R&D ~Lab" becomes
// "R&&D &Lab".
QString MnemonicToQt(const std::string& cp850) {
  std::string marked;
  marked.reserve(cp850.size() + 2);
  for (char c : cp850) {
    if (c == '~')
      marked += '&';
    else if (c == '&')
      marked += "&&";
    else
      marked += c;
  }
  return ToQt(marked);
}

std::string CopyText(PCSZ text) { return text ? std::string(text) : std::string(); }

LONG CopyOut(const std::string& text, LONG cchMax, PCH buffer) {
  if (buffer == nullptr || cchMax <= 0) return 0;
  // One byte is kept for the NUL: ten characters with cchMax 8 copy seven.
  LONG length = std::min<LONG>(static_cast<LONG>(text.size()), cchMax - 1);
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(length));
  buffer[length] = '\0';
  return length;
}

}  // namespace os2::pm

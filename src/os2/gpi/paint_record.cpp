#include "os2/gpi/paint_record.h"

#include <map>
#include <mutex>
#include <vector>

#include "os2/internal/seams.h"

namespace os2::gpi {
namespace {

struct WindowTexts {
  int paintDepth = 0;
  std::vector<std::string> current;
  std::vector<std::string> last;
};

std::mutex& RecordLock() {
  static std::mutex lock;
  return lock;
}

std::map<HWND, WindowTexts>& Records() {
  static std::map<HWND, WindowTexts> records;
  return records;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) {
      joined += '\n';
    }
    joined += text;
  }
  return joined;
}

}  // namespace

void BeginPaintRecord(HWND window) {
  std::lock_guard lock(RecordLock());
  WindowTexts& texts = Records()[window];
  if (texts.paintDepth++ == 0) {
    texts.current.clear();
  }
}

void EndPaintRecord(HWND window) {
  std::lock_guard lock(RecordLock());
  auto found = Records().find(window);
  if (found == Records().end() || found->second.paintDepth == 0) {
    return;
  }
  WindowTexts& texts = found->second;
  if (--texts.paintDepth == 0) {
    texts.last = std::move(texts.current);
    texts.current.clear();
  }
}

void RecordPaintedText(HWND window, const std::string& cp850) {
  std::lock_guard lock(RecordLock());
  auto found = Records().find(window);
  if (found != Records().end() && found->second.paintDepth > 0) {
    found->second.current.push_back(cp850);
  }
}

std::string TextPaintedInto(HWND window) {
  std::lock_guard lock(RecordLock());
  auto found = Records().find(window);
  if (found == Records().end()) {
    return {};
  }
  // While a paint runs, what it has drawn so far; otherwise the last paint's.
  const WindowTexts& texts = found->second;
  return Joined(texts.paintDepth > 0 ? texts.current : texts.last);
}

}  // namespace os2::gpi

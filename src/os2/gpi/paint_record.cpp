#include "os2/gpi/paint_record.h"

#include <map>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "os2/gpi/gpi_seams.h"

namespace os2::gpi {
namespace {

// The texts of one paint. Their strings keep their room from one paint to the
// next, so a window that paints the same kind of text each time allocates nothing.
struct TextList {
  std::vector<std::string> texts;
  std::size_t count = 0;

  void Add(std::string_view text) {
    if (count < texts.size()) {
      texts[count].assign(text);
    } else {
      texts.emplace_back(text);
    }
    ++count;
  }
};

struct WindowTexts {
  int paintDepth = 0;
  TextList current;
  TextList last;
};

std::mutex& RecordLock() {
  static std::mutex lock;
  return lock;
}

std::map<HWND, WindowTexts>& Records() {
  static std::map<HWND, WindowTexts> records;
  return records;
}

std::string Joined(const TextList& list) {
  std::string joined;
  for (std::size_t i = 0; i < list.count; ++i) {
    if (!joined.empty()) {
      joined += '\n';
    }
    joined += list.texts[i];
  }
  return joined;
}

}  // namespace

void BeginPaintRecord(HWND window) {
  std::lock_guard lock(RecordLock());
  WindowTexts& texts = Records()[window];
  if (texts.paintDepth++ == 0) {
    texts.current.count = 0;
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
    std::swap(texts.last, texts.current);
    texts.current.count = 0;
  }
}

void RecordPaintedText(HWND window, std::string_view cp850) {
  std::lock_guard lock(RecordLock());
  auto found = Records().find(window);
  if (found != Records().end() && found->second.paintDepth > 0) {
    found->second.current.Add(cp850);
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

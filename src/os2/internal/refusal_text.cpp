/*
 * Keeps one pending reason per thread: WithText overwrites it, and TakeText hands it out once.
 */
#include "os2/internal/refusal_text.h"

namespace os2 {

namespace {

struct NextText {
  bool set = false;
  APIRET code = 0;
  std::string text;
};
thread_local NextText nextText;

}  // namespace

APIRET WithText(APIRET code, const std::string& text) {
  nextText = NextText{true, code, text};
  return code;
}

void ForgetText(APIRET code) {
  if (nextText.set && nextText.code == code) nextText = NextText{};
}

std::optional<std::string> TakeText(ULONG number) {
  // A question about another code leaves the reason in place for its own code.
  if (!nextText.set || nextText.code != number) return std::nullopt;
  std::string text = std::move(nextText.text);
  nextText = NextText{};
  return text;
}

}  // namespace os2

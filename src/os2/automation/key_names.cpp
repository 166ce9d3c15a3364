/*
 * Translates a written key name into the key code, modifiers and text of a Qt key event.
 * ParseKeyName strips the modifier prefixes first, because they affect the text chosen later, and
 * then tries a single character, the table of named keys and the function keys, in that order. The
 * result is filled in along the way, so after a false return it may hold modifiers and must not be
 * used.
 */
#include "os2/automation/key_names.h"

#include "os2/internal/ascii_names.h"

#include <Qt>

#include <cctype>

namespace os2::automation {
namespace {

struct NamedKey {
  const char* name;
  int qtKey;
  // The text sent without Ctrl; empty for keys that produce no character.
  const char* text;
};

// The texts are what the X11 keyboard puts into a Qt key event for the key.
constexpr NamedKey kNamedKeys[] = {
    {"Esc", Qt::Key_Escape, "\x1B"},   {"Escape", Qt::Key_Escape, "\x1B"},
    {"Enter", Qt::Key_Enter, "\r"},    {"Newline", Qt::Key_Return, "\r"},
    {"Return", Qt::Key_Return, "\r"},  {"Backspace", Qt::Key_Backspace, "\b"},
    {"Tab", Qt::Key_Tab, "\t"},        {"Home", Qt::Key_Home, ""},
    {"End", Qt::Key_End, ""},          {"Insert", Qt::Key_Insert, ""},
    {"Delete", Qt::Key_Delete, "\x7F"}, {"Left", Qt::Key_Left, ""},
    {"Right", Qt::Key_Right, ""},      {"Up", Qt::Key_Up, ""},
    {"Down", Qt::Key_Down, ""},        {"PageUp", Qt::Key_PageUp, ""},
    {"PageDown", Qt::Key_PageDown, ""}, {"Space", Qt::Key_Space, " "},
};

bool TakePrefix(std::string_view& name, std::string_view prefix) {
  // The name must be longer than the prefix, so something is left to name the key. "Ctrl++" leaves
  // "+", while "Ctrl+" alone is not taken apart and fails later as an unknown name.
  if (name.size() > prefix.size() && os2::text::SameIgnoringAsciiCase(name.substr(0, prefix.size()), prefix)) {
    name.remove_prefix(prefix.size());
    return true;
  }
  return false;
}

}  // namespace

bool ParseKeyName(std::string_view name, KeyStroke& key) {
  key = KeyStroke{};
  // Prefixes may come in any order, and a repeated one changes nothing.
  for (;;) {
    if (TakePrefix(name, "Ctrl+")) {
      key.ctrl = true;
    } else if (TakePrefix(name, "Shift+")) {
      key.shift = true;
    } else if (TakePrefix(name, "Alt+")) {
      key.alt = true;
    } else {
      break;
    }
  }
  if (name.empty()) return false;

  if (name.size() == 1) {
    unsigned char c = static_cast<unsigned char>(name[0]);
    // Accepts printable ASCII without the blank, which has to be written as Space.
    if (c <= 0x20 || c >= 0x7F) return false;
    key.qtKey = std::toupper(c);  // Qt's codes of the Latin keys are their upper-case characters
    if (std::isalpha(c)) {
      if (key.ctrl) {
        // Ctrl with a letter gives its control code: x becomes X (0x58), and 0x58 & 0x1F is 0x18.
        // The case of the letter does not matter here and sets no Shift.
        key.text = std::string(1, static_cast<char>(std::toupper(c) & 0x1F));
      } else {
        key.text = std::string(1, static_cast<char>(key.shift ? std::toupper(c) : c));
        // A capital letter implies Shift, so "A" and "Shift+a" give the same stroke.
        if (std::isupper(c)) key.shift = true;
      }
    } else if (!key.ctrl) {
      key.text = std::string(1, static_cast<char>(c));
    }
    return true;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (os2::text::SameIgnoringAsciiCase(name, named.name)) {
      key.qtKey = named.qtKey;
      key.text = key.ctrl ? "" : named.text;
      return true;
    }
  }
  // A lone F was already handled as a letter. Leaving the loop above 12 also keeps a long row of
  // digits from overflowing number.
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int number = 0;
    for (char c : name.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      number = number * 10 + (c - '0');
      if (number > 12) return false;
    }
    // Refuses F0 and leading zeros, such as F01.
    if (number < 1 || name[1] == '0') return false;
    // Relies on Qt's function key codes being consecutive: F12 is Key_F1 + 11.
    key.qtKey = Qt::Key_F1 + (number - 1);
    return true;
  }
  return false;
}

}  // namespace os2::automation

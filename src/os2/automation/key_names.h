// The key names a script may press, and what a real keyboard sends for them.
//
//   Esc Enter Newline Backspace Tab Home End Insert Delete Left Right Up Down
//   PageUp PageDown Space F1 .. F12
//
// A single character names its own key. Any of them may be prefixed with
// "Ctrl+", "Shift+" or "Alt+" (e.g. Ctrl+x, Shift+Tab, Ctrl+Shift+F3). Names
// are matched without regard to case, except a single character.
#pragma once

#include <string>
#include <string_view>

namespace os2::automation {

struct KeyStroke {
  int qtKey = 0;      // Qt::Key
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  std::string text;   // the text a Qt key event carries for it (UTF-8), as X11 gives it
};

// False when the name is not one of the above.
bool ParseKeyName(std::string_view name, KeyStroke& key);

}  // namespace os2::automation

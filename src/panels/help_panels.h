// The help and information panels: the topic panels of the Help menu, the
// context help of the help key, the About box and the notice text.
#pragma once

#include "os2.h"

namespace kelvor {

// The Help menu's eight topics, by panel number.
enum class HelpTopic : USHORT {
  Support = 0,
  ViewingSectors = 1,
  EditingSectors = 2,
  VolumeMap = 3,
  Buffers = 4,
  SurfaceAnalysis = 5,
  Warning = 6,
  SectorSize = 7,
};
inline constexpr USHORT kHelpTopicCount = 8;

// The texts of one panel: its title and its thirteen rows (nullptr: empty).
struct PanelTexts {
  const char* title = "";
  const char* rows[13] = {};
};

// The panel of a topic (its title and text-table rows); false for a number
// that is no topic.
bool TopicPanelTexts(USHORT topic, PanelTexts& texts);
// The context help of the editor's mode; false in a mode that has none.
bool ContextHelpTexts(PanelTexts& texts);

// Runs the panel dialog, owned by the main frame, with the texts. A failure
// to set the whole-panel button's text is reported at the location. Closes
// with 1 on any button or key press (never on a key release).
ULONG ShowPanel(const PanelTexts& texts, USHORT buttonLocation);

// Help > a topic. Modal.
ULONG ShowTopicPanel(USHORT topic);
// Help > "~Help" and the help key: the panel of the current mode, or notice
// 24 where there is none. Returns non-zero when the main window should be
// repainted.
ULONG ShowContextHelp();
// Help > "~About...": 1 for "~Ok", 0 for Escape.
ULONG ShowAbout();
// Help > "~Notice": entries 188 and 189 in a system message box.
ULONG ShowNoticeText();

}  // namespace kelvor

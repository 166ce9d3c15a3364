// The real main window of KELVOR in a test: the program's resources, a
// private profile, disk 0 = the fixture disk, and answers for the boxes and
// dialogs the program opens. Each test starts the program (StartProgram) and
// ends it again.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/dos/dos_seams.h"
#include "os2/internal/layer_options.h"
#include "program_support/program_fixture.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "shell/program_run.h"

namespace harness {

using namespace kelvor;

// The text id of a system message box (WinMessageBox).
inline constexpr ULONG kMessageBoxTextId = 100;

struct ShownBox {
  ULONG templateId;
  std::string upper;  // the title of a system message box
  std::string lower;  // its text
};

// The text of a control; "" when the dialog has none of that id, without
// leaving a window error behind for the program's next report to find.
inline std::string ItemText(HWND dialog, ULONG id) {
  char text[512] = {};
  if (WinWindowFromID(dialog, id) == NULLHANDLE) return text;
  WinQueryDlgItemText(dialog, id, sizeof text, text);
  return text;
}

inline void Press(HWND dialog, USHORT id) {
  WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

// What the boxes showed, and the buttons that answer the next ones of a
// template (a box without an answer is left with Escape).
struct Boxes {
  std::vector<ShownBox> shown;
  std::deque<std::pair<ULONG, USHORT>> answers;

  void Answer(ULONG templateId, USHORT button) { answers.emplace_back(templateId, button); }
  size_t Count(ULONG templateId) const {
    size_t count = 0;
    for (const ShownBox& box : shown) count += box.templateId == templateId;
    return count;
  }
};

inline Boxes& boxes() {
  static Boxes instance;
  return instance;
}

inline void OnDialog(HWND dialog, ULONG templateId) {
  Boxes& all = boxes();
  ShownBox box{templateId, ItemText(dialog, ID_BOX_UPPER_TEXT), ItemText(dialog, ID_BOX_LOWER_TEXT)};
  if (templateId == 0) {
    char title[256] = {};
    WinQueryWindowText(dialog, sizeof title, title);
    box.upper = title;
    box.lower = ItemText(dialog, kMessageBoxTextId);
  }
  all.shown.push_back(box);
  for (auto it = all.answers.begin(); it != all.answers.end(); ++it) {
    if (it->first == templateId) {
      const USHORT button = it->second;
      all.answers.erase(it);
      Press(dialog, button);
      return;
    }
  }
  Press(dialog, DID_CANCEL);
}

inline std::string FixturePath(const char* name) {
  const char* folder = std::getenv("KELVOR_FIXTURES");
  return std::string(folder != nullptr ? folder : ".") + "/" + name;
}

// A test of the started program. The profile is new for every test unless a
// test writes records into it before Start().
class MainWindowTest : public ProgramTest {
 protected:
  MainWindowTest() : ProgramTest("kelvor-shell", OnDialog) {}

  static void SetUpTestSuite() {
    ProgramTest::SetUpTestSuite();
    auto& options = os2::config::CurrentOptions();
    options.media.clear();
    options.media.push_back({os2::config::MediaSource::Kind::Statement, "disk 0=" + FixturePath("disk.img") + ",ro"});
  }

  void SetUp() override {
    boxes() = Boxes{};
    ProgramTest::SetUp();
  }

  // Starts the program as its main would, with the given arguments after the
  // program name.
  void Start(std::vector<std::string> arguments = {}) {
    StartProgramWith(arguments);
    // The drive check opens at every start; its own tests look at it.
    startUpBoxes_.clear();
    driveCheckShown_ = false;
    for (const auto& box : boxes().shown) {
      if (box.templateId == kDriveCheckTemplate) {
        driveCheckShown_ = true;
      } else {
        startUpBoxes_.push_back(box);
      }
    }
    boxes().shown.clear();
  }

  // Runs the queued messages (posted commands, paints).
  static void Drain() {
    QMSG message = {};
    while (WinPeekMsg(editor.anchorBlock, &message, NULLHANDLE, 0, 0, PM_REMOVE)) {
      if (message.msg == WM_QUIT) {
        quitPosted() = true;
        continue;
      }
      WinDispatchMsg(editor.anchorBlock, &message);
    }
  }
  static bool& quitPosted() {
    static bool posted = false;
    return posted;
  }

  static std::string Record(PCSZ key) {
    unsigned char bytes[64];
    ULONG length = sizeof bytes;
    if (!PrfQueryProfileData(HINI_USERPROFILE, "KELVOR", key, bytes, &length)) return "<absent>";
    std::string hex;
    static const char digits[] = "0123456789ABCDEF";
    for (ULONG i = 0; i < length; ++i) {
      if (i) hex += ' ';
      hex += digits[bytes[i] >> 4];
      hex += digits[bytes[i] & 15];
    }
    return hex;
  }
  static void WriteRecord(PCSZ key, std::vector<unsigned char> bytes) {
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "KELVOR", key, bytes.data(), bytes.size()));
  }

  static constexpr ULONG kDriveCheckTemplate = 4890;
  std::vector<ShownBox> startUpBoxes_;  // the boxes shown while the program started, but the drive check
  bool driveCheckShown_ = false;
};

}  // namespace harness

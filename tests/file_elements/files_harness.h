// The real KELVOR main window in a test, for the file commands: files made in
// the test's own folder, disk 0 = a small disk image whose sectors tell
// which they are, a private profile, and answers for the dialogs (the file
// dialog gets a name, question boxes Yes or No, everything else Escape).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "os2.h"
#include "os2/dos/dos_seams.h"
#include "os2/internal/layer_options.h"
#include "program_support/beep_words.h"
#include "program_support/os2_name.h"
#include "program_support/program_fixture.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "shell/program_run.h"

namespace files_test {

using namespace kelvor;

inline constexpr ULONG kFileDialog = DID_FILE_DIALOG;
// The item that holds the file name: OnDialog reads it for the record and AnswerFileDialog fills
// it in.
inline constexpr ULONG kFileNameField = 258;

// One box as it stood when it came up. For the file dialog, upper holds the name in its entry
// field and lower stays empty.
struct ShownBox {
  ULONG templateId;
  std::string upper;
  std::string lower;
};

inline std::string ItemText(HWND dialog, ULONG id) {
  char text[512] = {};
  WinQueryDlgItemText(dialog, id, sizeof text, text);
  return text;
}

// The message is sent, not posted, so the dialog has handled the button, with any box that this
// brings up, before Press returns.
inline void Press(HWND dialog, USHORT id) {
  WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

// shown records the boxes in the order they came up; answers holds the replies still waiting, each
// with the template it is meant for.
struct Dialogs {
  std::vector<ShownBox> shown;
  std::deque<std::pair<ULONG, std::function<void(HWND)>>> answers;
};

inline Dialogs& dialogs() {
  static Dialogs instance;
  return instance;
}

inline void OnDialog(HWND dialog, ULONG templateId) {
  Dialogs& all = dialogs();
  if (templateId == kFileDialog) {
    all.shown.push_back({templateId, ItemText(dialog, kFileNameField), ""});
  } else {
    all.shown.push_back({templateId, ItemText(dialog, ID_BOX_UPPER_TEXT), ItemText(dialog, ID_BOX_LOWER_TEXT)});
  }
  // The first waiting answer for this template is taken and the others keep their places, so order
  // matters only among answers for the same kind of box.
  for (auto it = all.answers.begin(); it != all.answers.end(); ++it) {
    if (it->first == templateId) {
      // The answer leaves the queue before it runs, because pressing a button can bring up another
      // box and enter OnDialog again. That inner call must not find the same answer or change the
      // queue under a live iterator.
      auto answer = std::move(it->second);
      all.answers.erase(it);
      answer(dialog);
      return;
    }
  }
  Press(dialog, DID_CANCEL);
}

using harness::Os2Name;

// The next file dialog is answered with the name and OK.
inline void AnswerFileDialog(const std::string& name) {
  dialogs().answers.emplace_back(kFileDialog, [name](HWND dialog) {
    WinSetDlgItemText(dialog, kFileNameField, name.c_str());
    Press(dialog, DID_OK);
  });
}
inline void AnswerQuestion(bool yes) {
  dialogs().answers.emplace_back(IDD_QUESTION_BOX, [yes](HWND dialog) { Press(dialog, yes ? ID_BOX_YES : ID_BOX_NO); });
}

inline std::vector<unsigned char> Pattern(std::size_t length, unsigned seed) {
  std::vector<unsigned char> bytes(length);
  // i * 7 repeats after 256 bytes, so i / 256 is added to tell the elements apart: with seed 1,
  // byte 0 is 13 and byte 512 is 15.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + seed * 13 + i / 256) & 0xFF);
  return bytes;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  // An existing file is replaced. The temporary stream closes at the end of the statement, so the
  // bytes are in the file on return.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

class FilesTest : public harness::ProgramTest {
 protected:
  FilesTest() : ProgramTest("kelvor-files", OnDialog) {}

  void SetUp() override {
    // The record is one static object for the whole process, so boxes and unused answers of an
    // earlier test are dropped here.
    dialogs() = Dialogs{};
    ProgramTest::SetUp();
    disk_ = folder_ + "/disk.img";
    std::vector<unsigned char> sectors(64 * 512);
    // Each sector starts with three times its number, sector 5 with 15. With 64 sectors this stays
    // below 256, so no two are alike.
    for (std::size_t i = 0; i < sectors.size(); ++i) sectors[i] = static_cast<unsigned char>((i / 512) * 3 + i);
    WriteFile(disk_, sectors);
  }

  // Starts the program (with a file argument when one is given).
  void Start(const std::string& argument = "") {
    // 4 * 2 * 8 = 64 sectors, the size of the image made in SetUp; the two have to change
    // together.
    UseMediaStatements({"disk 0=" + disk_ + ",chs=4/2/8"});
    StartProgramWith(argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument});
    // Boxes shown during the start are forgotten, so the tests count from their own first command.
    dialogs().shown.clear();
  }

  std::string MakeFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string path = folder_ + "/" + name;
    WriteFile(path, bytes);
    return path;
  }

  // Edit > File on the file, through the file dialog.
  void OpenFile(const std::string& path) {
    // The answer has to be queued first, since the dialog comes up while the command runs.
    AnswerFileDialog(Os2Name(path));
    Command(IDM_EDIT_FILE);
  }

  // The element in the active buffer: its blockLength bytes.
  static std::vector<unsigned char> Element() {
    return std::vector<unsigned char>(editor.activeBuffer->bytes, editor.activeBuffer->bytes + editor.blockLength);
  }
  static std::vector<unsigned char> Slice(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t n) {
    if (from > bytes.size()) return {};
    // A slice over the end is cut short: 512 bytes from 512 of a 700-byte file give 188.
    if (from + n > bytes.size()) n = bytes.size() - from;
    return std::vector<unsigned char>(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + n));
  }

  static std::string ScreenRow(USHORT row) {
    char cells[76] = {};
    // Goes in as the room in cells and is then used as the length of the row, since the cells
    // carry no closing zero.
    USHORT length = sizeof cells;
    VioReadCharStr(cells, &length, row, 0, editor.presentationSpace);
    return std::string(cells, length);
  }

  static std::string Title() {
    char title[512] = {};
    WinQueryWindowText(editor.frameWindow, sizeof title, title);
    return title;
  }

  std::string disk_;
};

}  // namespace files_test

namespace files_test {
inline std::string ReadFileText(const std::string& path) {
  const auto bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}
}  // namespace files_test

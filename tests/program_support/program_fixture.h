// The real KELVOR program started in a test: the program's resources, a
// folder of the test's own with a private profile whose dialogs go to the
// test's handler, and the program started from the editor's full reset and
// ended again with the test. Each harness of the started program derives from
// it and adds its media, its dialog answers and its own looks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/editor_state.h"
#include "os2.h"
#include "os2/internal/layer_options.h"
#include "os2/dos/dos_seams.h"
#include "program_support/beep_words.h"
#include "program_support/private_profile.h"
#include "program_support/test_folder.h"
#include "resources/program_resources.h"
#include "shell/program_run.h"

namespace harness {

class ProgramTest : public ::testing::Test {
 protected:
  using DialogHandler = std::function<void(HWND dialog, ULONG templateId)>;

  // The test's folder is made under a name starting with `folderPrefix`.
  ProgramTest(std::string folderPrefix, DialogHandler onDialog)
      : folderPrefix_(std::move(folderPrefix)), onDialog_(std::move(onDialog)) {}

  static void SetUpTestSuite() { KvrBindResources(&kelvor::programResources); }

  void SetUp() override {
    folder_ = MakeTestFolder(folderPrefix_);
    UsePrivateProfile(folder_, onDialog_);
  }

  void TearDown() override {
    EndStartedProgram();
    if (mediaChanged_) os2::config::CurrentOptions().media.clear();
    DropPrivateProfile(folder_);
  }

  // The media map of the next start: these statements only. They are
  // cleared when the test ends.
  void UseMediaStatements(const std::vector<std::string>& statements) {
    auto& options = os2::config::CurrentOptions();
    options.media.clear();
    for (const std::string& statement : statements) {
      options.media.push_back({os2::config::MediaSource::Kind::Statement, statement});
    }
    mediaChanged_ = true;
  }

  // Starts the program as its main would, from the editor's full reset, with
  // the given arguments after the program's name; the beeps of the start are
  // taken.
  void StartProgramWith(const std::vector<std::string>& arguments = {}, const std::string& programName = "kelvor") {
    kelvor::ResetEditorState();
    arguments_ = {programName};
    for (const std::string& argument : arguments) arguments_.push_back(argument);
    argv_.clear();
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    ASSERT_EQ(kelvor::StartProgram(static_cast<int>(arguments_.size()), argv_.data()), kelvor::StartResult::Running);
    started_ = true;
    os2::dos::TakeRecordedBeeps();
  }

  // Ends the program when it runs.
  void EndStartedProgram() {
    if (started_) kelvor::EndProgram();
    started_ = false;
  }

  static void Command(USHORT id) {
    WinSendMsg(kelvor::editor.clientWindow, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  }

  // The beeps since the last call, as "frequency/duration" words.
  static std::string Beeps() { return TakeBeepWords(); }

  std::string folder_;
  bool started_ = false;

 private:
  std::string folderPrefix_;
  DialogHandler onDialog_;
  bool mediaChanged_ = false;
  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
};

}  // namespace harness

// The "Available Fonts" list opens with the font in use selected: the one of
// a fresh start, and after a restart the one chosen before (the real program
// with --script; the dialog block names the selected line).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using namespace harness;

constexpr unsigned kFontList = 4403;

struct ListShown {
  std::vector<std::string> lines;
  int selected = -1;
};

// A list line of a dialog block: 4403 list "a"; "b"; selected 1
ListShown ReadList(const std::string& control) {
  ListShown list;
  std::size_t at = control.find('"');
  while (at != std::string::npos) {
    const std::size_t end = control.find("\";", at + 1);
    if (end == std::string::npos) break;
    list.lines.push_back(control.substr(at + 1, end - at - 1));
    at = control.find('"', end + 2);
  }
  const std::size_t selected = control.rfind(" selected ");
  if (selected != std::string::npos) list.selected = std::stoi(control.substr(selected + 10));
  return list;
}

int IndexOf(const ListShown& list, const std::string& line) {
  for (std::size_t n = 0; n < list.lines.size(); ++n) {
    if (list.lines[n] == line) return static_cast<int>(n);
  }
  return -1;
}

TEST(FontPreselection, TheListOpensOnTheFontInUse) {
  const std::string folder = MakeTestFolder("kelvor-font-preselection");
  int exitCode = -1;
  // A fresh start draws 8 x 8 cells; the last line of the list is chosen.
  std::string output = RunKelvorScript(folder,
                                       "wait 50\n"
                                       "answer 4399 show press Cancel\n"
                                       "cmd 4400\n"  // Options > Select Font
                                       "dump\n"
                                       "quit\n",
                                       "", exitCode);
  EXPECT_EQ(exitCode, 0);
  const ListShown fresh = ReadList(ControlLine(DialogBlock(output, 0), kFontList));
  ASSERT_GT(fresh.lines.size(), 1u) << output;
  EXPECT_EQ(fresh.selected, IndexOf(fresh, "System VIO - 8 X 8")) << output;
  ASSERT_NE(fresh.selected, -1);

  const int last = static_cast<int>(fresh.lines.size()) - 1;
  output = RunKelvorScript(folder,
                           "wait 50\n"
                           "answer 4399 select " + std::to_string(last) + " press Select\n"
                           "cmd 4400\n"
                           "quit\n",
                           "", exitCode);
  EXPECT_EQ(exitCode, 0);

  // After a restart the chosen font is in use, and its line is selected.
  output = RunKelvorScript(folder,
                           "wait 50\n"
                           "answer 4399 show press Cancel\n"
                           "cmd 4400\n"
                           "quit\n",
                           "", exitCode);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(exitCode, 0);
  const ListShown restarted = ReadList(ControlLine(DialogBlock(output, 0), kFontList));
  EXPECT_EQ(restarted.lines, fresh.lines);
  EXPECT_EQ(restarted.selected, last) << output;
}

}  // namespace

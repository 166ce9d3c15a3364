// The name-field rules of the 16-bit file dialogs, on strings alone.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "filedlg16/file_name_rules.h"

namespace {

using namespace kelvor;

// Current directories are held without drive or leading backslash. D: has an empty one and an
// unlisted drive such as E: also gives an empty string, so both compose from the root.
std::string Directory(char drive) {
  static const std::map<char, std::string> current = {{'C', "TMP\\WORK"}, {'D', ""}};
  const auto found = current.find(drive);
  return found == current.end() ? "" : found->second;
}

// The path is compared only where valid is true; the refused cases carry an empty string to fill
// the field.
struct ComposeCase {
  const char* field;
  bool valid;
  const char* path;
};

// C: is the current drive throughout. "NAME.BUF" goes below its current directory, "\ROOT.BUF"
// drops that directory but keeps the drive, and "d:FILE" takes the directory of D: and an
// upper-case letter. ".." is appended as it stands, not resolved.
TEST(FieldPaths, DriveAndRelativePathsAsTheRulesSay) {
  const ComposeCase cases[] = {
      {"NAME.BUF", true, "C:\\TMP\\WORK\\NAME.BUF"},
      {"..", true, "C:\\TMP\\WORK\\.."},
      {"\\ROOT.BUF", true, "C:\\ROOT.BUF"},
      {"d:FILE", true, "D:\\FILE"},
      {"D:\\A\\B", true, "D:\\A\\B"},
      {"c:", true, "C:\\TMP\\WORK"},
      {"E:", true, "E:\\"},
      {"SUB\\X", true, "C:\\TMP\\WORK\\SUB\\X"},
      {"AB:C", false, ""},
      {":X", false, ""},
      {"C:X:Y", false, ""},
      {"1:X", false, ""},
  };
  for (const ComposeCase& c : cases) {
    // A new string for each case, so a path left by the previous one can't satisfy the comparison.
    std::string path;
    EXPECT_EQ(ComposeFieldPath(c.field, 'C', Directory, path), c.valid) << c.field;
    if (c.valid) {
      EXPECT_EQ(path, c.path) << c.field;
    }
  }
}

TEST(FieldPaths, SplitAndJoinKeepTheRootBackslash) {
  std::string directory;
  std::string name;
  SplitDirectoryAndName("C:\\TMP\\A.BIN", directory, name);
  EXPECT_EQ(directory, "C:\\TMP");
  EXPECT_EQ(name, "A.BIN");
  SplitDirectoryAndName("C:\\A.BIN", directory, name);
  // A file in the root leaves the bare drive as its directory. The join has to put the backslash
  // back, yet not double it when the directory already ends in one.
  EXPECT_EQ(directory, "C:");
  EXPECT_EQ(JoinDirectoryAndName(directory, name), "C:\\A.BIN");
  EXPECT_EQ(JoinDirectoryAndName("C:\\", "A.BIN"), "C:\\A.BIN");
  EXPECT_EQ(JoinDirectoryAndName("C:\\TMP", "A.BIN"), "C:\\TMP\\A.BIN");
}

TEST(FieldPaths, WildcardsAreStarAndQuestionMark) {
  EXPECT_TRUE(HasWildcards("*.TXT"));
  EXPECT_TRUE(HasWildcards("A?.B"));
  EXPECT_FALSE(HasWildcards("PLAIN.TXT"));
}

// Widths as a proportional face measures them: "W" and "M" are three units
// wide, "i", "." and "\\" one, every other character two.
long Proportional(const std::string& text) {
  long width = 0;
  // "C:\MMMM\...\LAST" measures 4+1+12+1+3+1+8 = 30, just the room given, while the full path with
  // WWWW would take 39. With "iiii" twice the full path is only 23 and stays whole.
  for (char c : text) width += (c == 'W' || c == 'M') ? 3 : (c == 'i' || c == '.' || c == '\\') ? 1 : 2;
  return width;
}
// One unit for each character, with the same signature as Proportional so that a case can choose
// either function.
long Fixed(const std::string& text) { return static_cast<long>(text.size()); }

// In 20 fixed units "C:\VERY\LONG" takes 12, the dots 3 and "\LAST" 5, which fills the room. At 10
// only the drive, the dots and "\LAST" fit.
TEST(DirectoryLine, ShortPathsStayAndLongOnesKeepDriveDotsAndLastDirectory) {
  struct Case {
    const char* path;
    long room;
    bool proportional;
    const char* shown;
  };
  const Case cases[] = {
      {"C:\\TMP", 20, false, "C:\\TMP"},
      {"C:\\TMP", 7, false, "C:\\TMP"},  // exactly as wide as the room
      {"C:\\VERY\\LONG\\PATH\\OF\\FOLDERS\\LAST", 20, false, "C:\\VERY\\LONG...\\LAST"},
      {"C:\\VERY\\LONG\\PATH\\OF\\FOLDERS\\LAST", 10, false, "C:...\\LAST"},
      // The last directory alone is too wide: it loses leading characters,
      // leaving room for "...W".
      {"C:\\A\\AVERYLONGDIRECTORYNAME", 12, false, "C:...RYNAME"},
      {"C:\\AVERYLONGDIRECTORYNAME", 12, false, "C:...RYNAME"},
      // Measured, not counted: wide letters take more room.
      {"C:\\MMMM\\WWWW\\LAST", 30, true, "C:\\MMMM\\...\\LAST"},
      {"C:\\iiii\\iiii\\LAST", 30, true, "C:\\iiii\\iiii\\LAST"},
      {"C:\\DIR\\WWWWWWWWWW", 20, true, "C:...WWW"},
  };
  for (const Case& c : cases) {
    const auto width = c.proportional ? Proportional : Fixed;
    const std::string shown = ShortenDirectoryLine(c.path, c.room, width);
    EXPECT_EQ(shown, c.shown) << c.path << " in " << c.room;
    // Checked apart from the expected text, so a wrong width in the table shows up too.
    EXPECT_LE(width(shown), c.room) << c.path;
  }
}

// Open takes an entry with the directory bit 0x10 whatever other bits these cases add; Save As
// wants 0x10 alone, so even the archive bit (0x30) keeps a directory out. "." is refused by both
// and ".." is listed by both.
TEST(DirectoryLists, SaveAsTakesOnlyPlainDirectoriesOpenEveryDirectory) {
  struct Case {
    const char* name;
    unsigned long attributes;
    bool open;
    bool saveAs;
  };
  const Case cases[] = {
      {"SUB", 0x10, true, true},       {"ARCHIVED", 0x30, true, false}, {"LOCKED", 0x11, true, false},
      {"HIDDEN", 0x12, true, false},   {"SYSTEM", 0x14, true, false},   {"..", 0x10, true, true},
      {".", 0x10, false, false},       {"FILE.TXT", 0x20, false, false}, {"PLAIN", 0x00, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListedAsDirectory(true, c.name, c.attributes), c.open) << c.name;
    EXPECT_EQ(ListedAsDirectory(false, c.name, c.attributes), c.saveAs) << c.name;
  }
}

}  // namespace

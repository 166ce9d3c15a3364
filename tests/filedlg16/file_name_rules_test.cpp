// The name-field rules of the 16-bit file dialogs, on strings alone.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "filedlg16/file_name_rules.h"

namespace {

using namespace kelvor;

std::string Directory(char drive) {
  static const std::map<char, std::string> current = {{'C', "TMP\\WORK"}, {'D', ""}};
  const auto found = current.find(drive);
  return found == current.end() ? "" : found->second;
}

struct ComposeCase {
  const char* field;
  bool valid;
  const char* path;
};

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

TEST(DirectoryLine, ShortPathsStayAndLongOnesKeepDriveDotsAndLastDirectory) {
  EXPECT_EQ(ShortenDirectoryLine("C:\\TMP", 20), "C:\\TMP");
  const std::string longPath = "C:\\VERY\\LONG\\PATH\\OF\\FOLDERS\\LAST";
  const std::string shortened = ShortenDirectoryLine(longPath, 20);
  EXPECT_EQ(shortened.size(), 20u);
  EXPECT_EQ(shortened.substr(0, 2), "C:");
  EXPECT_NE(shortened.find("..."), std::string::npos);
  EXPECT_EQ(shortened.substr(shortened.size() - 5), "\\LAST");
  // A last directory too long for the room loses its leading characters.
  const std::string tail = ShortenDirectoryLine("C:\\A\\AVERYLONGDIRECTORYNAME", 12);
  EXPECT_EQ(tail.size(), 12u);
  EXPECT_EQ(tail.substr(0, 5), "C:...");
  EXPECT_EQ(tail.substr(tail.size() - 4), "NAME");
}

}  // namespace

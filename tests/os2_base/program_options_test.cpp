// The process entry of both programs, run as a user starts them: --help and
// --version, unknown options, no display, and the start-up notice of media
// problems in the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_support/script_run.h"
#include "program_support/test_folder.h"

namespace {

using harness::Capture;
using harness::Environment;
using harness::Quoted;

// The exit code starts at -1, so a run that never set it cannot be mistaken for success or for an
// expected error code.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets its own folder for the captured stderr, scripts, profile and images, removed
// again afterwards.
class ProgramOptions : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = harness::MakeTestFolder("kelvor-options"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs `environment program arguments`, with stdin from /dev/null.
  ProgramRun Start(const std::string& program, const std::string& arguments, const std::string& environment = "") {
    ProgramRun run;
    const std::string errPath = folder_ + "/stderr.txt";
    // The environment is a command prefix such as "env -u DISPLAY", and an empty one leaves just a
    // blank that the shell ignores. Arguments are pasted in unquoted so that one string can hold
    // several words; callers must quote paths themselves. Stderr goes to a file to keep it apart
    // from the output in run.out.
    run.out = Capture(environment + " " + Quoted(Environment("KELVOR_BINARY_DIR") + "/" + program) + " " +
                          arguments + " </dev/null 2>" + Quoted(errPath),
                      run.exitCode);
    run.err = ReadText(errPath);
    return run;
  }

  std::string folder_;
};

// The option words of README's option list ("--disk", "--drive", ...).
std::vector<std::string> ReadmeOptionLines() {
  std::ifstream in(Environment("KELVOR_SOURCE_DIR") + "/README.md");
  std::vector<std::string> lines;
  bool inList = false;
  for (std::string line; std::getline(in, line);) {
    // Each "## " heading sets the flag anew, so the list ends at the next heading of that level.
    if (line.rfind("## ", 0) == 0) inList = line == "## Media options";
    if (inList && line.rfind("    -", 0) == 0) {
      // The option reaches up to the first double blank after the indentation: "    --disk N=PATH
      // text" yields "--disk N=PATH". Without a double blank the whole rest of the line is taken.
      std::string option = line.substr(4, line.find("  ", 4) - 4);
      lines.push_back(option);
    }
  }
  return lines;
}

const char* const kPrograms[] = {"kelvor", "kelvor16"};

TEST_F(ProgramOptions, HelpListsTheOptionsOfTheReadmeOneALine) {
  const std::vector<std::string> options = ReadmeOptionLines();
  // Without this check, a README that is missing or has a renamed heading would give an empty
  // list, and the loop over it would pass without testing anything.
  ASSERT_GE(options.size(), 8u);
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    ProgramRun run = Start(program, "--help", "env -u DISPLAY -u WAYLAND_DISPLAY");  // no display needed
    EXPECT_EQ(run.exitCode, 0);
    // rfind with position 0 looks only at the start of the text, so this tests for a prefix.
    EXPECT_EQ(run.out.rfind(std::string("Usage: ") + program + " ", 0), 0u) << run.out;
    for (const std::string& option : options) {
      // The newline and two blanks in front demand a line of its own for the option, and the blank
      // behind keeps a longer option word from matching.
      EXPECT_NE(run.out.find("\n  " + option + " "), std::string::npos) << option << "\n" << run.out;
    }
    for (const char* option : {"--scale N", "--help", "--version"}) {
      EXPECT_NE(run.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
  }
}

TEST_F(ProgramOptions, VersionNamesTheProgram) {
  for (const char* program : kPrograms) {
    ProgramRun run = Start(program, "--version", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(run.exitCode, 0) << program;
    EXPECT_EQ(run.out.rfind(std::string(program) + " ", 0), 0u) << run.out;
    // The first newline must also be the last character, which means exactly one line of output.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  }
}

TEST_F(ProgramOptions, AnUnknownOptionIsNamedAndEndsWithTwo) {
  // Besides unknown words, the list has a near miss of a real option and a known option with a
  // value of zero or one that is no number.
  const char* const words[] = {"--bogus", "-x", "--disks=0=a.img", "--scale 0", "--scale two"};
  for (const char* program : kPrograms) {
    for (const char* word : words) {
      SCOPED_TRACE(std::string(program) + " " + word);
      ProgramRun run = Start(program, word);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.out, "");
      // Only the option word has to appear in the message: "--scale 0" is cut to "--scale", while
      // a word without a blank stays whole.
      const std::string first = std::string(word).substr(0, std::string(word).find(' '));
      EXPECT_NE(run.err.find(first), std::string::npos) << run.err;
    }
  }
}

TEST_F(ProgramOptions, WithoutADisplayThePlainReasonAndExitOne) {
  // The first setting leaves no display variable at all; the second names a platform and a
  // display, so the failure comes only when connecting.
  const char* const environments[] = {
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
      "env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:32000",  // a display nobody serves
  };
  for (const char* program : kPrograms) {
    for (const char* environment : environments) {
      SCOPED_TRACE(std::string(program) + " under " + environment);
      ProgramRun run = Start(program, "--profile " + Quoted(folder_ + "/os2.ini"), environment);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.err.find(std::string(program) + ": no display"), std::string::npos) << run.err;
      // The program has to end by itself with its own message: neither an abort nor Qt's platform
      // plugin messages may reach the user.
      EXPECT_EQ(run.err.find("Aborted"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("qt.qpa"), std::string::npos) << run.err;
    }
  }
}

// The boxes a script run met, from its last dump.
std::string Boxes(const std::string& output) {
  std::vector<std::string> block = harness::DumpBlock(output, 0);
  return harness::Field(block, "boxes");
}

TEST_F(ProgramOptions, MediaProblemsAreToldInTheWindowOnceAtStartUp) {
  const std::string script = "wait 300\ndump\nquit\n";
  const std::string copy = folder_ + "/copy.img";
  // A sparse file of 1 MiB serves as a medium that opens without complaint, for the cases where
  // another option is at fault or none is.
  ASSERT_EQ(std::system(("truncate -s 1M " + Quoted(copy)).c_str()), 0);
  struct Case {
    std::string options;
    std::vector<std::string> said;  // in the media box; empty: no media box
  };
  // Where a text holds \\\", it looks for a backslash followed by a quote, because the dump shows
  // quotes inside a box's text escaped. The last two cases expect no box: one has a good disk, the
  // other an empty disk entry but a file to edit.
  const Case cases[] = {
      {"--disk " + Quoted("0=" + folder_ + "/missing.img"),
       {"--disk 0=" + folder_ + "/missing.img: ", "No such file or directory", "There is no disk or drive to open",
        "--demo", "--disk N=PATH"}},
      {"--disk " + Quoted("0=" + copy + ",chs=1/2"), {"--disk 0=" + copy + ",chs=1/2: ", "\\\"chs=1/2\\\"", "--demo"}},
      {"--disk " + Quoted("0=" + copy) + " --disk " + Quoted("1=" + copy + ",foo=bar"),
       {"--disk 1=" + copy + ",foo=bar: unknown media option \\\"foo=bar\\\""}},
      {"--disk 0=", {"There is no disk or drive to open: none was named", "--demo", "--disk N=PATH"}},
      {"--disk " + Quoted("0=" + copy), {}},
      {"--disk 0= " + Quoted(copy), {}},  // a file to edit is something to open
  };
  for (const char* program : kPrograms) {
    for (const Case& item : cases) {
      SCOPED_TRACE(std::string(program) + " " + item.options);
      std::ofstream(folder_ + "/test.script") << script;
      ProgramRun run = Start(program, "--script " + Quoted(folder_ + "/test.script") + " --profile " +
                                   Quoted(folder_ + "/os2.ini") + " " + item.options);
      // Media problems are only a notice: the script still runs to its quit and the program ends
      // with 0.
      EXPECT_EQ(run.exitCode, 0) << run.err;
      const std::string boxes = Boxes(run.out);
      const std::size_t media = boxes.find("0 \"KELVOR - Media\" ");
      if (item.said.empty()) {
        EXPECT_EQ(media, std::string::npos) << boxes;
        continue;
      }
      ASSERT_NE(media, std::string::npos) << run.out;
      // The text found at media is 19 characters long, with the title starting at its third, so a
      // search from media + 20 can only find a second box.
      EXPECT_EQ(boxes.find("\"KELVOR - Media\"", media + 20), std::string::npos) << "shown twice: " << boxes;
      // Cuts off whatever comes before the media box, so that text of an earlier box cannot
      // satisfy the checks.
      const std::string box = boxes.substr(media);
      for (const std::string& part : item.said) EXPECT_NE(box.find(part), std::string::npos) << part << "\n" << box;
    }
  }
}

}  // namespace

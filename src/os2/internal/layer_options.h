// The layer's own command-line options, taken off the program's arguments by
// the process entry before the program's main sees them. Tests fill the same
// record directly.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace os2::config {

// One media statement as written ("disk 0=PATH,chs=...", "drive A=PATH"), or
// the name of a media file whose lines are such statements.
struct MediaSource {
  enum class Kind { Statement, File };
  Kind kind;
  std::string text;
};

struct LayerOptions {
  std::vector<MediaSource> media;        // in command-line order; KELVOR_MEDIA comes before all
  bool demo = false;                     // --demo
  std::string profilePath;               // --profile FILE (empty: the XDG default)
  std::string scriptPath;                // --script FILE (empty: interactive)
  std::vector<std::pair<char, std::string>> pathDrives;  // --path-drive L=DIR
  std::vector<std::string> platformArguments;            // passed on to Qt (-platform ...)
  bool help = false;                     // --help
  bool version = false;                  // --version
  int scale = 0;  // --scale N: window pels per pel, 1-8 (0: KELVOR_SCALE, else from the screen)
  bool noJournal = false;                // --no-journal
  bool listJournal = false;              // --journal
  unsigned long long undoRecord = 0;     // --undo N (0: none)
  bool yes = false;                      // --yes
};

inline constexpr int kLargestScale = 8;

// A whole scale factor from 1 to kLargestScale as written ("2"); 0 for any
// other text.
int ParseScale(const std::string& text);

// The options of this process. Read by every area of the layer at first use.
LayerOptions& CurrentOptions();

// Takes the layer's options off argv (in place; argc is updated) into
// CurrentOptions(). Returns false with a message for a malformed option, and
// for an option the layer does not know (a word that starts with '-', other
// than "-" itself and the words after "--").
bool ParseLayerOptions(int& argc, char** argv, std::string& error);

// What --help and --version print for the program (its name as started).
std::string HelpText(const std::string& program);
std::string VersionText(const std::string& program);

// Whether a window can be opened: a display for the chosen Qt platform. When
// not, `why` says so in plain words.
bool DisplayAvailable(std::string& why);

// Makes a display that Qt then fails to open end the process with a plain
// message and exit code 1, instead of Qt's abort.
void ExitPlainlyWithoutDisplay(const std::string& program);

}  // namespace os2::config

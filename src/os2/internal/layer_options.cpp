/*
 * Splits the command line between this layer and the program it hosts. ParseLayerOptions walks
 * argv once, storing the layer's own options in the single object CurrentOptions returns and
 * closing up the remaining arguments in place. An option with a value is first recognised by
 * MatchValueOption, then checked and stored by ApplyValueOption. Failure comes back as false with
 * a message in error; by then earlier options are already stored and argv may be partly
 * rearranged, with argc unchanged.
 */
#include "os2/internal/layer_options.h"

#include <cstring>
#include <string>

namespace os2::config {

// Built on the first call and shared by every caller, so parsing a second time adds to the earlier
// settings instead of starting afresh.
LayerOptions& CurrentOptions() {
  static LayerOptions options;
  return options;
}

namespace {

// The options that take a value, as "--name=value" or "--name value".
constexpr const char* kValueOptions[] = {"--disk",   "--drive",      "--media",   "--profile",
                                         "--script", "--path-drive", "-platform", "--scale",
                                         "--undo"};

// The value option that argument names, with the text after its "=" (or
// nullptr when the value is the next argument); nullptr when none matches.
const char* MatchValueOption(const char* argument, const char** inlineValue) {
  for (const char* name : kValueOptions) {
    std::size_t nameLength = std::strlen(name);
    if (std::strncmp(argument, name, nameLength) != 0) continue;
    // A matching prefix is not enough: "--drives" passes the comparison with "--drive", but the
    // "s" after it fails both tests and the search goes on.
    if (argument[nameLength] == '=') {
      *inlineValue = argument + nameLength + 1;
      return name;
    }
    if (argument[nameLength] == '\0') {
      *inlineValue = nullptr;
      return name;
    }
  }
  return nullptr;
}

bool ApplyValueOption(const std::string& name, const std::string& value, LayerOptions& options,
                      std::string& error) {
  if (name == "--disk") {
    // All three media options append to one list, which keeps their relative order on the command
    // line.
    options.media.push_back({MediaSource::Kind::Statement, "disk " + value});
  } else if (name == "--drive") {
    options.media.push_back({MediaSource::Kind::Statement, "drive " + value});
  } else if (name == "--media") {
    options.media.push_back({MediaSource::Kind::File, value});
  } else if (name == "--profile") {
    options.profilePath = value;
  } else if (name == "--script") {
    options.scriptPath = value;
  } else if (name == "--path-drive") {
    if (value.size() < 2 || value[1] != '=') {
      error = "--path-drive expects L=DIR";
      return false;
    }
    options.pathDrives.emplace_back(value[0], value.substr(2));
  } else if (name == "--scale") {
    options.scale = ParseScale(value);
    if (options.scale == 0) {
      error = "--scale expects a whole number from 1 to " + std::to_string(kLargestScale) + ", not \"" + value + "\"";
      return false;
    }
  } else if (name == "--undo") {
    // Nineteen digits always fit in 64 bits, so std::stoull cannot throw here; zero doubles as the
    // mark of a bad value.
    bool digits = !value.empty() && value.size() <= 19;
    for (char c : value) digits = digits && c >= '0' && c <= '9';
    options.undoRecord = digits ? std::stoull(value) : 0;
    if (options.undoRecord == 0) {
      error = "--undo expects a record number from --journal, not \"" + value + "\"";
      return false;
    }
  } else {  // -platform
    // Stored as two entries, so "-platform=x" and "-platform x" end up the same.
    options.platformArguments.push_back(name);
    options.platformArguments.push_back(value);
  }
  return true;
}

}  // namespace

// Returns 0 for anything unusable. Leading zeros count towards the two-character limit: "07" gives
// 7, "007" gives 0.
int ParseScale(const std::string& text) {
  if (text.empty() || text.size() > 2) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= kLargestScale ? value : 0;
}

bool ParseLayerOptions(int& argc, char** argv, std::string& error) {
  LayerOptions& options = CurrentOptions();
  int kept = 1;
  for (int index = 1; index < argc; ++index) {
    const char* argument = argv[index];
    if (std::strcmp(argument, "--") == 0) {
      // Everything after "--" is kept unexamined, and the "--" itself is dropped.
      for (++index; index < argc; ++index) argv[kept++] = argv[index];
      break;
    }
    if (std::strcmp(argument, "--demo") == 0) {
      options.demo = true;
      continue;
    }
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      options.help = true;
      continue;
    }
    if (std::strcmp(argument, "--version") == 0) {
      options.version = true;
      continue;
    }
    if (std::strcmp(argument, "--no-journal") == 0 || std::strcmp(argument, "--journal") == 0 ||
        std::strcmp(argument, "--yes") == 0) {
      // The character after the dashes tells the three flags apart.
      bool& flag = argument[2] == 'n' ? options.noJournal : argument[2] == 'j' ? options.listJournal : options.yes;
      flag = true;
      continue;
    }
    const char* value = nullptr;
    const char* name = MatchValueOption(argument, &value);
    if (name == nullptr) {
      // A lone "-" is kept as an ordinary argument.
      if (argument[0] == '-' && argument[1] != '\0') {
        error = "unknown option " + std::string(argument) + " (--help lists the options)";
        return false;
      }
      argv[kept++] = argv[index];
      continue;
    }
    if (value == nullptr) {
      if (index + 1 >= argc) {
        error = std::string(argument) + " expects a value";
        return false;
      }
      // The next argument is taken whatever it looks like, even with a leading dash.
      value = argv[++index];
    }
    if (!ApplyValueOption(name, value, options, error)) return false;
  }
  argc = kept;
  argv[argc] = nullptr;
  return true;
}

}  // namespace os2::config

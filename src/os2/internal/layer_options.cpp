#include "os2/internal/layer_options.h"

#include <cstring>

namespace os2::config {

LayerOptions& CurrentOptions() {
  static LayerOptions options;
  return options;
}

namespace {

// Matches "--name=value" or "--name value"; advances index past what it used.
bool TakeValue(int argc, char** argv, int& index, const char* name, std::string& value,
               bool& malformed) {
  const char* argument = argv[index];
  std::size_t nameLength = std::strlen(name);
  if (std::strncmp(argument, name, nameLength) != 0) return false;
  if (argument[nameLength] == '=') {
    value = argument + nameLength + 1;
    return true;
  }
  if (argument[nameLength] != '\0') return false;
  if (index + 1 >= argc) {
    malformed = true;
    return true;
  }
  value = argv[++index];
  return true;
}

}  // namespace

bool ParseLayerOptions(int& argc, char** argv, std::string& error) {
  LayerOptions& options = CurrentOptions();
  int kept = 1;
  for (int index = 1; index < argc; ++index) {
    std::string value;
    bool malformed = false;
    const char* argument = argv[index];
    if (std::strcmp(argument, "--") == 0) {
      for (++index; index < argc; ++index) argv[kept++] = argv[index];
      break;
    }
    if (std::strcmp(argument, "--demo") == 0) {
      options.demo = true;
    } else if (TakeValue(argc, argv, index, "--disk", value, malformed) && !malformed) {
      options.media.push_back({MediaSource::Kind::Statement, "disk " + value});
    } else if (!malformed && TakeValue(argc, argv, index, "--drive", value, malformed) && !malformed) {
      options.media.push_back({MediaSource::Kind::Statement, "drive " + value});
    } else if (!malformed && TakeValue(argc, argv, index, "--media", value, malformed) && !malformed) {
      options.media.push_back({MediaSource::Kind::File, value});
    } else if (!malformed && TakeValue(argc, argv, index, "--profile", value, malformed) && !malformed) {
      options.profilePath = value;
    } else if (!malformed && TakeValue(argc, argv, index, "--script", value, malformed) && !malformed) {
      options.scriptPath = value;
    } else if (!malformed && TakeValue(argc, argv, index, "--path-drive", value, malformed) && !malformed) {
      if (value.size() < 2 || value[1] != '=') {
        error = "--path-drive expects L=DIR";
        return false;
      }
      options.pathDrives.emplace_back(value[0], value.substr(2));
    } else if (!malformed && TakeValue(argc, argv, index, "-platform", value, malformed) && !malformed) {
      options.platformArguments.push_back("-platform");
      options.platformArguments.push_back(value);
    } else if (malformed) {
      error = std::string(argument) + " expects a value";
      return false;
    } else {
      argv[kept++] = argv[index];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return true;
}

}  // namespace os2::config

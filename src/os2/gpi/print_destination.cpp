/*
 * Turns a queue name into a CUPS destination. An empty name means the default printer and a
 * printer URI is used directly; any other name is first asked of CUPS and then looked up in the
 * lpoptions files, where the first usable URI wins. Failure shows only as a null destination in
 * the result, which the caller has to test.
 */
#include "os2/gpi/print_destination.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "os2/internal/ascii_names.h"

namespace os2::gpi {
namespace {

using os2::text::SameIgnoringAsciiCase;

// The order is the precedence: the user's file is searched before the system-wide one. An empty
// environment variable counts as unset.
std::vector<std::string> LpoptionsFiles() {
  std::vector<std::string> files;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    files.push_back(std::string(home) + "/.cups/lpoptions");
  }
  const char* serverRoot = std::getenv("CUPS_SERVERROOT");
  files.push_back(std::string(serverRoot != nullptr && *serverRoot != '\0' ? serverRoot : "/etc/cups") +
                  "/lpoptions");
  return files;
}

// One "Dest" or "Default" line: its keyword, name[/instance] and options.
struct LpoptionsLine {
  std::string keyword;
  std::string destination;
  std::vector<std::pair<std::string, std::string>> options;
};

// For example, Dest lab/draft media="A4 plain" collate gives the destination "lab/draft" and the
// options media = "A4 plain" and collate = "". Lines with another keyword or no destination give
// nullopt.
std::optional<LpoptionsLine> ParseLine(const std::string& line) {
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
      ++at;
    }
  };
  auto word = [&] {
    std::string result;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') {
      result += line[at++];
    }
    return result;
  };
  LpoptionsLine parsed;
  skipBlanks();
  parsed.keyword = word();
  if (!SameIgnoringAsciiCase(parsed.keyword, "Dest") && !SameIgnoringAsciiCase(parsed.keyword, "Default")) {
    return std::nullopt;
  }
  skipBlanks();
  parsed.destination = word();
  if (parsed.destination.empty()) {
    return std::nullopt;
  }
  // Blanks are skipped before each test of the end, so trailing ones do not add an empty option.
  for (skipBlanks(); at < line.size(); skipBlanks()) {
    std::string name;
    while (at < line.size() && line[at] != '=' && line[at] != ' ' && line[at] != '\t') {
      name += line[at++];
    }
    std::string value;
    if (at < line.size() && line[at] == '=') {
      ++at;
      char quote = 0;
      // Quotes are dropped and protect blanks; a backslash takes the next character literally,
      // inside quotes or out. An unclosed quote runs to the end of the line.
      while (at < line.size()) {
        const char c = line[at];
        if (quote != 0) {
          if (c == quote) {
            quote = 0;
          } else if (c == '\\' && at + 1 < line.size()) {
            value += line[++at];
          } else {
            value += c;
          }
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == ' ' || c == '\t') {
          break;
        } else if (c == '\\' && at + 1 < line.size()) {
          value += line[++at];
        } else {
          value += c;
        }
        ++at;
      }
    }
    parsed.options.emplace_back(std::move(name), std::move(value));
  }
  return parsed;
}

std::vector<LpoptionsLine> ReadLpoptions(const std::string& path) {
  std::vector<LpoptionsLine> lines;
  std::ifstream file(path);
  std::string line;
  // A file that cannot be opened simply yields no lines.
  while (std::getline(file, line)) {
    if (std::optional<LpoptionsLine> parsed = ParseLine(line)) {
      lines.push_back(std::move(*parsed));
    }
  }
  return lines;
}

// Also filters lpoptions values, so a device-uri with another scheme, such as usb, is passed over.
bool IsPrinterUri(std::string_view value) {
  return value.starts_with("ipp://") || value.starts_with("ipps://") ||
         value.starts_with("http://") || value.starts_with("https://");
}

// The URI an lpoptions line gives for the destination, if any.
std::string UriFromLpoptions(const std::string& destination) {
  for (const std::string& path : LpoptionsFiles()) {
    for (const LpoptionsLine& line : ReadLpoptions(path)) {
      // The instance is part of the comparison: "lab/draft" does not match a line for "lab".
      if (!SameIgnoringAsciiCase(line.destination, destination)) {
        continue;
      }
      for (const auto& [name, value] : line.options) {
        if ((name == "printer-uri-supported" || name == "device-uri") && IsPrinterUri(value)) {
          return value;
        }
      }
    }
  }
  return {};
}

}  // namespace

DestinationPointer DefaultPrintDestination() {
  DestinationPointer destination(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
  // A destination without a name counts as having no default.
  if (destination != nullptr && (destination->name == nullptr || *destination->name == '\0')) destination.reset();
  return destination;
}

PrintDestination FindPrintDestination(const std::string& queue) {
  PrintDestination found;
  std::string name = queue;
  if (name.empty()) {
    found.destination = DefaultPrintDestination();
    return found;
  }
  // Must come before the split at the slash, which would cut a URI down to "ipp:".
  if (IsPrinterUri(name)) {
    found.destination.reset(cupsGetDestWithURI(nullptr, name.c_str()));
    // Set even when the lookup fails, so it says nothing about success.
    found.direct = true;
    return found;
  }
  std::string instance;
  if (const std::size_t slash = name.find('/'); slash != std::string::npos) {
    instance = name.substr(slash + 1);
    name.resize(slash);
  }
  // A name like "/draft" finds nothing rather than falling back to the default printer.
  if (name.empty()) {
    return found;
  }
  found.destination.reset(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(),
                                           instance.empty() ? nullptr : instance.c_str()));
  if (found.destination != nullptr) {
    return found;
  }
  // Rebuilt from its parts, so "lab/" is looked up as "lab".
  const std::string uri = UriFromLpoptions(instance.empty() ? name : name + "/" + instance);
  if (!uri.empty()) {
    found.destination.reset(cupsGetDestWithURI(name.c_str(), uri.c_str()));
    found.direct = true;
  }
  return found;
}

}  // namespace os2::gpi

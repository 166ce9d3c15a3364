// The real kelvor program run with --script, as a user would start it: its
// standard output and exit code, the dump blocks its "dump" statements
// write, and what a dump should show of a disk's sector.
#pragma once

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace harness {

inline std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A word for the shell, taken as it is.
inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Runs a shell command; returns its standard output, and its exit status in
// status (-1 when it could not be started, -1000 when it did not exit).
inline std::string Capture(const std::string& command, int& status) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return "";
  }
  std::string output;
  char chunk[4096];
  size_t got = 0;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000;
  return output;
}

// The standard output of a shell command, whatever its exit status.
inline std::string Capture(const std::string& command) {
  int status = 0;
  return Capture(command, status);
}

// Runs the built program (kelvor or kelvor16) with the script, kept as folder/test.script, the
// private profile folder/os2.ini and the given media (and other) options;
// its standard error goes to folder/stderr.txt. Returns its standard output,
// and its exit code in exitCode. ScriptCommand is its command line (and
// writes the script to its file).
inline std::string ScriptCommand(const std::string& program, const std::string& folder, const std::string& script,
                                 const std::string& options) {
  const std::string scriptPath = folder + "/test.script";
  std::ofstream(scriptPath) << script;
  return Quoted(Environment("KELVOR_BINARY_DIR") + "/" + program) + " --script " + Quoted(scriptPath) + " --profile " +
         Quoted(folder + "/os2.ini") + " " + options + " 2>" + Quoted(folder + "/stderr.txt");
}

inline std::string RunProgramScript(const std::string& program, const std::string& folder, const std::string& script,
                                    const std::string& options, int& exitCode) {
  return Capture(ScriptCommand(program, folder, script, options), exitCode);
}

// The same, for a run that might not end: after `seconds` the program is
// ended (exit code 124, or 137 when it had to be killed).
inline std::string RunProgramScriptWithin(int seconds, const std::string& program, const std::string& folder,
                                          const std::string& script, const std::string& options, int& exitCode) {
  return Capture("timeout -k 10 " + std::to_string(seconds) + " " + ScriptCommand(program, folder, script, options),
                 exitCode);
}

// What the last run wrote on its standard error.
inline std::string RunErrors(const std::string& folder) {
  std::ifstream in(folder + "/stderr.txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string RunKelvorScript(const std::string& folder, const std::string& script, const std::string& options,
                                   int& exitCode) {
  return RunProgramScript("kelvor", folder, script, options, exitCode);
}

// A sparse copy of the shared fixture `fixture` at `copy`; whether it was made.
inline bool CopyFixture(const std::string& fixture, const std::string& copy) {
  int status = 0;
  Capture("cp --sparse=always " + Quoted(Environment("KELVOR_FIXTURES") + "/" + fixture) + " " + Quoted(copy), status);
  return status == 0;
}

// The 512 bytes of a sector of a disk image (zeros beyond its end).
inline std::vector<unsigned char> ImageSector(const std::string& image, unsigned long sector) {
  std::ifstream in(image, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(sector * 512));
  std::vector<unsigned char> bytes(512);
  in.read(reinterpret_cast<char*>(bytes.data()), 512);
  return bytes;
}

// The lines of the n-th dialog block (0-based) of the output: its heading
// ("--- dialog ID \"TITLE\"") first, then one line a control.
inline std::vector<std::string> DialogBlock(const std::string& output, int n) {
  std::istringstream in(output);
  std::vector<std::string> block;
  std::string line;
  int index = -1;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) == 0) {
      inside = line.rfind("--- dialog ", 0) == 0 && ++index == n;
      if (index > n) break;
      if (inside) block.push_back(line);
      continue;
    }
    if (!inside) continue;
    // A control line starts with its id; anything else ends the block.
    if (line.empty() || line[0] < '0' || line[0] > '9') {
      inside = false;
      continue;
    }
    block.push_back(line);
  }
  return block;
}

// The line of a dialog block for the control with this id ("" when none).
inline std::string ControlLine(const std::vector<std::string>& block, unsigned id) {
  const std::string prefix = std::to_string(id) + " ";
  for (const auto& line : block) {
    if (line.rfind(prefix, 0) == 0) return line;
  }
  return "";
}

// The lines of the n-th dump block (0-based) of the output.
inline std::vector<std::string> DumpBlock(const std::string& output, int n) {
  std::istringstream in(output);
  std::vector<std::string> block;
  std::string line;
  int index = -1;
  while (std::getline(in, line)) {
    if (line == "--- dump") {
      ++index;
      continue;
    }
    if (index == n) block.push_back(line);
    if (index > n) break;
  }
  return block;
}

// The value of a field of a dump block ("name: value"); a missing field
// reads as "<missing name>", so that it never matches an expected value.
inline std::string Field(const std::vector<std::string>& block, const std::string& name) {
  for (const std::string& line : block) {
    if (line.rfind(name + ": ", 0) == 0) return line.substr(name.size() + 2);
    if (line == name + ":") return "";
  }
  return "<missing " + name + ">";
}

// The field name of screen row r in a dump block.
inline std::string DumpRowName(int r) {
  char name[16];
  std::snprintf(name, sizeof name, "row %02d", r);
  return name;
}

// Row r of the dump of a 512-byte sector in printable characters, as it
// should appear: 16 hex pairs, the marker column, 16 characters, the offset,
// then the seven cells the dump leaves alone.
inline std::string ExpectedDumpRow(const std::vector<unsigned char>& sector, int r) {
  std::string row;
  char text[8];
  for (int k = 0; k < 16; ++k) {
    std::snprintf(text, sizeof text, "%02X ", sector[16 * r + k]);
    row += text;
  }
  row += ' ';
  for (int k = 0; k < 16; ++k) {
    const unsigned char byte = sector[16 * r + k];
    row += byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.';
  }
  std::snprintf(text, sizeof text, " %03X", 16 * r);
  return row + text + std::string(7, ' ');
}

}  // namespace harness

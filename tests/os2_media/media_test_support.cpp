/*
 * Locates the fixtures through the environment, parses their text description, and gives tests raw
 * file access, scratch folders and a temporary media configuration. A failed lookup records a
 * gtest failure and still returns a fallback value, so the calling test runs on with an empty or
 * zero result. The layout is read again on each lookup and nothing is cached. ScopedMedia changes
 * process-wide state, namely the environment and the current options, so two of them must not
 * overlap in lifetime.
 */
#include "media_test_support.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "os2/internal/layer_options.h"
#include "os2/media/media_map.h"

namespace media_test {

namespace fs = std::filesystem;

std::string FixtureDirectory() {
  const char* directory = std::getenv("KELVOR_FIXTURES");
  if (directory == nullptr || directory[0] == '\0') {
    ADD_FAILURE() << "KELVOR_FIXTURES is not set (run the tests through ctest)";
    return "/nonexistent";
  }
  return directory;
}

std::string FixturePath(const std::string& name) { return FixtureDirectory() + "/" + name; }

std::uint64_t LayoutRecord::Number(const std::string& key) const {
  auto found = fields.find(key);
  if (found == fields.end()) {
    ADD_FAILURE() << "media.layout: " << kind << " " << name << " has no " << key;
    return 0;
  }
  // stoull throws when the text does not start with a number, so a malformed value ends the test
  // here.
  return std::stoull(found->second);
}

std::string LayoutRecord::Text(const std::string& key) const {
  auto found = fields.find(key);
  if (found == fields.end()) {
    ADD_FAILURE() << "media.layout: " << kind << " " << name << " has no " << key;
    return "";
  }
  return found->second;
}

std::vector<LayoutRecord> LoadLayout() {
  std::vector<LayoutRecord> records;
  std::ifstream in(FixturePath("media.layout"));
  EXPECT_TRUE(in) << "media.layout is missing";
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    LayoutRecord record;
    // Blank lines and lines with a single word give no record.
    if (!(words >> record.kind >> record.name)) continue;
    // The remaining words are taken in pairs, so "first 2048" becomes fields["first"] = "2048". A
    // last key without a value is dropped, and a repeated key keeps its last value.
    for (std::string key, value; words >> key >> value;) record.fields[key] = value;
    records.push_back(record);
  }
  return records;
}

LayoutRecord LayoutVolume(char letter) {
  for (const LayoutRecord& record : LoadLayout()) {
    if (record.kind == "volume" && record.name == std::string(1, letter)) return record;
  }
  ADD_FAILURE() << "media.layout has no volume " << letter;
  return {};
}

LayoutRecord LayoutDisk() {
  for (const LayoutRecord& record : LoadLayout()) {
    if (record.kind == "disk") return record;
  }
  ADD_FAILURE() << "media.layout has no disk";
  return {};
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::uint64_t offset, std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
  EXPECT_EQ(static_cast<std::size_t>(in.gcount()), length) << path << " at " << offset;
  return bytes;
}

std::uint64_t FileSize(const std::string& path) { return fs::file_size(path); }

void WriteFileBytes(const std::string& path, std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
  // Opening for both input and output keeps the existing contents, so only the given range
  // changes; a missing file is not created.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  ASSERT_TRUE(out) << path;
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

ScratchFolder::ScratchFolder() {
  const char* base = std::getenv("KELVOR_BINARY_DIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/media-test-XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a writable buffer that ends
  // in a null.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  char* made = mkdtemp(buffer.data());
  EXPECT_NE(made, nullptr) << pattern;
  path_ = made != nullptr ? made : "/tmp";
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // When mkdtemp failed, path_ is the shared /tmp itself, which must not be removed.
  if (path_ != "/tmp") fs::remove_all(path_, error);
}

std::string ScratchFolder::CopyOf(const std::string& fixture, const std::string& name) const {
  std::string target = File(name);
  EXPECT_EQ(RunCommand("cp --sparse=always '" + FixturePath(fixture) + "' '" + target + "'"), 0);
  return target;
}

ScopedMedia::ScopedMedia(const std::string& statements) {
  os2::config::CurrentOptions() = {};
  setenv("KELVOR_MEDIA", statements.c_str(), 1);
  // The map is rebuilt last because it has to see the new variable and the cleared options.
  os2::media::RebuildMediaMap();
}

ScopedMedia::~ScopedMedia() {
  unsetenv("KELVOR_MEDIA");
  os2::config::CurrentOptions() = {};
  os2::media::RebuildMediaMap();
}

int RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  // Reading to the end first keeps the command from blocking on a full pipe. A command ended by a
  // signal gives -1, as does a failed popen.
  int status = pclose(pipe);
  if (output != nullptr) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace media_test

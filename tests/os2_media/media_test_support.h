// Shared helpers of the media tests: the fixtures that tests/fixtures/make-media
// built (found through KELVOR_FIXTURES), their description, scratch folders
// and media configured through KELVOR_MEDIA.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace media_test {

// The fixture folder; the test fails when KELVOR_FIXTURES is not set.
std::string FixtureDirectory();
std::string FixturePath(const std::string& name);

// One record of media.layout: "volume C image disk.img first 2048 ...".
struct LayoutRecord {
  std::string kind;  // "disk" or "volume"
  std::string name;  // the image, or the letter
  std::map<std::string, std::string> fields;
  std::uint64_t Number(const std::string& key) const;
  std::string Text(const std::string& key) const;
};
std::vector<LayoutRecord> LoadLayout();
LayoutRecord LayoutVolume(char letter);
LayoutRecord LayoutDisk();

// Bytes of a file.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::uint64_t offset, std::size_t length);
std::uint64_t FileSize(const std::string& path);
void WriteFileBytes(const std::string& path, std::uint64_t offset, const std::vector<std::uint8_t>& bytes);

// A folder of its own for one test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // A copy of a fixture (sparse where the fixture is).
  std::string CopyOf(const std::string& fixture, const std::string& name) const;

 private:
  std::string path_;
};

// Maps the media given as KELVOR_MEDIA statements for the lifetime of the
// object (no other media options), and surveys them anew.
class ScopedMedia {
 public:
  explicit ScopedMedia(const std::string& statements);
  ~ScopedMedia();
};

// Runs a command through the shell; returns its exit status and output.
int RunCommand(const std::string& command, std::string* output = nullptr);

}  // namespace media_test

// Shared helpers of the media tests: the fixtures that tests/fixtures/make-media
// built (found through KELVOR_FIXTURES), their description, scratch folders
// and media configured through KELVOR_MEDIA.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "os2.h"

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

// What a call wrote on the two streams it was given, caught in memory, and
// what it returned.
struct StreamsRun {
  int result = -1;
  std::string out;
  std::string err;
};
StreamsRun CaptureStreams(const std::function<int(std::FILE* out, std::FILE* err)>& call);

// Byte offsets (0-based) where two files differ, as cmp -l lists them.
std::vector<std::uint64_t> DifferingBytes(const std::string& first, const std::string& second);

// ---- the calls under test ----

// DosOpen of "L:" for direct access; access is an OPEN_ACCESS_* value.
APIRET OpenDrive(char letter, unsigned long access, unsigned long& handle);

// A track-layout packet whose table holds `entries` sectors numbered from 1,
// all of `size` bytes, and whose header selects `count` of them from index
// `first` of the track (cylinder, head).
std::vector<std::uint8_t> TrackPacket(unsigned head, unsigned cylinder, unsigned first, unsigned count,
                                      unsigned entries, unsigned size = 512);
// Sets entry `index` of a packet's table.
void SetTrackEntry(std::vector<std::uint8_t>& packet, unsigned index, unsigned number, unsigned size);

// Track position of absolute sector S with H heads and T sectors per track.
struct TrackPlace {
  unsigned cylinder, head, index;
};
TrackPlace PlaceOf(std::uint64_t sector, unsigned heads, unsigned sectorsPerTrack);

// DosDevIOCtl with a track packet into/from `data` (its size is the data length).
APIRET TrackIOCtl(unsigned long handle, unsigned long category, unsigned long function,
                  std::vector<std::uint8_t>& packet, std::vector<std::uint8_t>& data,
                  unsigned long* transferred = nullptr);

// One sector through a one-sector packet of a T-sector table, as the program
// reads: category 8 or 9, disk-absolute sector S.
APIRET ReadSectorByTrack(unsigned long handle, unsigned long category, std::uint64_t sector, unsigned heads,
                         unsigned sectorsPerTrack, std::vector<std::uint8_t>& data);

}  // namespace media_test

/*
 * Reads the generated fixtures and their description, makes scratch files, and wraps the OS/2
 * calls the tests exercise. Each lookup in media.layout parses the file again through LoadLayout,
 * so no state is kept between lookups. A failed lookup records a gtest failure and still returns a
 * placeholder, so the calling test runs on. Media are configured through process-wide state, the
 * KELVOR_MEDIA variable and the current options, followed by a rebuild of the media map. A track
 * read goes from PlaceOf to TrackPacket to TrackIOCtl.
 */
#include "media_test_support.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "os2.h"
#include "os2/internal/layer_options.h"
#include "os2/media/media_map.h"

namespace media_test {

namespace fs = std::filesystem;

std::string FixtureDirectory() {
  const char* directory = std::getenv("KELVOR_FIXTURES");
  if (directory == nullptr || directory[0] == '\0') {
    ADD_FAILURE() << "KELVOR_FIXTURES is not set (run the tests through ctest)";
    // ADD_FAILURE does not leave the function, so callers still need a path to go on with.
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
  // std::stoull throws when the value does not start with a number, so a malformed field ends the
  // test with an exception.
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
    if (!(words >> record.kind >> record.name)) continue;
    // The remaining words are taken in pairs: "image disk.img first 2048" gives image=disk.img and
    // first=2048. Values therefore cannot contain spaces, and a repeated key keeps its last value.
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

// The result has `length` bytes even after a short read; the bytes that were not read stay zero
// and the shortfall is reported as a failure.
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
  // Opening with in as well as out keeps the existing contents; out alone would empty the file. A
  // missing file is not created.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  ASSERT_TRUE(out) << path;
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

ScratchFolder::ScratchFolder() {
  const char* base = std::getenv("KELVOR_BINARY_DIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/media-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a null
  // byte.
  buffer.push_back('\0');
  char* made = mkdtemp(buffer.data());
  EXPECT_NE(made, nullptr) << pattern;
  path_ = made != nullptr ? made : "/tmp";
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // The fallback "/tmp" is shared with the whole system and must never be removed. The error_code
  // overload reports file system errors without throwing from the destructor.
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
  // The rebuild comes last, once the options and the variable are both in place.
  os2::media::RebuildMediaMap();
}

// Clears the settings instead of restoring earlier ones, so the lifetimes of two objects must not
// overlap.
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
  int status = pclose(pipe);
  if (output != nullptr) *output = text;
  // A shell that exits with 1 gives 1; one ended by a signal gives -1, the same as a failed popen.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

StreamsRun CaptureStreams(const std::function<int(std::FILE* out, std::FILE* err)>& call) {
  char* outText = nullptr;
  char* errText = nullptr;
  std::size_t outLength = 0, errLength = 0;
  std::FILE* out = open_memstream(&outText, &outLength);
  std::FILE* err = open_memstream(&errText, &errLength);
  StreamsRun run;
  run.result = call(out, err);
  // The text pointers and lengths are only valid after a flush or close, so both streams are
  // closed before they are read.
  std::fclose(out);
  std::fclose(err);
  run.out.assign(outText, outLength);
  run.err.assign(errText, errLength);
  std::free(outText);
  std::free(errText);
  return run;
}

std::vector<std::uint64_t> DifferingBytes(const std::string& first, const std::string& second) {
  std::string output;
  // The exit status is ignored because cmp returns 1 for files that merely differ.
  RunCommand("cmp -l '" + first + "' '" + second + "'", &output);
  std::vector<std::uint64_t> offsets;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::uint64_t position = 0;
    // cmp counts from 1, so its position 1025 becomes offset 1024. Lines that do not start with a
    // number, such as messages, are skipped.
    if (words >> position && position > 0) offsets.push_back(position - 1);
  }
  return offsets;
}

APIRET OpenDrive(char letter, unsigned long access, unsigned long& handle) {
  char name[3] = {letter, ':', '\0'};
  HFILE opened = 0;
  ULONG action = 0;
  APIRET rc = DosOpen(name, &opened, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                      OPEN_FLAGS_DASD | OPEN_FLAGS_FAIL_ON_ERROR | OPEN_SHARE_DENYNONE | access, nullptr);
  handle = opened;
  return rc;
}

std::vector<std::uint8_t> TrackPacket(unsigned head, unsigned cylinder, unsigned first, unsigned count,
                                      unsigned entries, unsigned size) {
  std::vector<std::uint8_t> packet(TRACKLAYOUT_HEADER_SIZE + 4 * entries, 0);
  // Stores the low byte first: 300 (0x012C) becomes 2C 01.
  auto put16 = [&](std::size_t at, unsigned value) {
    packet[at] = static_cast<std::uint8_t>(value);
    packet[at + 1] = static_cast<std::uint8_t>(value >> 8);
  };
  put16(1, head);
  put16(3, cylinder);
  put16(5, first);
  put16(7, count);
  for (unsigned index = 0; index < entries; ++index) SetTrackEntry(packet, index, index + 1, size);
  return packet;
}

// The index is not checked; it must be below the entry count the packet was built with, or the
// writes land past its end.
void SetTrackEntry(std::vector<std::uint8_t>& packet, unsigned index, unsigned number, unsigned size) {
  std::size_t at = TRACKLAYOUT_HEADER_SIZE + 4 * index;
  packet[at] = static_cast<std::uint8_t>(number);
  packet[at + 1] = static_cast<std::uint8_t>(number >> 8);
  packet[at + 2] = static_cast<std::uint8_t>(size);
  packet[at + 3] = static_cast<std::uint8_t>(size >> 8);
}

// With 16 heads and 63 sectors a cylinder has 1008 sectors, so sector 2048 gives cylinder 2, rest
// 32, head 0 and index 32. The index counts from 0, while the sector numbers in the packet's table
// count from 1. Heads and sectors must not be zero.
TrackPlace PlaceOf(std::uint64_t sector, unsigned heads, unsigned sectorsPerTrack) {
  std::uint64_t perCylinder = std::uint64_t{heads} * sectorsPerTrack;
  std::uint64_t rest = sector % perCylinder;
  return TrackPlace{static_cast<unsigned>(sector / perCylinder), static_cast<unsigned>(rest / sectorsPerTrack),
                    static_cast<unsigned>(rest % sectorsPerTrack)};
}

APIRET TrackIOCtl(unsigned long handle, unsigned long category, unsigned long function,
                  std::vector<std::uint8_t>& packet, std::vector<std::uint8_t>& data, unsigned long* transferred) {
  ULONG parameterLength = static_cast<ULONG>(packet.size());
  ULONG dataLength = static_cast<ULONG>(data.size());
  APIRET rc = DosDevIOCtl(static_cast<HFILE>(handle), static_cast<ULONG>(category), static_cast<ULONG>(function),
                          packet.data(), static_cast<ULONG>(packet.size()), &parameterLength, data.data(),
                          static_cast<ULONG>(data.size()), &dataLength);
  if (transferred != nullptr) *transferred = dataLength;
  return rc;
}

APIRET ReadSectorByTrack(unsigned long handle, unsigned long category, std::uint64_t sector, unsigned heads,
                         unsigned sectorsPerTrack, std::vector<std::uint8_t>& data) {
  TrackPlace place = PlaceOf(sector, heads, sectorsPerTrack);
  std::vector<std::uint8_t> packet = TrackPacket(place.head, place.cylinder, place.index, 1, sectorsPerTrack);
  data.assign(1025, 0);
  unsigned long transferred = 0;
  APIRET rc = TrackIOCtl(handle, category, category == IOCTL_DISK ? DSK_READTRACK : PDSK_READPHYSTRACK, packet,
                         data, &transferred);
  // Cuts the buffer to the length the call reported, so callers can check the size as well as the
  // bytes.
  data.resize(transferred);
  return rc;
}

}  // namespace media_test

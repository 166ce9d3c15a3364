// The sector display of any buffer: the program's renderer drawing the dump
// into a text presentation space, in each character mode (printable, normal,
// EBCDIC), with the sector size, half, directory marker, entry and file
// element length taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "os2.h"
#include "core/editor_state.h"
#include "shell/unscramble_messages.h"
#include "view/sector_display.h"

namespace {

struct Display {
  Display() {
    kelvor::UnscrambleMessages();
    VioCreatePS(&space, 32, 76, FORMAT_4BYTE, 0x1F, 0);
    kelvor::editor.presentationSpace = space;
  }
  HVPS space = NULLHANDLE;
  kelvor::SectorBuffer buffer{};
};

constexpr kelvor::EditorMode kModes[] = {kelvor::EditorMode::Disk0, kelvor::EditorMode::Volume,
                                         kelvor::EditorMode::FileOpened, kelvor::EditorMode::FileForward,
                                         kelvor::EditorMode::PartitionView, kelvor::EditorMode::Idle};
constexpr unsigned kSizes[] = {512, 1024, 256, 128, 0, 4096, 1, 513};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Display display;
  if (size < 4) return 0;
  const std::uint8_t flags = data[0];
  const std::uint8_t entry = data[1];
  const std::uint16_t length = static_cast<std::uint16_t>(data[2] | data[3] << 8);
  data += 4;
  size -= 4;
  std::memset(display.buffer.bytes, 0, sizeof display.buffer.bytes);
  std::memcpy(display.buffer.bytes, data, size < sizeof display.buffer.bytes ? size : sizeof display.buffer.bytes);

  kelvor::EditorState& editor = kelvor::editor;
  editor.activeBuffer = &display.buffer;
  editor.mode = kModes[(flags >> 5) % (sizeof kModes / sizeof kModes[0])];
  editor.entryIndex = entry & 0x0F;
  editor.secondHalfShown = (flags & 0x08) != 0;
  editor.rootSelected = (flags & 0x10) != 0;
  editor.blockLength = length;
  kelvor::DumpOptions options{};
  options.sectorSize = kSizes[flags & 0x07];
  options.halfSector = (flags & 0x80) != 0;
  options.directoryDisplay = (entry & 0x80) != 0;
  for (int mode = 0; mode < 3; ++mode) {
    options.printable = mode == 0;
    options.ebcdic = mode == 2;
    kelvor::RenderDump(options, 'V');
  }
  editor.activeBuffer = nullptr;
  return 0;
}

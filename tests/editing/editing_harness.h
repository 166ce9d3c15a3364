// The real KELVOR main window in a test, with disk 0 = a small writable disk
// image made for each test (4 cylinders x 2 heads x 8 sectors of 512 bytes,
// every sector's bytes telling which sector it is), a private profile, and
// answers for the boxes the program opens.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "os2.h"
#include "os2/dos/dos_seams.h"
#include "os2/internal/layer_options.h"
#include "program_support/beep_words.h"
#include "program_support/program_fixture.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/text_table.h"
#include "core/editor_state.h"
#include "core/option_items.h"
#include "shell/program_run.h"

namespace editing {

using namespace kelvor;

inline constexpr ULONG kCylinders = 4;
inline constexpr ULONG kHeads = 2;
inline constexpr ULONG kSectorsPerTrack = 8;
inline constexpr ULONG kTotalSectors = kCylinders * kHeads * kSectorsPerTrack;
inline constexpr ULONG kSectorBytes = 512;

// Byte i of sector s on the test disk: the first two bytes hold s, the others
// mix s and i so that no two sectors are alike.
inline unsigned char OriginalByte(ULONG sector, ULONG i) {
  if (i == 0) return static_cast<unsigned char>(sector & 0xFF);
  if (i == 1) return static_cast<unsigned char>(sector >> 8);
  return static_cast<unsigned char>((sector * 37 + i * 5 + 3) & 0xFF);
}

struct ShownBox {
  ULONG templateId;
  std::string upper;
  std::string lower;
};

inline std::string ItemText(HWND dialog, ULONG id) {
  char text[512] = {};
  WinQueryDlgItemText(dialog, id, sizeof text, text);
  return text;
}

// The boxes shown, and the buttons that answer the next ones of a template;
// a box without an answer is left with Escape.
struct Boxes {
  std::vector<ShownBox> shown;
  std::deque<std::pair<ULONG, USHORT>> answers;
  void Answer(ULONG templateId, USHORT button) { answers.emplace_back(templateId, button); }
};

inline Boxes& boxes() {
  static Boxes instance;
  return instance;
}

inline void OnDialog(HWND dialog, ULONG templateId) {
  Boxes& all = boxes();
  all.shown.push_back({templateId, ItemText(dialog, ID_BOX_UPPER_TEXT), ItemText(dialog, ID_BOX_LOWER_TEXT)});
  USHORT button = DID_CANCEL;
  for (auto it = all.answers.begin(); it != all.answers.end(); ++it) {
    if (it->first == templateId) {
      button = it->second;
      all.answers.erase(it);
      break;
    }
  }
  WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(button), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

class EditingTest : public harness::ProgramTest {
 protected:
  EditingTest() : ProgramTest("kelvor-editing", OnDialog) {}

  void SetUp() override {
    boxes() = Boxes{};
    ProgramTest::SetUp();
    image_ = folder_ + "/disk.img";
    std::vector<unsigned char> bytes(kTotalSectors * kSectorBytes);
    for (ULONG s = 0; s < kTotalSectors; ++s) {
      for (ULONG i = 0; i < kSectorBytes; ++i) bytes[s * kSectorBytes + i] = OriginalByte(s, i);
    }
    std::ofstream(image_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  // Starts the program with disk 0 = the test image; extra media options
  // (e.g. ",bad=6") follow the geometry. Further media statements (other
  // disks) may follow.
  void Start(const std::string& diskOptions = "", const std::vector<std::string>& otherMedia = {}) {
    std::vector<std::string> media = {"disk 0=" + image_ + ",chs=4/2/8" + diskOptions};
    media.insert(media.end(), otherMedia.begin(), otherMedia.end());
    UseMediaStatements(media);
    StartProgramWith();
    boxes().shown.clear();
  }

  // Starts the program and opens disk 0 for editing at the given sector.
  void StartOnDisk(ULONG sector, const std::string& diskOptions = "") {
    Start(diskOptions);
    editor.diskSector = sector;
    Command(IDM_EDIT_DISK_0);
    boxes().shown.clear();
    os2::dos::TakeRecordedBeeps();
  }

  struct Cell {
    unsigned char character;
    unsigned char attribute;
    unsigned char second;
  };
  static Cell CellAt(USHORT row, USHORT column) {
    unsigned char cell[4] = {};
    USHORT length = sizeof cell;
    VioReadCellStr(reinterpret_cast<PCH>(cell), &length, row, column, editor.presentationSpace);
    return {cell[0], cell[1], cell[2]};
  }

  static std::pair<USHORT, USHORT> CursorAt() {
    USHORT row = 0;
    USHORT column = 0;
    VioGetCurPos(&row, &column, editor.presentationSpace);
    return {row, column};
  }
  static void PlaceCursor(USHORT row, USHORT column) { VioSetCurPos(row, column, editor.presentationSpace); }

  static std::pair<SHORT, SHORT> Origin() {
    SHORT row = 0;
    SHORT column = 0;
    VioGetOrg(&row, &column, editor.presentationSpace);
    return {row, column};
  }

  static unsigned char BufferByte(ULONG i) { return editor.activeBuffer->bytes[i]; }

  // True when the active buffer holds sector s of the test disk, unchanged.
  static bool BufferHoldsSector(ULONG sector) {
    for (ULONG i = 0; i < kSectorBytes; ++i) {
      if (editor.activeBuffer->bytes[i] != OriginalByte(sector, i)) return false;
    }
    return true;
  }

  std::vector<unsigned char> ImageBytes() const {
    std::ifstream in(image_, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The offsets of the image's bytes that differ from the original disk.
  std::vector<std::pair<ULONG, unsigned char>> ChangedImageBytes() const {
    std::vector<std::pair<ULONG, unsigned char>> changed;
    const std::vector<unsigned char> bytes = ImageBytes();
    for (ULONG offset = 0; offset < bytes.size(); ++offset) {
      if (bytes[offset] != OriginalByte(offset / kSectorBytes, offset % kSectorBytes)) {
        changed.emplace_back(offset, bytes[offset]);
      }
    }
    return changed;
  }

  std::string image_;
};

}  // namespace editing

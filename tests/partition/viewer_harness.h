// The real KELVOR main window in a test, with media given per test, a
// private profile, and a handler for the dialogs: the partition dialogs are
// handed to the test's own steps, message boxes are recorded and closed, and
// the help list is recorded and closed with "~Ok".
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "os2.h"
#include "os2/dos/dos_seams.h"
#include "os2/internal/layer_options.h"
#include "program_support/beep_words.h"
#include "program_support/program_fixture.h"
#include "program_support/script_run.h"
#include "resources/partition_ids.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "core/editor_state.h"
#include "shell/program_run.h"

namespace partition_test {

using namespace kelvor;

// Drives the main window from a test and collects what its dialogs show. SetUp registers OnDialog
// with the private profile, Start runs the program on the given media, and Command sends it menu
// commands. OnDialog sorts each dialog by template into the record behind seen() and presses a
// button to dismiss it. A test sets onTable before the command that opens a table and reads the
// record afterwards; SfdiskDump gives a second reading of the image to compare with.
struct ShownBox {
  ULONG templateId;
  std::string upper;
  std::string lower;
};

// What a table dialog shows.
struct TableView {
  std::string diskLabel;
  std::vector<std::string> titles;               // per column
  std::vector<std::vector<std::string>> values;  // [column][line 0-10]
  std::vector<std::string> diskButtons;          // "DISK ~0" ... or "--NONE--"
};

// The zeroed buffer gives an empty string if the query writes nothing, and longer texts are cut to
// 511 characters plus the NUL.
inline std::string ItemText(HWND dialog, ULONG id) {
  char text[512] = {};
  WinQueryDlgItemText(dialog, id, sizeof text, text);
  return text;
}

// Title IDs run on from ID_PARTITION_COLUMN_TITLE, so column 2 is read from that ID plus 2. The
// view holds copies of the texts and stays usable after the dialog is gone.
inline TableView ReadTable(HWND dialog, unsigned columns) {
  TableView view;
  view.diskLabel = ItemText(dialog, ID_PARTITION_DISK_LABEL);
  for (unsigned column = 0; column < columns; ++column) {
    view.titles.push_back(ItemText(dialog, ID_PARTITION_COLUMN_TITLE + column));
    std::vector<std::string> lines;
    for (unsigned line = 0; line < kPartitionValueLines; ++line) {
      lines.push_back(ItemText(dialog, PartitionValueId(column, line)));
    }
    view.values.push_back(lines);
  }
  // Four buttons are read however many disks there are, so diskButtons has four entries.
  for (unsigned disk = 0; disk < 4; ++disk) view.diskButtons.push_back(ItemText(dialog, ID_PARTITION_DISK_BUTTON + disk));
  return view;
}

// Sent, not posted: the dialog procedure has handled the button by the time this returns.
inline void Press(HWND dialog, USHORT id) {
  WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

struct Seen {
  std::vector<ShownBox> boxes;
  std::vector<std::string> helpLines;
  std::function<void(HWND)> onTable;  // runs on the table dialog; Cancel is pressed after it
  std::vector<ULONG> templates;
};

// A static in an inline function is one instance for the whole test binary. OnDialog is a plain
// function with no fixture at hand, so it reaches the test's state through here.
inline Seen& seen() {
  static Seen instance;
  return instance;
}

inline void OnDialog(HWND dialog, ULONG templateId) {
  Seen& all = seen();
  // Recorded before onTable runs, so the templates stand in the order in which their dialogs
  // opened.
  all.templates.push_back(templateId);
  if (templateId == IDD_PARTITION_TABLE || templateId == IDD_EXTENDED_PARTITIONS) {
    // Calling an empty std::function would throw, so without a step the table is just cancelled.
    if (all.onTable) all.onTable(dialog);
    Press(dialog, DID_CANCEL);
    return;
  }
  if (templateId == IDD_PARTITION_HELP) {
    const HWND list = WinWindowFromID(dialog, ID_PARTITION_HELP_LIST);
    const LONG count = WinQueryLboxCount(list);
    for (LONG i = 0; i < count; ++i) {
      char text[256] = {};
      WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
      all.helpLines.push_back(text);
    }
    Press(dialog, DID_OK);
    return;
  }
  // Every template not handled above lands here and is read as a box with two texts.
  all.boxes.push_back({templateId, ItemText(dialog, ID_BOX_UPPER_TEXT), ItemText(dialog, ID_BOX_LOWER_TEXT)});
  Press(dialog, DID_CANCEL);
}

// One partition of sfdisk's dump.
struct SfdiskPartition {
  unsigned number;
  unsigned long start;
  unsigned long size;
  // Read as hexadecimal: "type=83" gives 0x83, which is 131.
  unsigned type;
};

// sfdisk -d of the image, as its own reader of the table.
inline std::vector<SfdiskPartition> SfdiskDump(const std::string& image) {
  int status = 0;
  const std::string output = harness::Capture("sfdisk -d " + harness::Quoted(image) + " 2>/dev/null", status);
  std::vector<SfdiskPartition> partitions;
  std::size_t at = 0;
  // The path also occurs in the dump's "device:" header. Nothing follows it there, so sscanf finds
  // no four fields and the line is passed over. For a partition the rest is like "1 : start= 63,
  // size= 2048, type=6", whose leading digit becomes the number.
  while ((at = output.find(image, at)) != std::string::npos) {
    const std::size_t end = output.find('\n', at);
    const std::string line = output.substr(at + image.size(), end - at - image.size());
    // Without a final newline, end is npos: the rest is taken as the line and the next find ends
    // the loop.
    at = end;
    SfdiskPartition p = {};
    if (std::sscanf(line.c_str(), "%u : start= %lu, size= %lu, type=%x", &p.number, &p.start, &p.size, &p.type) == 4) {
      partitions.push_back(p);
    }
  }
  return partitions;
}

class ViewerTest : public harness::ProgramTest {
 protected:
  ViewerTest() : ProgramTest("kelvor-partition", OnDialog) {}

  void SetUp() override {
    seen() = Seen{};
    ProgramTest::SetUp();
  }

  // A copy of the fixture disk in the test's folder.
  std::string FixtureCopy() {
    const std::string copy = folder_ + "/disk.img";
    int status = 0;
    harness::Capture("cp --sparse=always " + harness::Quoted(harness::Environment("KELVOR_FIXTURES") + "/disk.img") +
                         " " + harness::Quoted(copy),
                     status);
    EXPECT_EQ(status, 0);
    return copy;
  }

  // An image of `sectors` sectors partitioned by sfdisk from `table`.
  std::string SfdiskImage(const std::string& name, unsigned long sectors, const std::string& table) {
    const std::string image = folder_ + "/" + name;
    int status = 0;
    // The file gets its full size first, since sfdisk takes the disk's size from it: 2048 sectors
    // make 1048576 bytes.
    harness::Capture("truncate -s " + std::to_string(sectors * 512) + " " + harness::Quoted(image), status);
    EXPECT_EQ(status, 0);
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before sfdisk reads it.
    std::ofstream(folder_ + "/table.txt") << "label: dos\nunit: sectors\n\n" << table;
    harness::Capture("sfdisk --quiet --no-reread --no-tell-kernel " + harness::Quoted(image) + " < " +
                         harness::Quoted(folder_ + "/table.txt") + " >/dev/null 2>&1",
                     status);
    EXPECT_EQ(status, 0) << "sfdisk failed";
    return image;
  }

  // Starts the program with the media statements.
  void Start(const std::vector<std::string>& media) {
    UseMediaStatements(media);
    StartProgramWith();
    seen().boxes.clear();
    seen().templates.clear();
  }
};

}  // namespace partition_test

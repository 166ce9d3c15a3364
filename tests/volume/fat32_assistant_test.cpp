// The directory-entry assistant and the cluster listing on a FAT32 volume,
// driven in the program through their functions: the form shows one 28-bit cluster number and writes it
// in both words, keeping the high word's top four bits; Root, Parent and
// Select follow 28-bit clusters; the listing walks the chain through the
// cache. Judged by fsck.fat, mdir, mshowfat and the image's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/fat_volume.h"
#include "editing/editing_harness.h"
#include "fat/assistant.h"
#include "fat/cluster_listing.h"
#include "fat/dir_entry.h"
#include "fat/fat32_volume.h"
#include "fat/volume_navigation.h"
#include "program_support/fixture_media.h"
#include "program_support/script_run.h"
#include "resources/assistant_ids.h"
#include "resources/resource_ids.h"

namespace {

using harness::Capture;

using namespace kelvor;

// Opens a copied FAT32 image as drive K and drives the entry form and the cluster listing through
// their real dialogs. A test stores its steps in formRun().onForm and calls OpenAssistant or a
// listing function; OnDialog then runs those steps inside the dialog, or collects the list's
// lines, and closes it. Questions and warnings go to the shared editing::boxes(), where answers
// are queued before the button that raises them is pressed. Results are read from the editor
// state, from the recorded boxes, and from the image file itself.
constexpr char kLetter = 'K';

std::string Field(HWND dialog, unsigned field) { return editing::ItemText(dialog, ID_ASSISTANT_FIELD + field); }
void SetField(HWND dialog, unsigned field, const char* text) {
  WinSetDlgItemText(dialog, ID_ASSISTANT_FIELD + field, text);
}
// WinSendMsg returns after the dialog has handled the message, so whatever the button causes,
// message boxes included, is over when Press returns.
void Press(HWND dialog, USHORT button) {
  WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(button), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

// What the form does while it is open, and the listing's lines.
struct FormRun {
  std::function<void(HWND)> onForm;
  std::vector<std::string> listing;
  bool sectors = false;  // press ~Sectors in the listing
};
// One shared instance, because OnDialog is a plain function and cannot reach the fixture. onForm
// often captures a test's locals by reference, so SetUp replaces the whole record before the next
// test can open a form.
FormRun& formRun() {
  static FormRun instance;
  return instance;
}

// Acts as the user for each dialog that opens. The form gets the test's steps and then Quit, so
// OpenAssistant returns even when a test set no steps.
void OnDialog(HWND dialog, ULONG templateId) {
  if (templateId == IDD_ASSISTANT) {
    if (formRun().onForm) formRun().onForm(dialog);
    Press(dialog, ID_ASSISTANT_QUIT);
    return;
  }
  if (templateId == IDD_CLUSTER_LISTING) {
    // Pressed before the lines are collected, so that the sector ranges are in the list when it is
    // read.
    if (formRun().sectors) Press(dialog, ID_LISTING_SECTORS);
    const auto count = SHORT1FROMMR(WinSendDlgItemMsg(dialog, ID_LISTING_LIST, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (SHORT i = 0; i < count; ++i) {
      char text[64] = {};
      WinSendDlgItemMsg(dialog, ID_LISTING_LIST, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
      formRun().listing.push_back(text);
    }
    Press(dialog, ID_LISTING_OK);
    return;
  }
  // Other templates, such as the question and warning boxes, go to the common handler, which
  // records them and gives the queued answers.
  editing::OnDialog(dialog, templateId);
}

class Fat32Assistant : public harness::ProgramTest {
 protected:
  Fat32Assistant() : ProgramTest("kelvor-fat32-assistant", OnDialog) {}
  void SetUp() override {
    editing::boxes() = editing::Boxes{};
    formRun() = FormRun{};
    ProgramTest::SetUp();
  }
  // Works on a copy, so writes leave the fixture alone. The drive statement has to be in place
  // before the program starts. Boxes shown while opening are dropped, so a test counts its own
  // from zero.
  void OpenVolumeOf(const std::string& fixture) {
    image_ = folder_ + "/" + fixture;
    std::filesystem::copy_file(harness::FixturePath(fixture), image_);
    UseMediaStatements({"drive K=" + image_});
    StartProgramWith();
    Command(static_cast<USHORT>(IDM_EDIT_VOLUME_A + (kLetter - 'A')));
    ASSERT_TRUE(EditingFat32Volume());
    editing::boxes().shown.clear();
  }
  // Searches the 16 entries of the sector now shown, not the whole directory, for a space-padded
  // 11-byte name without a dot. When none matches, entryIndex keeps its value.
  bool Select(const std::string& name) {
    for (unsigned i = 0; i < 16; ++i) {
      if (std::string(reinterpret_cast<const char*>(editor.activeBuffer->bytes) + 32 * i, 11) == name) {
        editor.entryIndex = i;
        return true;
      }
    }
    return false;
  }
  // Opens the image file anew, so it sees what reached the disk and not what the editor's buffer
  // holds.
  std::vector<unsigned char> ImageBytes(unsigned long long at, unsigned length) {
    std::vector<unsigned char> bytes(length);
    std::ifstream file(image_, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(at));
    file.read(reinterpret_cast<char*>(bytes.data()), length);
    return bytes;
  }
  std::string image_;
};

TEST_F(Fat32Assistant, TheFormShowsAndWritesOneTwentyEightBitCluster) {
  OpenVolumeOf("fat32-s1.img");
  GoRootDirectory();
  ASSERT_TRUE(Select("FRAG    BIN"));
  const ULONG sector = editor.volumeSector;
  const unsigned index = editor.entryIndex;
  // The image starts at the volume's sector 0, so the entry's place in the file follows directly
  // from the sector and the index.
  const unsigned long long entryAt = 512ull * sector + 32ull * index;
  // The high word with its top four bits set, which no FAT32 cluster uses:
  // the form must keep them.
  {
    // Opened for both reading and writing, since writing alone would truncate the image. The block
    // closes the stream, and so flushes the byte, before the program reads the sector again.
    std::fstream file(image_, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(entryAt + 21));
    file.put(static_cast<char>(0xA0));
  }
  // Reads the root sector again so that the changed byte is in the buffer, then picks the same
  // entry by its saved index.
  GoRootDirectory();
  editor.entryIndex = static_cast<unsigned char>(index);
  std::string shownCluster, shownHigh;
  bool highEnabled = true;
  formRun().onForm = [&](HWND dialog) {
    shownCluster = Field(dialog, FieldCluster);
    shownHigh = Field(dialog, FieldEaHandle);
    highEnabled = WinIsWindowEnabled(WinWindowFromID(dialog, ID_ASSISTANT_FIELD + FieldEaHandle));
    // Rename and write: the two questions are answered Yes.
    SetField(dialog, FieldName, "RENAMED");
    // Both answers are queued first because the questions come up while Press is still running.
    editing::boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
    editing::boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
    Press(dialog, ID_ASSISTANT_WRITE);
  };
  OpenAssistant();
  EXPECT_EQ(shownCluster, "5");  // the top bits are not part of the number
  // Byte 21 is the upper byte of the little-endian high word, so 0xA0 there reads as 0xA000. With
  // the low word 5 the raw value is 0xA0000005, of which the lower 28 bits are 5.
  EXPECT_EQ(shownHigh, std::to_string(0xA000));
  EXPECT_FALSE(highEnabled);
  const std::vector<unsigned char> written = ImageBytes(entryAt, 32);
  EXPECT_EQ(std::string(written.begin(), written.begin() + 11), "RENAMED BIN");
  // The cluster goes back as a high part of 0 and a low word of 5; the 0xA0 comes from the old
  // entry and must survive the write.
  EXPECT_EQ(written[20], 0x00);
  EXPECT_EQ(written[21], 0xA0);
  EXPECT_EQ(written[26], 5);
  EXPECT_EQ(written[27], 0);
  // With the high word's reserved bits cleared again, the volume is clean.
  {
    std::fstream file(image_, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(entryAt + 21));
    file.put(0);
  }
  int status = -1;
  const std::string fsck = Capture("fsck.fat -n '" + image_ + "' 2>&1", status);
  EXPECT_EQ(status, 0) << fsck;
  EXPECT_NE(Capture("MTOOLS_SKIP_CHECK=1 mdir -i '" + image_ + "' ::").find("RENAMED  BIN"), std::string::npos);
  // The unchanged chain shows that the rename kept the start cluster.
  EXPECT_EQ(Capture("MTOOLS_SKIP_CHECK=1 mshowfat -i '" + image_ + "' ::/RENAMED.BIN"),
            "::/RENAMED.BIN <5> <7> <9> <11-12>\n");
}

TEST_F(Fat32Assistant, AClusterBeyondSixteenBitsIsWrittenInBothWords) {
  OpenVolumeOf("fat32-s1.img");
  GoRootDirectory();
  ASSERT_TRUE(Select("HELLO   TXT"));
  const unsigned long long entryAt = 512ull * editor.volumeSector + 32ull * editor.entryIndex;
  std::string refusedAt;
  formRun().onForm = [&](HWND dialog) {
    // One past 28 bits is refused with the range message.
    SetField(dialog, FieldCluster, "268435456");
    // 268435456 is 2 to the 28th. No answers are queued yet: the value is refused with a message,
    // and the form stays open for the second try.
    Press(dialog, ID_ASSISTANT_WRITE);
    refusedAt = editing::boxes().shown.empty() ? "" : editing::boxes().shown.back().lower;
    SetField(dialog, FieldCluster, "0x12345");
    editing::boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
    editing::boxes().Answer(IDD_QUESTION_BOX, ID_BOX_YES);
    Press(dialog, ID_ASSISTANT_WRITE);
  };
  OpenAssistant();
  EXPECT_NE(refusedAt.find("268435455"), std::string::npos) << refusedAt;
  const std::vector<unsigned char> written = ImageBytes(entryAt, 32);
  // 0x12345 splits into a high word of 0x0001 at bytes 20-21 and a low word of 0x2345 at bytes
  // 26-27, each with its low byte first.
  EXPECT_EQ(written[20], 0x01);
  EXPECT_EQ(written[21], 0x00);
  EXPECT_EQ(written[26], 0x45);
  EXPECT_EQ(written[27], 0x23);
}

TEST_F(Fat32Assistant, RootParentAndSelectFollowTwentyEightBitClusters) {
  OpenVolumeOf("fat32-s1.img");
  GoRootDirectory();
  const ULONG root = editor.volumeSector;
  ASSERT_TRUE(Select("DEEP       "));
  OpenSelectedEntry();
  const ULONG deep = editor.volumeSector;
  ASSERT_TRUE(Select("L1         "));
  OpenSelectedEntry();
  const ULONG l1 = editor.volumeSector;
  ASSERT_NE(deep, root);
  ASSERT_NE(l1, deep);
  // One button a form, each form opened afresh.
  std::string shown;
  // Opens a form, notes the name it shows and presses one button. The button is captured by value
  // because onForm outlives this call's parameter.
  auto pressInForm = [&](USHORT button) {
    formRun().onForm = [&, button](HWND dialog) {
      shown = Field(dialog, FieldName);
      Press(dialog, button);
    };
    OpenAssistant();
  };
  editor.entryIndex = 0;
  pressInForm(ID_ASSISTANT_PARENT);  // L1 -> DEEP
  EXPECT_EQ(editor.volumeSector, deep);
  pressInForm(ID_ASSISTANT_PARENT);  // DEEP -> the root
  EXPECT_EQ(editor.volumeSector, root);
  EXPECT_TRUE(editing::boxes().shown.empty());
  pressInForm(ID_ASSISTANT_PARENT);  // the root has none: the warning, no move
  EXPECT_EQ(editor.volumeSector, root);
  ASSERT_EQ(editing::boxes().shown.size(), 1u);
  EXPECT_EQ(editing::boxes().shown[0].templateId, IDD_WARNING_BOX);
  // Places the editor back in L1 by its sector number, so that Root is tried from two levels down.
  editor.volumeSector = l1;
  pressInForm(ID_ASSISTANT_ROOT);
  EXPECT_EQ(editor.volumeSector, root);
  ASSERT_TRUE(Select("DEEP       "));
  pressInForm(ID_ASSISTANT_SELECT);
  EXPECT_EQ(shown, "DEEP    ");
  EXPECT_EQ(editor.volumeSector, deep);
  ASSERT_TRUE(Select("L1         "));
  pressInForm(ID_ASSISTANT_SELECT);
  EXPECT_EQ(editor.volumeSector, l1);
  // Still the single warning from Parent in the root: the moves after it raised no box.
  EXPECT_EQ(editing::boxes().shown.size(), 1u);
}

TEST_F(Fat32Assistant, TheListingWalksTheFragmentedChain) {
  OpenVolumeOf("fat32-s8.img");
  ASSERT_EQ(Capture("MTOOLS_SKIP_CHECK=1 mshowfat -i '" + image_ + "' ::/FRAG.BIN"), "::/FRAG.BIN <5> <7> <9> <11-12>\n");
  GoRootDirectory();
  ASSERT_TRUE(Select("FRAG    BIN"));
  formRun().sectors = true;
  ListSelectedEntry();
  const Fat32BootSector& boot = editor.fatVolume.fat32.boot;
  // Clusters are numbered from 2 and have 8 sectors here. For 11-12 this gives firstDataSector +
  // 72 to firstDataSector + 87.
  auto sectors = [&](unsigned long first, unsigned long last) {
    return std::to_string(boot.firstDataSector + (first - 2) * 8) + "  -  " +
           std::to_string(boot.firstDataSector + (last - 2) * 8 + 7);
  };
  // Neighbouring clusters are joined into one range, 11 and 12 here, and the sector part after the
  // heading keeps the same grouping.
  const std::vector<std::string> expected = {"5",           "7",           "9",           "11  -  12",
                                             "\x19 Sectors \x19", sectors(5, 5), sectors(7, 7), sectors(9, 9),
                                             sectors(11, 12)};
  EXPECT_EQ(formRun().listing, expected);
  // The chain was followed without loading a copy of the FAT into memory.
  EXPECT_FALSE(editor.fatVolume.loaded);
}

TEST_F(Fat32Assistant, TheListingRefusesAStartPastTheClusters) {
  OpenVolumeOf("fat32-s1.img");
  // The clusters run from 2 to clusterCount + 1, so this is the first number past the end. The
  // message must name the highest one allowed.
  ShowClusterListing("X", editor.fatVolume.fat32.boot.clusterCount + 2);
  EXPECT_TRUE(formRun().listing.empty());
  ASSERT_EQ(editing::boxes().shown.size(), 1u);
  EXPECT_NE(editing::boxes().shown[0].lower.find(std::to_string(editor.fatVolume.fat32.boot.clusterCount + 1)),
            std::string::npos);
}

}  // namespace

/*
 * Checks that ParseLayerOptions takes the layer's own options out of the command line and leaves
 * the rest to the program. It shortens argc and argv in place and puts what it took into the
 * shared CurrentOptions. Because those options outlive a test, they are reset before parsing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os2/internal/layer_options.h"

namespace {

// Builds an argv that the parser may rearrange. The pointers lead into the strings in storage, so
// storage must not change after construction, and a null pointer ends the list as it does for
// main.
struct Arguments {
  std::vector<std::string> storage;
  std::vector<char*> pointers;
  explicit Arguments(std::vector<std::string> words) : storage(std::move(words)) {
    for (auto& word : storage) pointers.push_back(word.data());
    pointers.push_back(nullptr);
  }
  int count() const { return static_cast<int>(storage.size()); }
};

// Of fifteen words three remain: the program's name, file.bin and the --disk after "--". Disks,
// drives and media files share one list in command-line order. "--drive=A=" is split at its first
// equals sign, which leaves "A=" as the value.
TEST(LayerOptions, TakesLayerOptionsAndKeepsTheProgramArguments) {
  os2::config::CurrentOptions() = {};
  Arguments args({"kelvor", "--disk", "0=disk.img,chs=10/16/63", "--drive=A=", "file.bin",
                  "--media", "m.txt", "--profile", "p.ini", "--path-drive", "D=/tmp", "--demo",
                  "--script=s.txt", "--", "--disk"});
  int argc = args.count();
  std::string error;
  ASSERT_TRUE(os2::config::ParseLayerOptions(argc, args.pointers.data(), error)) << error;
  ASSERT_EQ(argc, 3);
  EXPECT_STREQ(args.pointers[1], "file.bin");
  EXPECT_STREQ(args.pointers[2], "--disk");
  EXPECT_EQ(args.pointers[3], nullptr);
  const auto& options = os2::config::CurrentOptions();
  ASSERT_EQ(options.media.size(), 3u);
  EXPECT_EQ(options.media[0].text, "disk 0=disk.img,chs=10/16/63");
  EXPECT_EQ(options.media[1].text, "drive A=");
  EXPECT_EQ(options.media[2].kind, os2::config::MediaSource::Kind::File);
  EXPECT_EQ(options.profilePath, "p.ini");
  EXPECT_EQ(options.scriptPath, "s.txt");
  EXPECT_TRUE(options.demo);
  ASSERT_EQ(options.pathDrives.size(), 1u);
  EXPECT_EQ(options.pathDrives[0].first, 'D');
}

TEST(LayerOptions, RefusesAnOptionWithoutItsValue) {
  os2::config::CurrentOptions() = {};
  for (const char* option : {"--disk", "--profile", "--script"}) {
    Arguments args({"kelvor", option});
    int argc = args.count();
    std::string error;
    EXPECT_FALSE(os2::config::ParseLayerOptions(argc, args.pointers.data(), error)) << option;
    EXPECT_NE(error.find("expects a value"), std::string::npos);
  }
}

TEST(LayerOptions, RefusesAnUnknownDashOptionByName) {
  struct Case {
    std::vector<std::string> words;
    bool accepted;
    const char* named;
  };
  const Case cases[] = {
      {{"kelvor", "--bogus"}, false, "--bogus"},
      {{"kelvor", "file.bin", "-q"}, false, "-q"},
      {{"kelvor", "--disks=0=a.img"}, false, "--disks=0=a.img"},
      {{"kelvor", "--scale", "0"}, false, "--scale"},
      {{"kelvor", "--scale=x2"}, false, "--scale"},
      {{"kelvor", "-"}, true, ""},             // a file named "-"
      {{"kelvor", "--", "-odd"}, true, ""},    // after "--" every word is the program's
      {{"kelvor", "--scale", "3", "--help", "--version"}, true, ""},
  };
  for (const Case& item : cases) {
    os2::config::CurrentOptions() = {};
    Arguments args(item.words);
    int argc = args.count();
    std::string error;
    EXPECT_EQ(os2::config::ParseLayerOptions(argc, args.pointers.data(), error), item.accepted) << item.words.back();
    if (!item.accepted) {
      EXPECT_NE(error.find(item.named), std::string::npos) << error;
    }
  }
  // The reset in each round leaves only what the last row set, so the scale is 3.
  const auto& options = os2::config::CurrentOptions();
  EXPECT_EQ(options.scale, 3u);
  EXPECT_TRUE(options.help);
  EXPECT_TRUE(options.version);
}

}  // namespace

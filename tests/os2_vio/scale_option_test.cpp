// The whole display scale: --scale N on the command line, KELVOR_SCALE, and
// what reaches Qt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "os2/internal/layer_options.h"
#include "os2/vio/display_scale.h"

namespace {

// Restores an environment variable at the end of a test.
class SavedVariable {
 public:
  // An unset variable leaves value_ empty while one set to "" is kept as a string, so the
  // destructor can tell the two apart. Only the pointer to the name is stored, so the name must
  // outlive the object; the tests pass literals.
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

// Starts from default options, so nothing parsed for an earlier case carries over. The words are
// taken by value because argv needs writable char pointers, and they stay alive in this frame
// during the call. The closing null pointer follows the argv convention and is not counted in
// argc.
bool Parse(std::vector<std::string> words, std::string& error) {
  os2::config::CurrentOptions() = {};
  std::vector<char*> pointers;
  for (auto& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  int argc = static_cast<int>(words.size());
  return os2::config::ParseLayerOptions(argc, pointers.data(), error);
}

TEST(ScaleOption, WholeFactorsFromOneToEightAreTaken) {
  struct Case {
    std::vector<std::string> words;
    bool accepted;
    int scale;
  };
  const Case cases[] = {
      {{"kelvor", "--scale", "2"}, true, 2}, {{"kelvor", "--scale=3"}, true, 3},
      {{"kelvor", "--scale", "8"}, true, 8}, {{"kelvor", "--scale", "1"}, true, 1},
      {{"kelvor", "--scale", "0"}, false, 0}, {{"kelvor", "--scale", "9"}, false, 0},
      {{"kelvor", "--scale", "2.5"}, false, 0}, {{"kelvor", "--scale", "-2"}, false, 0},
      {{"kelvor", "--scale", ""}, false, 0}, {{"kelvor", "--scale"}, false, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Parse(c.words, error), c.accepted) << c.words.back();
    if (c.accepted) {
      EXPECT_EQ(os2::config::CurrentOptions().scale, c.scale);
    } else {
      // A refusal has to name the option in its message, so that the user knows which word was
      // wrong.
      EXPECT_NE(error.find("--scale"), std::string::npos) << error;
    }
  }
  // The options are global to the process, so they are put back to their defaults for whichever
  // test runs next.
  os2::config::CurrentOptions() = {};
}

TEST(ScaleOption, TheOptionWinsOverTheVariableAndReachesQt) {
  SavedVariable variable("KELVOR_SCALE");
  SavedVariable qt("QT_SCALE_FACTOR");
  struct Case {
    int option;
    const char* variable;
    const char* expected;  // QT_SCALE_FACTOR afterwards, nullptr: unset
    bool warned;
  };
  // Option 0 means that none was given, so "3" from the variable counts. Option 2 beats "3".
  // Option 1 also beats "4", yet leaves Qt's variable unset, since a factor of one needs no
  // scaling. Values such as "x" and "12" are dropped with a warning.
  const Case cases[] = {
      {0, "3", "3", false}, {2, "3", "2", false}, {1, "4", nullptr, false},
      {0, "x", nullptr, true}, {0, "12", nullptr, true}, {0, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    // Cleared for each case, or the factor set by the case before could pass for this one's
    // result.
    unsetenv("QT_SCALE_FACTOR");
    if (c.variable) {
      setenv("KELVOR_SCALE", c.variable, 1);
    } else {
      unsetenv("KELVOR_SCALE");
    }
    os2::config::CurrentOptions() = {};
    os2::config::CurrentOptions().scale = c.option;
    std::string warning;
    os2::vio::ChooseDisplayScale(warning);  // offscreen: no screen to measure
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    if (c.expected) {
      ASSERT_NE(factor, nullptr) << c.option << " " << (c.variable ? c.variable : "-");
      EXPECT_STREQ(factor, c.expected);
    } else {
      EXPECT_EQ(factor, nullptr) << c.option << " " << (c.variable ? c.variable : "-");
    }
    EXPECT_EQ(!warning.empty(), c.warned) << warning;
    if (c.warned) {
      EXPECT_NE(warning.find("KELVOR_SCALE"), std::string::npos);
    }
  }
  os2::config::CurrentOptions() = {};
}

}  // namespace

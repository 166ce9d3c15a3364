// A journal test's scratch: a state folder of the test's own for the journal
// (XDG_STATE_HOME, with no KELVOR_JOURNAL* set and the journal on) and a
// diskette image opened as drive A.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "media_test_support.h"
#include "os2/internal/layer_options.h"
#include "os2/media/medium.h"

class JournalScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = scratch_.File("state");
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
    unsetenv("KELVOR_JOURNAL");
    unsetenv("KELVOR_JOURNAL_LIMIT");
    os2::config::CurrentOptions().noJournal = false;
    image_ = scratch_.CopyOf("floppy-1440.img", "a.img");
    ASSERT_EQ(os2::media::Medium::Open(image_, {}, medium_, message_), NO_ERROR) << message_;
    medium_->SetLabel("drive A=" + image_);
  }
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    unsetenv("KELVOR_JOURNAL");
    unsetenv("KELVOR_JOURNAL_LIMIT");
    chmod(state_.c_str(), 0700);
    chmod((state_ + "/kelvor").c_str(), 0700);
  }

  media_test::ScratchFolder scratch_;
  std::string state_;
  std::string image_;
  std::string message_;
  std::shared_ptr<os2::media::Medium> medium_;
};

// The HPFS time stamp and its two date texts, in UTC and under two TZ values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "fat/hpfs_date.h"

namespace {

using namespace kelvor;

// Sets TZ for the test and puts the one before back afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    const char* before = std::getenv("TZ");
    had_ = before != nullptr;
    // The value is copied before setenv, since the pointer from getenv may no longer be valid once
    // the environment changes.
    if (had_) before_ = before;
    setenv("TZ", zone, 1);
    // The C library may keep the zone it parsed earlier, so tzset makes it read TZ again; the
    // destructor needs the same call after restoring.
    tzset();
  }
  ~TimeZone() {
    if (had_) {
      setenv("TZ", before_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Tells a TZ that was unset from one set to an empty text, so that the destructor removes the
  // first and restores the second.
  bool had_ = false;
  std::string before_;
};

TEST(HpfsDate, TheUtcTextOfZeroIsThe24CharactersOf1970AndTheNewline) {
  const std::string text = UtcDateText(0);
  EXPECT_EQ(text, "Thu Jan  1 00:00:00 1970\n");
  EXPECT_EQ(text.size(), 25u);
}

TEST(HpfsDate, TextsOfKnownStamps) {
  struct Case {
    std::uint32_t stamp;
    const char* utc;
  } cases[] = {
      {1000000000, "Sun Sep  9 01:46:40 2001\n"},
      {946728000, "Sat Jan  1 12:00:00 2000\n"},
      {0xFFFFFFFF, "Sun Feb  7 06:28:15 2106\n"},  // the field is unsigned
      {951782400, "Tue Feb 29 00:00:00 2000\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(UtcDateText(c.stamp), c.utc) << c.stamp;
}

// POSIX zone offsets count westward: EST5 is five hours behind UTC, so stamp 0 falls on the
// evening before, while IST-5:30 turns 01:46:40 into 07:16:40.
TEST(HpfsDate, TheLocalTextDiffersByTheOffsetOfTz) {
  struct Case {
    const char* zone;
    std::uint32_t stamp;
    const char* local;
  } cases[] = {
      {"UTC0", 0, "Thu Jan  1 00:00:00 1970\n"},
      {"EST5", 0, "Wed Dec 31 19:00:00 1969\n"},
      {"EST5", 1000000000, "Sat Sep  8 20:46:40 2001\n"},
      {"IST-5:30", 1000000000, "Sun Sep  9 07:16:40 2001\n"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each case's zone is undone before the next one is set.
    TimeZone zone(c.zone);
    EXPECT_EQ(LocalDateText(c.stamp), c.local) << c.zone;
  }
  // The UTC text does not follow TZ.
  std::string utc[2];
  {
    TimeZone zone("UTC0");
    utc[0] = UtcDateText(123456789);
  }
  {
    TimeZone zone("EST5");
    utc[1] = UtcDateText(123456789);
  }
  EXPECT_EQ(utc[0], utc[1]);
}

TEST(HpfsDate, TheStampIsTheLittleEndianFieldAtOffset40) {
  // The 0xEE filler makes a read at a wrong offset show: only bytes 40 to 43 give 0x3B9ACA00,
  // which is 1000000000.
  std::vector<unsigned char> sector(512, 0xEE);
  sector[40] = 0x00;
  sector[41] = 0xCA;
  sector[42] = 0x9A;
  sector[43] = 0x3B;
  EXPECT_EQ(HpfsTimeStamp(sector.data(), sector.size()), 1000000000u);
  // The field's last byte is at index 43, so 44 bytes are the least that hold it.
  EXPECT_EQ(HpfsTimeStamp(sector.data(), 43), 0u) << "a short image has no field";
  EXPECT_EQ(HpfsTimeStamp(nullptr, 512), 0u);
}

TEST(HpfsDate, DateTextOfAnyFieldsStaysInItsShape) {
  std::tm time = {};
  time.tm_wday = 9;
  time.tm_mon = -1;
  time.tm_mday = 5;
  time.tm_year = 70;
  EXPECT_EQ(DateText(time), "??? ???  5 00:00:00 1970\n");
}

}  // namespace

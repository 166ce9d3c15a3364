// Whether the X server's resource database lets the screen be measured in
// the server's own pels: only without an Xft.dpi other than 96.
#include <gtest/gtest.h>

#include <string>

#include "os2/vio/x_screen_size.h"

namespace {

TEST(XScreenSize, OnlyResourcesWithoutAScalingDpiAreMeasuredDirectly) {
  struct Case {
    std::string resources;
    bool direct;
  };
  const Case cases[] = {
      {"", true},
      {"Xft.antialias:\t1\nXft.hinting:\t1\n", true},
      {"Xft.dpi:\t96\n", true},
      {"Xft.dpi:  96  \r\n", true},
      {"Xcursor.size:\t24\nXft.dpi:\t96", true},  // the last line without its newline
      {"Xft.dpi:\t144\n", false},
      {"Xft.antialias:\t1\nXft.dpi:\t192", false},
      {"Xft.dpi:\t96\nXft.dpi:\t120\n", false},  // a later setting overrides the first
      {"Xft.dpi:\t96.0\n", false},               // not plainly 96: measured through Qt
      {"Xft.dpi:\n", false},
      {"XXft.dpi:\t144\n", true},  // another resource's name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os2::vio::ResourcesLeaveDpiAlone(c.resources), c.direct) << c.resources;
  }
}

}  // namespace

// An X server of its own (Xvfb, 1920 x 1080) with openbox on it, for the
// benchmarks that measure the program on a real desktop. Started on first
// use on a free display and stopped at exit.
#pragma once

#include <string>

namespace bench {

struct VirtualDesktop {
  bool ready = false;
  std::string display;  // ":N"
  std::string problem;  // why it is not ready
};

const VirtualDesktop& Desktop();

}  // namespace bench

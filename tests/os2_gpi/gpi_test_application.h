// The Qt application the GPI tests draw with (fonts, widgets, images).
#pragma once

#include <QApplication>

namespace gpi_test {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "test_os2_gpi";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) {
    new QApplication(argc, argv);  // lives for the whole test program
  }
}

}  // namespace gpi_test

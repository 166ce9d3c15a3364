#include "os2/internal/font_database_preload.h"

#include <QFontDatabase>
#include <QStringList>

#include <atomic>
#include <future>

#include "os2/internal/font_configuration.h"

namespace os2 {
namespace {

std::atomic<bool> armed{false};
std::future<void> filling;

}  // namespace

void ArmFontDatabasePreload() { armed = true; }

void StartFontDatabasePreload() {
  if (!armed.exchange(false)) return;
  // The fill reads the font configuration: it must find it loaded, or it
  // would load all of it again beside the thread that loads it.
  os2::config::WaitForFontConfiguration();
  filling = std::async(std::launch::async, [] { QFontDatabase::families(); });
}

void FinishFontDatabasePreload() {
  if (filling.valid()) filling.wait();
}

}  // namespace os2

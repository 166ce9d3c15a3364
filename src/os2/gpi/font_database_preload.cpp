/*
 * Loads Qt's font families on another thread: a start launches the task only if armed, using up
 * the arming, and a finish waits for it, if there is one.
 */
#include "os2/gpi/font_database_preload.h"

#include <QFontDatabase>
#include <QStringList>

#include <atomic>
#include <future>

namespace os2::gpi {
namespace {

std::atomic<bool> armed{false};
std::future<void> filling;

}  // namespace

void ArmFontDatabasePreload() { armed = true; }

void StartFontDatabasePreload() {
  if (!armed.exchange(false)) return;
  filling = std::async(std::launch::async, [] { QFontDatabase::families(); });
}

void FinishFontDatabasePreload() {
  if (filling.valid()) filling.wait();
}

}  // namespace os2::gpi

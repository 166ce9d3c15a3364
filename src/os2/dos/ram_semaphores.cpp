// The 16-bit build's RAM semaphores: a 32-bit word in the program's memory,
// 0 when clear and 1 when set. Waiting threads sleep on the word itself with a
// futex and are woken by DosSemClear; a program that clears the word by
// assignment is seen at the latest when the waiter's next wake-up comes.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>

#include "os2.h"

namespace {

// How long a waiter sleeps before it looks at the word again on its own.
constexpr auto kLongestNap = std::chrono::milliseconds(50);

bool Usable(PHSEM semaphore) {
  return semaphore != nullptr && reinterpret_cast<std::uintptr_t>(semaphore) % alignof(ULONG) == 0;
}

void Nap(PHSEM semaphore, ULONG seen, std::chrono::nanoseconds longest) {
  auto nap = std::min<std::chrono::nanoseconds>(longest, kLongestNap);
  struct timespec timeout;
  timeout.tv_sec = static_cast<time_t>(nap.count() / 1000000000);
  timeout.tv_nsec = static_cast<long>(nap.count() % 1000000000);
  syscall(SYS_futex, semaphore, FUTEX_WAIT_PRIVATE, seen, &timeout, nullptr, 0);
}

}  // namespace

APIRET16 APIENTRY16 DosSemSet(PHSEM phsem) {
  if (!Usable(phsem)) return ERROR_INVALID_PARAMETER;
  std::atomic_ref<ULONG>(*phsem).store(1);
  return NO_ERROR;
}

APIRET16 APIENTRY16 DosSemClear(PHSEM phsem) {
  if (!Usable(phsem)) return ERROR_INVALID_PARAMETER;
  std::atomic_ref<ULONG>(*phsem).store(0);
  syscall(SYS_futex, phsem, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
  return NO_ERROR;
}

// lTimeOut: -1 waits as long as it takes, 0 only looks, else milliseconds.
APIRET16 APIENTRY16 DosSemWait(PHSEM phsem, LONG lTimeOut) {
  if (!Usable(phsem)) return ERROR_INVALID_PARAMETER;
  std::atomic_ref<ULONG> word(*phsem);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lTimeOut < 0 ? 0 : lTimeOut);
  for (;;) {
    ULONG seen = word.load();
    if (seen == 0) return NO_ERROR;
    if (lTimeOut == 0) return ERROR_SEM_TIMEOUT;
    if (lTimeOut < 0) {
      Nap(phsem, seen, kLongestNap);
      continue;
    }
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::nanoseconds::zero()) return ERROR_SEM_TIMEOUT;
    Nap(phsem, seen, std::chrono::duration_cast<std::chrono::nanoseconds>(left));
  }
}

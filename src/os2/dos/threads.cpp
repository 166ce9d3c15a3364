// Threads: DosCreateThread, DosWaitThread, DosExit, DosSleep, DosSetPriority,
// DosEnterCritSec and DosExitCritSec.
//
// Thread 1 is the process's main thread; threads started with DosCreateThread
// are numbered from 2 on, never reused while the process runs. A thread runs
// on a pthread with at least kSmallestStack bytes of stack: Linux code paths
// (the C library, Qt, the sanitizers) need far more stack than OS/2 code did,
// so smaller requests are raised; larger ones are honoured up to kLargestStack.
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "os2.h"
#include "os2/internal/activity.h"

namespace {

constexpr std::size_t kSmallestStack = 1u << 20;
constexpr std::size_t kLargestStack = 256u << 20;

struct ThreadTable {
  std::mutex lock;
  std::condition_variable ended;
  std::map<TID, pthread_t> running;  // threads of DosCreateThread that have not ended
  std::map<TID, std::thread::id> entered;  // those of them that have begun to run
  TID nextTid = 2;
  unsigned long long endings = 0;  // counts every end, for DosWaitThread of any thread
  TID lastEnded = 0;
};

ThreadTable& Threads() {
  static ThreadTable table;
  return table;
}

thread_local TID currentTid = 0;  // 0: a thread the layer did not start

bool IsMainThread() { return syscall(SYS_gettid) == getpid(); }

struct Start {
  PFNTHREAD function;
  ULONG parameter;
  TID tid;
};

// Marks the thread as ended, also when it leaves through DosExit.
struct EndOfThread {
  TID tid;
  ~EndOfThread() {
    ThreadTable& table = Threads();
    std::lock_guard<std::mutex> guard(table.lock);
    table.running.erase(tid);
    table.entered.erase(tid);
    ++table.endings;
    table.lastEnded = tid;
    table.ended.notify_all();
  }
};

void* RunThread(void* argument) {
  std::unique_ptr<Start> start(static_cast<Start*>(argument));
  currentTid = start->tid;
  {
    ThreadTable& table = Threads();
    std::lock_guard<std::mutex> guard(table.lock);
    table.entered[start->tid] = std::this_thread::get_id();
  }
  EndOfThread end{start->tid};
  start->function(start->parameter);
  return nullptr;
}

[[noreturn]] void EndProcess(ULONG result) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(static_cast<int>(result));
}

// Critical sections: OS/2 suspends the process's other threads; here one
// process-wide recursive lock stands for that, so the sections of two threads
// exclude each other while threads outside a section run on.
std::recursive_mutex criticalSection;
thread_local ULONG criticalDepth = 0;
constexpr ULONG kDeepestCriticalSection = 65535;

}  // namespace

namespace os2::dos {
std::vector<std::thread::id> RunningThreads() {
  ThreadTable& table = Threads();
  std::lock_guard<std::mutex> guard(table.lock);
  std::vector<std::thread::id> threads;
  for (const auto& [tid, thread] : table.running) {
    auto entered = table.entered.find(tid);
    threads.push_back(entered == table.entered.end() ? std::thread::id() : entered->second);
  }
  return threads;
}
}  // namespace os2::dos

APIRET APIENTRY DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONG param, ULONG flag, ULONG cbStack) {
  if (ptid == nullptr || pfn == nullptr) return ERROR_INVALID_PARAMETER;
  if ((flag & ~static_cast<ULONG>(CREATE_SUSPENDED | STACK_COMMITTED)) != 0) return ERROR_INVALID_PARAMETER;
  if ((flag & CREATE_SUSPENDED) != 0) return ERROR_NOT_SUPPORTED;
  if (cbStack > kLargestStack) return ERROR_NOT_ENOUGH_MEMORY;
  std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t stack = std::max<std::size_t>(cbStack, kSmallestStack);
  stack = (stack + page - 1) / page * page;

  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return ERROR_NOT_ENOUGH_MEMORY;
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attributes, stack);
  ThreadTable& table = Threads();
  std::unique_lock<std::mutex> guard(table.lock);
  auto* start = new Start{pfn, param, table.nextTid};
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, RunThread, start);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    delete start;
    return error == EAGAIN ? ERROR_MAX_THRDS_REACHED : ERROR_NOT_ENOUGH_MEMORY;
  }
  // The new thread cannot end before it is entered here: its end takes the lock.
  table.running[start->tid] = thread;
  *ptid = table.nextTid++;
  return NO_ERROR;
}

APIRET APIENTRY DosWaitThread(PTID ptid, ULONG option) {
  if (ptid == nullptr || (option != DCWW_WAIT && option != DCWW_NOWAIT)) return ERROR_INVALID_PARAMETER;
  ThreadTable& table = Threads();
  std::unique_lock<std::mutex> guard(table.lock);
  TID wanted = *ptid;
  if (wanted == 0) {
    bool others = false;
    for (const auto& entry : table.running) others = others || entry.first != currentTid;
    if (!others) return ERROR_INVALID_THREADID;
    if (option == DCWW_NOWAIT) return ERROR_THREAD_NOT_TERMINATED;
    unsigned long long seen = table.endings;
    table.ended.wait(guard, [&] { return table.endings != seen; });
    *ptid = table.lastEnded;
    return NO_ERROR;
  }
  if (wanted == currentTid || (wanted == 1 && IsMainThread())) return ERROR_INVALID_THREADID;
  if (table.running.count(wanted) == 0) return ERROR_INVALID_THREADID;
  if (option == DCWW_NOWAIT) return ERROR_THREAD_NOT_TERMINATED;
  table.ended.wait(guard, [&] { return table.running.count(wanted) == 0; });
  return NO_ERROR;
}

// EXIT_PROCESS ends the process with the result as its exit code (the host
// keeps its low 8 bits). EXIT_THREAD ends the calling thread; on the main
// thread it ends the process, as OS/2 does when thread 1 ends.
VOID APIENTRY DosExit(ULONG action, ULONG result) {
  if (action != EXIT_THREAD || IsMainThread()) EndProcess(result);
  while (criticalDepth > 0) {
    --criticalDepth;
    criticalSection.unlock();
  }
  pthread_exit(nullptr);
}

APIRET APIENTRY DosSleep(ULONG msec) {
  if (msec == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(msec));
  return NO_ERROR;
}

// Priorities are checked and accepted; Linux threads of one user cannot be
// raised, and lowering the program's own threads would change nothing it
// relies on, so the scheduling stays as it is.
APIRET APIENTRY DosSetPriority(ULONG scope, ULONG ulClass, LONG delta, ULONG PorTid) {
  if (scope > PRTYS_THREAD) return ERROR_INVALID_SCOPE;
  if (ulClass > PRTYC_FOREGROUNDSERVER) return ERROR_INVALID_PCLASS;
  if (delta < PRTYD_MINIMUM || delta > PRTYD_MAXIMUM) return ERROR_INVALID_PRIORITY_DELTA;
  if (scope != PRTYS_THREAD) {
    if (PorTid != 0 && PorTid != static_cast<ULONG>(getpid())) return ERROR_INVALID_PROCID;
    return NO_ERROR;
  }
  if (PorTid == 0 || PorTid == 1 || PorTid == currentTid) return NO_ERROR;
  ThreadTable& table = Threads();
  std::lock_guard<std::mutex> guard(table.lock);
  return table.running.count(PorTid) != 0 ? NO_ERROR : ERROR_INVALID_THREADID;
}

APIRET APIENTRY DosEnterCritSec(VOID) {
  if (criticalDepth >= kDeepestCriticalSection) return ERROR_CRITSEC_OVERFLOW;
  criticalSection.lock();
  ++criticalDepth;
  return NO_ERROR;
}

APIRET APIENTRY DosExitCritSec(VOID) {
  if (criticalDepth == 0) return ERROR_CRITSEC_UNDERFLOW;
  --criticalDepth;
  criticalSection.unlock();
  return NO_ERROR;
}

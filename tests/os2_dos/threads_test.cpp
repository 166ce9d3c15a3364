/*
 * Checks threads, critical sections, priorities, event semaphores and RAM semaphores. Thread
 * functions receive a single ULONG, so they report through global atomics and structures, which a
 * test resets before it starts the thread. The usual path is to create a thread, let it block or
 * record something, release it and wait for its end before the globals are read or used again.
 * Exit codes are checked in forked children, since DosExit ends the process there.
 */
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include <gtest/gtest.h>

#include "os2.h"

namespace {

// ---- threads

// Waits until the thread has ended. A thread that ended before the wait is
// already unknown, which OS/2 answers with ERROR_INVALID_THREADID.
void WaitUntilEnded(TID tid) {
  // The call takes a pointer to the thread ID; passing the local parameter keeps the caller's
  // variable out of it.
  APIRET rc = DosWaitThread(&tid, DCWW_WAIT);
  EXPECT_TRUE(rc == NO_ERROR || rc == ERROR_INVALID_THREADID) << rc;
}

// What a started thread saw. The parameter is a 32-bit ULONG, as in OS/2:
// it cannot carry a 64-bit pointer, so the tests share globals.
struct ThreadProbe {
  std::atomic<ULONG> seen{0};
  std::atomic<std::size_t> stackSize{0};
};
ThreadProbe gProbe;

// Asks the running thread for its real stack size, since the size given at creation is merely a
// request. The size is stored before the parameter.
VOID APIENTRY RecordParameter(ULONG parameter) {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    std::size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    gProbe.stackSize = size;
    // pthread_getattr_np may allocate memory inside the attributes, so they are destroyed after a
    // successful call.
    pthread_attr_destroy(&attributes);
  }
  gProbe.seen = parameter;
}

TEST(Threads, CreateRunsTheFunctionWithItsParameterAndStack) {
  struct Case {
    ULONG requested;
    std::size_t atLeast;
  };
  // A small request of 16384 bytes must be raised to at least 1 MB, and one of 8 MB must be
  // granted in full.
  const Case cases[] = {{16384, 1u << 20}, {8u << 20, 8u << 20}};
  for (const Case& c : cases) {
    // Cleared for each row, so the value from the row before cannot pass for a new one.
    gProbe.seen = 0;
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, RecordParameter, 0xC0FFEE, CREATE_READY | STACK_SPARSE, c.requested),
              NO_ERROR);
    // The main thread is number 1, so a created one starts at 2.
    EXPECT_GE(tid, 2u);
    WaitUntilEnded(tid);
    TID waited = tid;
    EXPECT_EQ(gProbe.seen.load(), 0xC0FFEEu);
    EXPECT_GE(gProbe.stackSize.load(), c.atLeast);
    // An ended thread is gone.
    EXPECT_EQ(DosWaitThread(&waited, DCWW_NOWAIT), ERROR_INVALID_THREADID);
  }
}

TEST(Threads, CreateRefusesWhatItCannotDo) {
  TID tid = 0;
  EXPECT_EQ(DosCreateThread(nullptr, RecordParameter, 0, 0, 16384), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosCreateThread(&tid, nullptr, 0, 0, 16384), ERROR_INVALID_PARAMETER);
  // 0x100 is refused as an unknown flag, whereas CREATE_SUSPENDED is a known one that the layer
  // does not offer, hence the different error.
  EXPECT_EQ(DosCreateThread(&tid, RecordParameter, 0, 0x100, 16384), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosCreateThread(&tid, RecordParameter, 0, CREATE_SUSPENDED, 16384), ERROR_NOT_SUPPORTED);
}

std::atomic<int> gAfterExit{0};

VOID APIENTRY LeaveEarly(ULONG) {
  DosEnterCritSec();  // released by DosExit
  DosExit(EXIT_THREAD, 0);
  // DosExit does not return, so gAfterExit must still be 0 once the thread has ended.
  gAfterExit = 1;
}

TEST(Threads, ExitThreadEndsOnlyTheCallingThread) {
  gAfterExit = 0;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, LeaveEarly, 0, 0, 65536), NO_ERROR);
  WaitUntilEnded(tid);
  EXPECT_EQ(gAfterExit.load(), 0);
  // The critical section it held went with it.
  ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
  EXPECT_EQ(DosExitCritSec(), NO_ERROR);
}

TEST(Threads, ExitProcessEndsWithTheResultCode) {
  struct Case {
    ULONG action;
    ULONG result;
    int exitCode;
  };
  // The host keeps 8 bits of an exit code, so -1 arrives as 255. EXIT_THREAD called from the
  // child's one thread ends the process as well, with 7 as its code.
  const Case cases[] = {{EXIT_PROCESS, 42, 42}, {EXIT_PROCESS, static_cast<ULONG>(-1), 255}, {EXIT_THREAD, 7, 7}};
  for (const Case& c : cases) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves here and never reaches the wait below.
    if (child == 0) DosExit(c.action, c.result);  // thread 1 of the child
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
  }
}

TEST(Threads, SetPriorityChecksItsArguments) {
  struct Case {
    ULONG scope, priorityClass;
    LONG delta;
    ULONG id;
    APIRET rc;
  };
  // An ID of 0 means the caller's own thread or process. A delta of 32 is one more than
  // PRTYD_MAXIMUM, and the last row names a process other than this one.
  const Case cases[] = {
      {PRTYS_THREAD, PRTYC_NOCHANGE, -1, 0, NO_ERROR},
      {PRTYS_THREAD, PRTYC_REGULAR, PRTYD_MAXIMUM, 1, NO_ERROR},
      {PRTYS_PROCESS, PRTYC_IDLETIME, 0, 0, NO_ERROR},
      {3, PRTYC_REGULAR, 0, 0, ERROR_INVALID_SCOPE},
      {PRTYS_THREAD, 5, 0, 0, ERROR_INVALID_PCLASS},
      {PRTYS_THREAD, PRTYC_REGULAR, 32, 0, ERROR_INVALID_PRIORITY_DELTA},
      {PRTYS_THREAD, PRTYC_REGULAR, 0, 999999, ERROR_INVALID_THREADID},
      {PRTYS_PROCESS, PRTYC_REGULAR, 0, static_cast<ULONG>(getpid()) + 1, ERROR_INVALID_PROCID},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DosSetPriority(c.scope, c.priorityClass, c.delta, c.id), c.rc) << c.scope << " " << c.delta;
}

std::atomic<int> gEntered{0};

VOID APIENTRY EnterCritical(ULONG) {
  DosEnterCritSec();
  gEntered = 1;
  DosExitCritSec();
}

TEST(Threads, CriticalSectionsNestAndExcludeEachOther) {
  // Leaving without having entered is an error, and the nesting count must not drop below zero.
  EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
  ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
  // Entering twice from one thread must not block; the section then has to be left twice before
  // another thread gets in.
  ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
  gEntered = 0;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, EnterCritical, 0, 0, 65536), NO_ERROR);
  // Gives the new thread time to reach the section. A slow start can hide a fault but cannot make
  // a correct layer fail, as gEntered stays 0 either way.
  DosSleep(20);
  EXPECT_EQ(gEntered.load(), 0);  // still shut out
  EXPECT_EQ(DosExitCritSec(), NO_ERROR);
  DosSleep(1);
  EXPECT_EQ(gEntered.load(), 0);  // one level is still held
  EXPECT_EQ(DosExitCritSec(), NO_ERROR);
  WaitUntilEnded(tid);
  EXPECT_EQ(gEntered.load(), 1);
  EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
}

// ---- event semaphores

TEST(EventSemaphores, PostCountResetAndTimeouts) {
  HEV sem = 0;
  ASSERT_EQ(DosCreateEventSem(nullptr, &sem, 0, FALSE), NO_ERROR);
  ULONG count = 0;
  // A timeout of zero polls: an event that is not posted answers at once.
  EXPECT_EQ(DosWaitEventSem(sem, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
  EXPECT_EQ(DosWaitEventSem(sem, 5), ERROR_TIMEOUT);
  // Resetting an event that was not posted is reported, and the count comes back as 0.
  EXPECT_EQ(DosResetEventSem(sem, &count), ERROR_ALREADY_RESET);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(DosPostEventSem(sem), NO_ERROR);
  // Further posts are answered with ERROR_ALREADY_POSTED but still counted, so one success and two
  // repeats give 3.
  EXPECT_EQ(DosPostEventSem(sem), ERROR_ALREADY_POSTED);
  EXPECT_EQ(DosPostEventSem(sem), ERROR_ALREADY_POSTED);
  EXPECT_EQ(DosQueryEventSem(sem, &count), NO_ERROR);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(DosWaitEventSem(sem, SEM_INDEFINITE_WAIT), NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(sem, SEM_IMMEDIATE_RETURN), NO_ERROR);  // stays posted
  // The reset hands back the number of posts and clears them in one call, so the wait after it
  // times out.
  EXPECT_EQ(DosResetEventSem(sem, &count), NO_ERROR);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(DosWaitEventSem(sem, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
  EXPECT_EQ(DosCloseEventSem(sem), NO_ERROR);
  EXPECT_EQ(DosPostEventSem(sem), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosWaitEventSem(sem, 0), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosCloseEventSem(sem), ERROR_INVALID_HANDLE);

  // An event created in the posted state starts with a count of 1, as if it had been posted once.
  ASSERT_EQ(DosCreateEventSem(nullptr, &sem, 0, TRUE), NO_ERROR);
  EXPECT_EQ(DosQueryEventSem(sem, &count), NO_ERROR);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(DosWaitEventSem(sem, SEM_IMMEDIATE_RETURN), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(sem), NO_ERROR);
}

TEST(EventSemaphores, NamesAndOpenCounts) {
  HEV sem = 0;
  HEV again = 0;
  // A name has to begin with \SEM32\, and the next create shows that upper and lower case do not
  // make names different.
  EXPECT_EQ(DosCreateEventSem("NOT-A-SEM-NAME", &sem, 0, FALSE), ERROR_INVALID_NAME);
  ASSERT_EQ(DosCreateEventSem("\\SEM32\\KELVOR\\TEST", &sem, DC_SEM_SHARED, FALSE), NO_ERROR);
  EXPECT_EQ(DosCreateEventSem("\\sem32\\kelvor\\test", &again, 0, FALSE), ERROR_DUPLICATE_NAME);
  ASSERT_EQ(DosOpenEventSem("\\SEM32\\KELVOR\\TEST", &again), NO_ERROR);
  // Opening by name returns the same handle and adds one to its open count, so two closes are
  // needed before the handle and its name are released.
  EXPECT_EQ(again, sem);
  EXPECT_EQ(DosOpenEventSem("\\SEM32\\KELVOR\\OTHER", &again), ERROR_SEM_NOT_FOUND);
  EXPECT_EQ(DosCloseEventSem(sem), NO_ERROR);
  EXPECT_EQ(DosPostEventSem(sem), NO_ERROR);  // still open once
  EXPECT_EQ(DosCloseEventSem(sem), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(sem), ERROR_INVALID_HANDLE);
  ASSERT_EQ(DosCreateEventSem("\\SEM32\\KELVOR\\TEST", &sem, 0, FALSE), NO_ERROR);  // the name is free again
  EXPECT_EQ(DosCloseEventSem(sem), NO_ERROR);
}

struct Handshake {
  HEV request = 0;
  HEV answer = 0;
  // 0xFFFF marks that the wait has not returned; it is told apart from NO_ERROR and from the
  // timeout.
  std::atomic<APIRET> waitResult{0xFFFF};
};
Handshake gHandshake;

VOID APIENTRY AnswerWhenPosted(ULONG) {
  // Stores the result before it posts the answer, so a test woken by the answer can read it
  // straight away.
  gHandshake.waitResult = DosWaitEventSem(gHandshake.request, SEM_INDEFINITE_WAIT);
  DosPostEventSem(gHandshake.answer);
}

TEST(EventSemaphores, AWaitingThreadWakesWhenAnotherPosts) {
  gHandshake.waitResult = 0xFFFF;
  ASSERT_EQ(DosCreateEventSem(nullptr, &gHandshake.request, 0, FALSE), NO_ERROR);
  ASSERT_EQ(DosCreateEventSem(nullptr, &gHandshake.answer, 0, FALSE), NO_ERROR);
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, AnswerWhenPosted, 0, 0, 65536), NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(gHandshake.answer, 10), ERROR_TIMEOUT);  // nothing posted yet
  // A copy is passed, so that tid still names the thread for the final wait.
  TID running = tid;
  EXPECT_EQ(DosWaitThread(&running, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
  ASSERT_EQ(DosPostEventSem(gHandshake.request), NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(gHandshake.answer, SEM_INDEFINITE_WAIT), NO_ERROR);
  EXPECT_EQ(gHandshake.waitResult.load(), NO_ERROR);
  // The thread is still inside its own DosPostEventSem when the answer arrives, so the semaphores
  // are closed after it has ended.
  WaitUntilEnded(tid);
  EXPECT_EQ(DosCloseEventSem(gHandshake.request), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(gHandshake.answer), NO_ERROR);
}

// ---- RAM semaphores

TEST(RamSemaphores, SetClearAndWaitOnTheWord) {
  // The variable is the semaphore: zero means clear and another value means set, with no create or
  // close call. A fresh zero can therefore be waited on at once.
  HSEM sem = 0;
  EXPECT_EQ(DosSemWait(&sem, SEM_IMMEDIATE_RETURN), NO_ERROR);
  ASSERT_EQ(DosSemSet(&sem), NO_ERROR);
  EXPECT_NE(sem, 0u);
  EXPECT_EQ(DosSemWait(&sem, 0), ERROR_SEM_TIMEOUT);
  EXPECT_EQ(DosSemWait(&sem, 15), ERROR_SEM_TIMEOUT);
  ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
  EXPECT_EQ(sem, 0u);
  EXPECT_EQ(DosSemWait(&sem, SEM_INDEFINITE_WAIT), NO_ERROR);
  EXPECT_EQ(DosSemSet(nullptr), ERROR_INVALID_PARAMETER);
  alignas(8) unsigned char raw[8] = {};
  // The array is aligned to 8 bytes, so one byte further is sure to be misaligned, and such an
  // address is refused.
  EXPECT_EQ(DosSemSet(reinterpret_cast<PHSEM>(raw + 1)), ERROR_INVALID_PARAMETER);
}

struct RamHandshake {
  HSEM gate = 0;
  HSEM done = 0;
  std::atomic<APIRET> waitResult{0xFFFF};
};
RamHandshake gRam;

VOID APIENTRY WaitForTheGate(ULONG) {
  gRam.waitResult = DosSemWait(&gRam.gate, SEM_INDEFINITE_WAIT);
  // Clearing done comes last, because the test reads waitResult as soon as that wait ends.
  DosSemClear(&gRam.done);
}

TEST(RamSemaphores, AThreadWaitsUntilAnotherClears) {
  gRam.waitResult = 0xFFFF;
  // Both words are set before the thread starts. If the gate were still clear, the thread would
  // pass it at once and the timeout below would not occur.
  ASSERT_EQ(DosSemSet(&gRam.gate), NO_ERROR);
  ASSERT_EQ(DosSemSet(&gRam.done), NO_ERROR);
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, WaitForTheGate, 0, 0, 65536), NO_ERROR);
  EXPECT_EQ(DosSemWait(&gRam.done, 10), ERROR_SEM_TIMEOUT);  // the thread is still held
  EXPECT_EQ(gRam.waitResult.load(), 0xFFFFu);
  ASSERT_EQ(DosSemClear(&gRam.gate), NO_ERROR);
  EXPECT_EQ(DosSemWait(&gRam.done, SEM_INDEFINITE_WAIT), NO_ERROR);
  EXPECT_EQ(gRam.waitResult.load(), NO_ERROR);
  // The thread works on gRam directly, so it must be gone before a later run sets the same words
  // again.
  WaitUntilEnded(tid);
}

}  // namespace

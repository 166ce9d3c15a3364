#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

#include "messages/composed_message_pause.h"
#include "messages/message_reporter.h"
#include "resources/text_table.h"
#include "core/editor_state.h"

namespace kelvor {
namespace {

std::recursive_mutex& ComposedMessageMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// Namespace-scope statics are initialised before main, on the main thread.
const std::thread::id mainThread = std::this_thread::get_id();

// How many ComposedMessage holds this thread has.
thread_local int holdCount = 0;

void WriteWorkText(int entry, unsigned room, const char* format, std::va_list arguments) {
  std::vsnprintf(textTable[entry], room, format, arguments);
}

void TakeComposedMessageLock() {
  auto& mutex = ComposedMessageMutex();
  if (mutex.try_lock()) return;
  if (std::this_thread::get_id() != mainThread || editor.anchorBlock == NULLHANDLE) {
    mutex.lock();
    return;
  }
  // Another thread is composing message 4; no box is up while it does (see
  // ComposedMessagePause), so the wait is short. The window system keeps
  // going meanwhile all the same.
  while (!mutex.try_lock()) {
    QMSG message;
    if (WinPeekMsg(editor.anchorBlock, &message, NULLHANDLE, 0, 0, PM_REMOVE)) {
      WinDispatchMsg(editor.anchorBlock, &message);
    } else {
      DosSleep(1);
    }
  }
}

}  // namespace

ComposedMessage::ComposedMessage() {
  TakeComposedMessageLock();
  ++holdCount;
}

ComposedMessage::~ComposedMessage() {
  --holdCount;
  ComposedMessageMutex().unlock();
}

ComposedMessagePause::ComposedMessagePause() : holds_(holdCount) {
  for (int i = 0; i < holds_; ++i) ComposedMessageMutex().unlock();
  holdCount = 0;
}

ComposedMessagePause::~ComposedMessagePause() {
  for (int i = 0; i < holds_; ++i) TakeComposedMessageLock();
  holdCount = holds_;
}

void SetMessageTitle(const char* text) { std::snprintf(textTable[kWorkTitleEntry], kWorkTitleRoom, "%s", text); }

void SetMessageBody(const char* text) { std::snprintf(textTable[kWorkBodyEntry], kWorkBodyRoom, "%s", text); }

void FormatMessageTitle(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  WriteWorkText(kWorkTitleEntry, kWorkTitleRoom, format, arguments);
  va_end(arguments);
}

void FormatMessageBody(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  WriteWorkText(kWorkBodyEntry, kWorkBodyRoom, format, arguments);
  va_end(arguments);
}

}  // namespace kelvor

// Letting go of the composed-message lock while a box is up.
#pragma once

namespace kelvor {

// A box copies the texts it shows when it is made, and then waits for its
// user, and for the window thread when it was asked for by another thread.
// While it waits, this thread's holds on the composed-message lock are let go,
// so that another thread can compose and show its own message meanwhile; they
// are taken again when the box has gone.
class ComposedMessagePause {
 public:
  ComposedMessagePause();
  ~ComposedMessagePause();
  ComposedMessagePause(const ComposedMessagePause&) = delete;
  ComposedMessagePause& operator=(const ComposedMessagePause&) = delete;

 private:
  int holds_;
};

}  // namespace kelvor

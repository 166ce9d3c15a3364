// A field of EditorState that one thread writes while another reads it (the
// print thread's `printing`, the surface analysis's running flags). The value
// lives in a std::atomic, so that every read sees a whole, current value; the
// wrapper copies by value, so that the record itself stays copyable.
#pragma once

#include <atomic>

namespace kelvor {

template <typename T>
class SharedValue {
 public:
  constexpr SharedValue(T value = T{}) noexcept : value_(value) {}
  SharedValue(const SharedValue& other) noexcept : value_(other.load()) {}
  SharedValue& operator=(const SharedValue& other) noexcept {
    store(other.load());
    return *this;
  }
  SharedValue& operator=(T value) noexcept {
    store(value);
    return *this;
  }
  operator T() const noexcept { return load(); }

  T load() const noexcept { return value_.load(std::memory_order_acquire); }
  void store(T value) noexcept { value_.store(value, std::memory_order_release); }
  // Sets the value and returns the one before, in one step.
  T exchange(T value) noexcept { return value_.exchange(value, std::memory_order_acq_rel); }

 private:
  std::atomic<T> value_;
};

}  // namespace kelvor

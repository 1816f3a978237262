// A small value that one thread writes and another reads without a lock (a sequence lock): the
// writer never waits, and a reader that meets a write under way reads again.
//
// The audio thread publishes where the sound stands at each handover; the show's thread reads it
// every frame. Through the device's lock instead, a reader preempted while holding it kept the
// audio thread waiting, and on a busy machine that was heard as gaps.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <type_traits>

namespace compat::bass {

template <typename T>
class PublishedValue {
  static_assert(std::is_trivially_copyable_v<T>);
  static constexpr std::size_t kWords =
      (sizeof(T) + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
  using Words = std::array<std::uint64_t, kWords>;

 public:
  // From one thread at a time.
  void Store(const T& value) {
    Words raw{};
    std::memcpy(raw.data(), &value, sizeof(T));
    const std::uint32_t sequence = sequence_.load(std::memory_order_relaxed);
    sequence_.store(sequence + 1, std::memory_order_relaxed);  // odd: a write is under way
    std::atomic_thread_fence(std::memory_order_release);
    for (std::size_t i = 0; i < kWords; ++i) words_[i].store(raw[i], std::memory_order_relaxed);
    sequence_.store(sequence + 2, std::memory_order_release);
  }

  // From any thread.
  T Load() const {
    Words raw{};
    for (;;) {
      const std::uint32_t before = sequence_.load(std::memory_order_acquire);
      if (before % 2 != 0) {
        std::this_thread::yield();
        continue;
      }
      for (std::size_t i = 0; i < kWords; ++i) raw[i] = words_[i].load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
      if (sequence_.load(std::memory_order_relaxed) == before) break;
    }
    T value;
    std::memcpy(static_cast<void*>(&value), raw.data(), sizeof(T));  // trivially copyable
    return value;
  }

 private:
  std::atomic<std::uint32_t> sequence_{0};
  std::array<std::atomic<std::uint64_t>, kWords> words_{};
};

}  // namespace compat::bass

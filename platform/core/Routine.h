#pragma once
// Delayed routines: C++20 coroutines owned by a component.
//
//   Routine blink() {
//     while (true) { lamp.setActive(!lamp.activeSelf()); co_await seconds(0.5f); }
//   }
//   startRoutine(blink());
//
// A routine runs at once up to its first co_await, then resumes in the frame's routine phase (after update) once its
// wait is over. Waits: seconds(s) in scaled game time, realSeconds(s) in unscaled time, until(predicate) checked once
// per frame, nextFrame(). Waits always last at least until the next frame. A routine stops when its object is
// deactivated or destroyed, or when stopped by id; a stopped routine's frame is destroyed, so locals run their
// destructors. Main thread only. Keep references to scene objects in a routine as Handles.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace bl {

struct RoutineWait {
  enum class Kind { Frame, Scaled, Unscaled, Until };
  Kind kind = Kind::Frame;
  double seconds = 0.0;   // relative, as awaited
  double deadline = 0.0;  // absolute, filled in by the scheduler
  std::function<bool()> predicate;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using CoroutineHandle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // The scheduler takes ownership of the frame.
  CoroutineHandle release() { return std::exchange(handle_, nullptr); }

 private:
  explicit Routine(CoroutineHandle handle) : handle_(handle) {}
  CoroutineHandle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoroutineHandle handle) { handle.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter seconds(double s) { return {{RoutineWait::Kind::Scaled, s, 0.0, {}}}; }
inline detail::WaitAwaiter realSeconds(double s) { return {{RoutineWait::Kind::Unscaled, s, 0.0, {}}}; }
inline detail::WaitAwaiter nextFrame() { return {{RoutineWait::Kind::Frame, 0.0, 0.0, {}}}; }
inline detail::WaitAwaiter until(std::function<bool()> predicate) {
  return {{RoutineWait::Kind::Until, 0.0, 0.0, std::move(predicate)}};
}

// Identifies a started routine or delayed call; 0 is none.
using RoutineId = std::uint64_t;
using DelayedCallId = std::uint64_t;

}  // namespace bl

// Timed routines as C++20 coroutines. A component starts one with StartRoutine; it runs
// at once up to its first wait, then the engine resumes it when the wait is over:
//   co_await Seconds(2);        game time (stands still at timeScale 0)
//   co_await RealSeconds(1);    unscaled time
//   co_await NextFrame{};       the next frame, after Update
//   co_await FixedStep{};       after the next physics step
//   co_await Until(pred);       the first frame pred() holds
//   co_await OtherRoutine();    until that routine has run to its end
//   co_await request;           anything with `bool IsDone() const`, such as a web request
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace dm {

struct Seconds {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;
};
struct RealSeconds {
  explicit RealSeconds(float s) : seconds(s) {}
  float seconds;
};
struct NextFrame {};
struct FixedStep {};
struct Until {
  explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
};

template <class T>
concept Pollable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

class Routine {
 public:
  enum class Phase { Frame, Fixed };
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Wait {
    enum class Kind { None, GameTime, RealTime, Frame, Fixed, Condition, Child };
    Kind kind = Kind::None;
    double until = 0;              // for GameTime / RealTime
    std::int64_t afterFrame = -1;  // never resumes in the frame it suspended
    std::int64_t afterTick = -1;   // for Fixed
    std::function<bool()> condition;
  };

  struct ReadyAwaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Wait wait;
    std::unique_ptr<Routine> child;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    ReadyAwaiter await_transform(Seconds s);
    ReadyAwaiter await_transform(RealSeconds s);
    ReadyAwaiter await_transform(NextFrame);
    ReadyAwaiter await_transform(FixedStep);
    ReadyAwaiter await_transform(Until u);
    ReadyAwaiter await_transform(Routine&& child);
    template <Pollable P>
    ReadyAwaiter await_transform(P& pollable) {
      if (pollable.IsDone()) return {true};
      return WaitOn([&pollable] { return static_cast<bool>(pollable.IsDone()); });
    }
    template <Pollable P>
    ReadyAwaiter await_transform(const std::shared_ptr<P>& pollable) {
      if (!pollable || pollable->IsDone()) return {true};
      return WaitOn([pollable] { return static_cast<bool>(pollable->IsDone()); });
    }

   private:
    ReadyAwaiter WaitOn(std::function<bool()> condition);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept
      : handle_(std::exchange(other.handle_, {})), begun_(std::exchange(other.begun_, false)) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  // Runs the routine up to its first wait (the first call only).
  void Begin();
  // Resumes the routine if what it waits for is over in this phase; true once it has ended.
  bool Tick(Phase phase);

 private:
  explicit Routine(Handle h) : handle_(h) {}
  bool WaitIsOver(Phase phase) const;
  Handle handle_;
  bool begun_ = false;
};

// Handle of a started routine: stops it by id; generation-safe (ids are never reused).
using RoutineId = std::int64_t;

}  // namespace dm

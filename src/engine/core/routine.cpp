// Routine resumption rules: each wait kind decides when its routine may go on.
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace dm {
namespace {
// Game-time sums drift by float steps; a wait due within this much counts as due.
constexpr double kTimeSlack = 1e-6;

// Clears what the previous wait left behind and stamps the current frame and physics step, which
// WaitIsOver compares against. Callers must fill in until or condition afterwards, or the reset
// would wipe them. The false result makes the coroutine suspend.
Routine::ReadyAwaiter Suspend(Routine::Wait& wait, Routine::Wait::Kind kind) {
  wait = {};
  wait.kind = kind;
  wait.afterFrame = Time::frameCount();
  wait.afterTick = Time::fixedStepCount();
  return {false};
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  // Rethrows the current exception just to learn its type. It goes no further, so the routine
  // reaches its final suspend and counts as done, and a parent awaiting it carries on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(Str("A routine stopped with an exception: ", e.what()));
  } catch (...) {
    Log::Error("A routine stopped with an unknown exception.");
  }
}

Routine::ReadyAwaiter Routine::promise_type::await_transform(Seconds s) {
  auto r = Suspend(wait, Wait::Kind::GameTime);
  wait.until = Time::timeAsDouble() + s.seconds;
  return r;
}

Routine::ReadyAwaiter Routine::promise_type::await_transform(RealSeconds s) {
  auto r = Suspend(wait, Wait::Kind::RealTime);
  wait.until = static_cast<double>(Time::realtimeSinceStartup()) + s.seconds;
  return r;
}

Routine::ReadyAwaiter Routine::promise_type::await_transform(NextFrame) { return Suspend(wait, Wait::Kind::Frame); }
Routine::ReadyAwaiter Routine::promise_type::await_transform(FixedStep) { return Suspend(wait, Wait::Kind::Fixed); }

Routine::ReadyAwaiter Routine::promise_type::await_transform(Until u) {
  // An empty predicate counts as met, and one that already holds lets the routine go on without
  // losing a frame.
  if (!u.pred || u.pred()) return {true};
  return WaitOn(std::move(u.pred));
}

Routine::ReadyAwaiter Routine::promise_type::await_transform(Routine&& childRoutine) {
  child = std::make_unique<Routine>(std::move(childRoutine));
  // The child runs at once to its first wait. If it has none, the parent continues in the same
  // resume without suspending.
  child->Begin();
  if (child->Done()) {
    child.reset();
    return {true};
  }
  return Suspend(wait, Wait::Kind::Child);
}

Routine::ReadyAwaiter Routine::promise_type::WaitOn(std::function<bool()> condition) {
  auto r = Suspend(wait, Wait::Kind::Condition);
  wait.condition = std::move(condition);
  return r;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
    begun_ = std::exchange(other.begun_, false);
  }
  return *this;
}

Routine::~Routine() {
  // A finished coroutine stays suspended at its end, so its frame must be destroyed here. That
  // also destroys the promise and the child it owns, so dropping a routine stops the whole chain
  // below it.
  if (handle_) handle_.destroy();
}

void Routine::Begin() {
  if (begun_ || !handle_) return;
  // Set before resuming, so a nested call to Begin or Tick from the routine's own body does not
  // start it a second time.
  begun_ = true;
  handle_.resume();
}

bool Routine::WaitIsOver(Phase phase) const {
  const Wait& w = handle_.promise().wait;
  using K = Wait::Kind;
  // Fixed waits count physics steps rather than frames, so they can end within the frame that
  // began them.
  if (w.kind == K::Fixed) return phase == Phase::Fixed && Time::fixedStepCount() > w.afterTick;
  // Every other kind needs a later frame: Seconds(0) awaited in frame 7 resumes in frame 8 at the
  // earliest.
  if (phase != Phase::Frame || Time::frameCount() <= w.afterFrame) return false;
  switch (w.kind) {
    case K::None:
    case K::Frame: return true;
    case K::GameTime: return Time::timeAsDouble() + kTimeSlack >= w.until;
    case K::RealTime: return static_cast<double>(Time::realtimeSinceStartup()) + kTimeSlack >= w.until;
    case K::Condition: return !w.condition || w.condition();
    default: return false;
  }
}

bool Routine::Tick(Phase phase) {
  if (!handle_) return true;
  // A wait begun here carries the current stamps, so the check further down does not end it in
  // this same call.
  if (!begun_) Begin();
  if (handle_.done()) return true;
  promise_type& p = handle_.promise();
  if (p.wait.kind == Wait::Kind::Child) {
    // The child gets the same phase and applies its own wait rules. When it ends, the parent
    // resumes in this very tick.
    if (p.child && !p.child->Tick(phase)) return false;
    p.child.reset();
    // Must come before the resume, because the resumed body may store its next wait, or a new
    // child, in the same promise.
    p.wait = {};
    handle_.resume();
  } else if (WaitIsOver(phase)) {
    handle_.resume();
  }
  return handle_.done();
}

}  // namespace dm

// Component life-cycle switches, bound operations, delayed calls and routines.
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace dm {


const std::string& Component::name() const {
  // The function returns a reference, so the empty name for an ownerless component is a static
  // that outlives the call.
  static const std::string kNone;
  return owner_ ? owner_->name() : kNone;
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_; }

// The flag is stored even while the object is inactive, but the hooks are skipped then.
// enableCalled_ pairs the hooks: OnDisable runs here only after an OnEnable.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
  if (enabled && !enableCalled_) {
    if (!awoken_) {
      // Set before the call, so switching the component off and on inside Awake cannot run Awake
      // again.
      awoken_ = true;
      Awake();
    }
    enableCalled_ = true;
    OnEnable();
    // Start runs once in a component's life, so enabling it again later queues nothing.
    if (!started_) Engine::Get().QueueStart(this);
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

Component::Bindings& Component::TheBindings() {
  // CallBound and StartRoutine test bindings_ directly, so a mere lookup allocates nothing.
  if (!bindings_) bindings_ = std::make_unique<Bindings>();
  return *bindings_;
}

void Component::Bind(const std::string& name, std::function<void()> operation) {
  TheBindings().bound[name] = std::move(operation);
}

bool Component::CallBound(const std::string& name) {
  if (!bindings_) return false;
  auto it = bindings_->bound.find(name);
  if (it == bindings_->bound.end() || !it->second) return false;
  auto op = it->second;  // the operation may rebind or destroy
  op();
  return true;
}

void Component::Invoke(const std::string& name, float delaySeconds) {
  // A repeat of 0 marks a single call. The name is looked up when the call falls due, so the
  // operation may be bound after Invoke.
  Engine::Get().ScheduleInvoke(this, name, delaySeconds, 0);
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds) {
  if (repeatSeconds <= 0) {
    Log::Error(Str("InvokeRepeating '", name, "' needs a repeat time above 0; called once instead."));
    repeatSeconds = 0;
  }
  Engine::Get().ScheduleInvoke(this, name, delaySeconds, repeatSeconds);
}

// A null name matches every name, here and in StopAllRoutines.
void Component::CancelInvoke() { Engine::Get().CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& name) { Engine::Get().CancelInvokes(this, &name); }
bool Component::IsInvoking() const { return Engine::Get().HasInvokes(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return Engine::Get().HasInvokes(this, &name); }

RoutineId Component::StartRoutine(Routine routine, const std::string& name) {
  // enabled_ is not tested: a disabled component on an active object can still start routines. A
  // refusal returns 0.
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
    Log::Warning(Str("Routine '", name, "' could not start: '", this->name(), "' is inactive."));
    return 0;
  }
  return Engine::Get().StartRoutine(this, std::move(routine), name);
}

RoutineId Component::StartRoutine(const std::string& name) {
  const std::function<Routine()>* factory = nullptr;
  if (bindings_) {
    auto it = bindings_->routines.find(name);
    if (it != bindings_->routines.end()) factory = &it->second;
  }
  if (!factory) {
    Log::Warning(Str("No routine named '", name, "' on '", this->name(), "'."));
    return 0;
  }
  // Every start makes a fresh Routine, so several may run under one name; StopRoutine with that
  // name stops them all. The factory runs before the other overload checks that the object is
  // active.
  return StartRoutine((*factory)(), name);
}

void Component::BindRoutine(const std::string& name, std::function<Routine()> factory) {
  TheBindings().routines[name] = std::move(factory);
}

void Component::StopRoutine(RoutineId id) { Engine::Get().StopRoutine(id); }
void Component::StopRoutine(const std::string& name) { Engine::Get().StopRoutines(this, &name); }
void Component::StopAllRoutines() { Engine::Get().StopRoutines(this, nullptr); }
bool Component::IsRunning(RoutineId id) const { return Engine::Get().RoutineRunning(id); }

}  // namespace dm

// Component: behaviour attached to a scene object, with the life cycle
// Awake -> OnEnable -> Start -> (FixedUpdate, Update, LateUpdate)* -> OnDisable -> OnDestroy,
// operations bound by name for delayed calls and messages, and timed routines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace dm {

class GameObject;
class Transform;
class Collider;
struct Collision;
class InstanceMap;

class Component : public Object {
 public:
  Component() = default;
  // Copies (for Instantiate) keep the fields and the enabled flag; bound operations,
  // routines and life-cycle progress belong to the original. Bind again in Awake.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // Life cycle; overrides must stay public so the engine can tell which ones a type has.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // After Instantiate copied this component: point links into the original tree at the
  // copy's counterparts (`wheel = map.Map(wheel);`). Runs before the copy wakes.
  virtual void RemapReferences(const InstanceMap&) {}

  // Physics notices, delivered to the components of a collider's object and its body's object.
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnCollisionEnter(const Collision&) {}

  GameObject* gameObject() const { return owner_; }
  // Inline and without the object's layout: components ask for it many times a step.
  Transform* transform() const { return transform_; }
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  // Which physics notices this component's type handles (GameObject::kTriggerEnter and on):
  // the physics step calls only those.
  unsigned physicsNotices() const { return notices_; }

  template <class T>
  T* GetComponent() const;

  // Operations callable by name: Invoke, InvokeRepeating, SendMessage, scenarios' `call`.
  void Bind(const std::string& name, std::function<void()> operation);
  bool HasBound(const std::string& name) const { return bindings_ && bindings_->bound.count(name) > 0; }
  // Calls a bound operation now; false when nothing of that name is bound here.
  bool CallBound(const std::string& name);

  // Delayed calls on game time. They survive deactivation and end with the component.
  void Invoke(const std::string& name, float delaySeconds);
  void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& name) const;

  // Routines stop when the object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine, const std::string& name = {});
  // Starts the routine factory bound under NAME with BindRoutine.
  RoutineId StartRoutine(const std::string& name);
  void BindRoutine(const std::string& name, std::function<Routine()> factory);
  void StopRoutine(RoutineId id);
  void StopRoutine(const std::string& name);
  void StopAllRoutines();
  bool IsRunning(RoutineId id) const;

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's, which lives as long as the owner
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  std::uint8_t notices_ = 0;
  // The exact type's key, set when the component joins its object (GameObject::ComponentAs).
  const void* typeKey_ = nullptr;
  // The engine's bookkeeping: where this component sits in its update lists and start
  // queue (-1: not there), and how many routines and delayed calls it may still have, so
  // that forgetting it touches only its own entries.
  std::int32_t listSlots_[4] = {-1, -1, -1, -1};
  std::uint32_t routineEntries_ = 0;
  std::uint32_t invokeEntries_ = 0;
  // Operations and routine factories bound by name; made by the first Bind, so that the
  // many components that bind nothing stay small (the frame walks them all).
  struct Bindings {
    std::unordered_map<std::string, std::function<void()>> bound;
    std::unordered_map<std::string, std::function<Routine()>> routines;
  };
  std::unique_ptr<Bindings> bindings_;
  Bindings& TheBindings();
};

// Which life-cycle calls a type overrides; the engine only schedules those.
// A private override cannot be seen and is assumed present.
template <class T>
constexpr bool OverridesUpdate() {
  if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  return true;
}
template <class T>
constexpr bool OverridesFixedUpdate() {
  if constexpr (requires { &T::FixedUpdate; })
    return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
  if constexpr (requires { &T::LateUpdate; })
    return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  return true;
}


// The same for the physics notices, whose handlers take an argument.
template <class T>
constexpr bool OverridesTriggerEnter() {
  if constexpr (requires { &T::OnTriggerEnter; })
    return !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider*)>;
  return true;
}
template <class T>
constexpr bool OverridesTriggerStay() {
  if constexpr (requires { &T::OnTriggerStay; })
    return !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider*)>;
  return true;
}
template <class T>
constexpr bool OverridesTriggerExit() {
  if constexpr (requires { &T::OnTriggerExit; })
    return !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider*)>;
  return true;
}
template <class T>
constexpr bool OverridesCollisionEnter() {
  if constexpr (requires { &T::OnCollisionEnter; })
    return !std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
  return true;
}

}  // namespace dm

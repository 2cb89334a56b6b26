// Engine: owns every scene object and runs the frame in a fixed order:
// input; fixed steps (FixedUpdate, physics, physics notices) as many as the game time holds;
// Update; routines; delayed calls; LateUpdate; render; end of frame (deferred destruction,
// scene load, preference commit). It also owns its systems (physics, UI, audio, input, tweens,
// the renderer, preference commits): they are made on first use through System<T>() and
// destroyed with the engine, so nothing of one engine survives into the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/settings.h"

namespace dm {

class GameClock;
struct Time;

struct EngineConfig {
  bool headless = true;
  double frameTime = 1.0 / 60.0;  // seconds per frame when the clock is fixed (headless, tests)
  std::uint32_t seed = 0;         // random source seed; 0 picks one from the clock
  // The run's settings, read before the engine starts; Init moves them into the engine.
  SettingsStore settings;
};

namespace detail {
std::size_t NextSystemSlot();
// One small number per system type, handed out on first use: the index of its slot.
template <class T>
std::size_t SystemSlot() {
  static const std::size_t slot = NextSystemSlot();
  return slot;
}
}  // namespace detail

class Engine {
 public:
  // Starts a fresh engine (clock, settings, objects, routines, delayed calls); scene
  // registrations stay.
  static Engine& Init(const EngineConfig& config = {});
  // Destroys every object (OnDisable, OnDestroy), tells the systems (OnShutdown), then
  // destroys them, newest first. The next Init starts the clock again.
  static void Shutdown();
  // The running engine. With none running this is a programming error: it logs what to do
  // and throws std::logic_error (it never starts an engine of its own).
  static Engine& Get() {
    if (!current_) [[unlikely]] NoEngine();
    return *current_;
  }
  static bool Running();

  // ---- systems ----
  // The engine's system of type T, made and joined to the frame on first use.
  template <class T>
  T& System() {
    if (T* s = FindSystem<T>()) return *s;
    return InstallSystem<T>(std::unique_ptr<T>(new T()));
  }
  // The engine's T, or null when it has none yet; never makes one.
  template <class T>
  T* FindSystem() const {
    static_assert(std::is_base_of_v<EngineSystem, T>, "a system is an EngineSystem");
    const std::size_t slot = detail::SystemSlot<T>();
    return slot < owned_.size() ? static_cast<T*>(owned_[slot].get()) : nullptr;
  }
  // The running engine's T, or null when no engine runs or it has none (for static fronts).
  template <class T>
  static T* Current() {
    return current_ ? current_->FindSystem<T>() : nullptr;
  }
  // Makes SYSTEM the engine's T (T may be a base such as Renderer), destroying the one before.
  template <class T>
  T& InstallSystem(std::unique_ptr<T> system) {
    T& s = *system;
    Adopt(detail::SystemSlot<T>(), std::move(system));
    return s;
  }
  // Destroys the engine's T now, if it has one.
  template <class T>
  void DestroySystem() {
    Adopt(detail::SystemSlot<T>(), nullptr);
  }

  const EngineConfig& config() const { return config_; }

  // One frame whose real duration is REALSECONDS.
  void Frame(double realSeconds);
  // Frames at the configured fixed frame time.
  void Step(int frames = 1);
  // Frames until SECONDS of real (unscaled) time have passed at the fixed frame time.
  void Advance(double seconds);

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- used by GameObject, Component and SceneManager ----
  GameObject* CreateObject(const std::string& name, Transform* parent);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Live objects called NAME, in creation order (destroyed ones leave as they die).
  const std::vector<GameObject*>* ObjectsNamed(std::string_view name) const;
  void Rename(GameObject* go, std::string name);
  void Register(Component* c, unsigned flags);
  void QueueStart(Component* c);
  void QueueDestroy(GameObject* go, float delay);
  void QueueDestroy(Component* c, float delay);
  // Destroys every object not kept across loads, now (scene change).
  void DestroySceneObjects();

  void ScheduleInvoke(Component* c, const std::string& name, double delay, double repeat);
  void CancelInvokes(const Component* c, const std::string* name);
  bool HasInvokes(const Component* c, const std::string* name) const;

  RoutineId StartRoutine(Component* owner, Routine routine, const std::string& name);
  void StopRoutines(const Component* owner, const std::string* name);
  void StopRoutine(RoutineId id);
  bool RoutineRunning(RoutineId id) const;

  // Systems hear about scene changes through these (called by SceneManager).
  void NotifySceneUnload();
  void NotifySceneLoaded();

 private:
  struct PendingInvoke {
    Ref<Component> target;
    const Component* key;  // identity for cancelling, valid while target lives
    std::string name;
    double due;
    double repeat;  // 0: once
    bool cancelled = false;
  };
  struct RunningRoutine {
    RoutineId id;
    Ref<Component> owner;
    const Component* key;
    std::string name;
    Routine routine;
    bool stopped = false;
  };
  // Components in call order. A component knows its slot, so leaving is O(1): the slot is
  // emptied and the list is closed up once holes make up half of it, which keeps the order
  // in which components were added (Update order is creation order).
  struct ComponentList {
    std::vector<Component*> items;
    std::size_t holes = 0;
    int index = 0;  // which of the component's slots this list uses
    void Add(Component* c);
    void Remove(Component* c);
    void Compact(bool force);
  };
  enum ListIndex { kUpdates = 0, kFixedUpdates = 1, kLateUpdates = 2, kStarts = 3 };

  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };

  friend struct Time;

  Engine() = default;
  [[noreturn]] static void NoEngine();
  void Adopt(std::size_t slot, std::unique_ptr<EngineSystem> system);
  // By index: a system may register another while being called.
  template <class F>
  void EachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(systems_[i]);
  }
  void RunStarts();
  void RunFixedSteps();
  void RunUpdates(ComponentList& list, void (Component::*call)());
  void TickRoutines(Routine::Phase phase);
  void RunInvokes();
  void EndOfFrame();
  void DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> components);
  void ForgetComponent(Component* c);
  void CompactLists(bool force);
  void PurgeStoppedRoutines();

  // Lets the name index be searched with a string_view without making a string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  EngineConfig config_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // Find by name is asked every frame by some components; a scan of every object cost more
  // than the rest of their update.
  std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
  static inline Engine* current_ = nullptr;
  std::vector<std::unique_ptr<EngineSystem>> owned_;  // by system slot
  std::vector<EngineSystem*> systems_;                // frame order: the order they were made
  // The clock's slot, at hand: every Time:: read asks for it, many times a step.
  GameClock* clock_ = nullptr;
  ComponentList updates_{{}, 0, kUpdates}, fixedUpdates_{{}, 0, kFixedUpdates}, lateUpdates_{{}, 0, kLateUpdates};
  ComponentList startQueue_{{}, 0, kStarts};
  std::vector<PendingInvoke> invokes_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  std::vector<PendingDestroy> destroys_;
  double fixedAccumulator_ = 0;
  RoutineId nextRoutineId_ = 1;
  int routineDepth_ = 0;
  bool quitRequested_ = false;
};

}  // namespace dm

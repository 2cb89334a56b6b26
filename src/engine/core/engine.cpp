// The frame loop, object registry, deferred destruction, delayed calls and routines.
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace dm {
namespace {
// Seconds of tolerance when a due time is compared with the clock. With a due time of 1.0 and a
// clock rounded to 0.9999999, the entry still counts as due in this frame instead of one frame
// late.
constexpr double kInvokeSlack = 1e-6;
// Counts the slots handed out, which index owned_. It lives outside the engine, so Shutdown does
// not reset it and no number is given twice.
std::size_t gSystemSlots = 0;
}  // namespace

std::size_t detail::NextSystemSlot() { return gSystemSlots++; }

Engine& Engine::Init(const EngineConfig& config) {
  // A second Init replaces the running engine, with full teardown of its objects and systems
  // first.
  if (current_) Shutdown();
  current_ = new Engine();
  current_->config_ = config;
  // The clock and the settings come first: every other system may read them.
  current_->System<GameClock>();
  current_->System<EngineSettings>().store = std::move(current_->config_.settings);
  // The settings now live in EngineSettings; clearing the moved-from store leaves no second copy
  // to read by mistake.
  current_->config_.settings.Clear();
  Random::InitState(config.seed);
  return *current_;
}

void Engine::Shutdown() {
  if (!current_) return;
  Engine* e = current_;
  // DestroySceneObjects spares persistent roots, so the mark is taken off to make it destroy
  // everything.
  for (auto& o : e->objects_) o->persistent_ = false;
  e->DestroySceneObjects();
  // Every system hears it while all the others still exist; then they go, newest first,
  // because a later system may lean on an earlier one.
  for (EngineSystem* s : std::vector<EngineSystem*>(e->systems_)) s->OnShutdown();
  // One at a time from the back: a destructor that asks for a system again gets a new one,
  // which this loop then destroys too.
  while (!e->systems_.empty()) {
    EngineSystem* last = e->systems_.back();
    e->systems_.pop_back();
    for (auto& owned : e->owned_) {
      if (owned.get() == last) {
        // Taken out of its slot before it dies, so a request for the same kind during the
        // destructor finds the slot empty.
        std::unique_ptr<EngineSystem> dying = std::move(owned);
        if (dying.get() == e->clock_) e->clock_ = nullptr;  // a later ask makes a new one
        dying.reset();
        // Leaving the loop at once is necessary: the destructor may have made Adopt resize owned_,
        // which invalidates this iteration.
        break;
      }
    }
  }
  // Cleared after the last system is gone, so Running() stays true while their destructors run.
  current_ = nullptr;
  delete e;
}

void Engine::NoEngine() {
  static const char* kMessage = "The engine was used before Engine::Init: start one with Engine::Init first.";
  Log::Error(kMessage);
  throw std::logic_error(kMessage);
}

bool Engine::Running() { return current_ != nullptr; }

// Puts a system into its slot, replacing what is there. A null system just empties the slot.
void Engine::Adopt(std::size_t slot, std::unique_ptr<EngineSystem> system) {
  if (slot >= owned_.size()) owned_.resize(slot + 1);
  if (EngineSystem* old = owned_[slot].get()) {
    // The old system leaves the list and its replacement joins at the end, so it counts as the
    // newest and Shutdown destroys it before the older ones.
    systems_.erase(std::remove(systems_.begin(), systems_.end(), old), systems_.end());
  }
  // The slot holds the new system before the old one is destroyed: a destructor that asks
  // for its kind finds the replacement, not itself.
  std::unique_ptr<EngineSystem> previous = std::exchange(owned_[slot], std::move(system));
  if (owned_[slot]) systems_.push_back(owned_[slot].get());
  // clock_ is a shortcut to the clock's slot and has to follow every change of it.
  if (slot == detail::SystemSlot<GameClock>()) clock_ = static_cast<GameClock*>(owned_[slot].get());
  previous.reset();
}

void Engine::Step(int frames) {
  for (int i = 0; i < frames; ++i) Frame(config_.frameTime);
}

void Engine::Advance(double seconds) {
  // Rounds to the nearest whole frame: with a frame time of 0.03, 0.05 seconds give 1.67 + 0.5 =
  // 2.17, so 2 frames. 0.001 seconds round to 0, which the next line raises to 1.
  int frames = static_cast<int>(seconds / config_.frameTime + 0.5);
  Step(std::max(frames, 1));
}

// ---- the frame ----

void Engine::Frame(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  GameClock& clock = System<GameClock>();
  clock.unscaledDeltaTime = static_cast<float>(realSeconds);
  clock.unscaledTime += static_cast<float>(realSeconds);
  clock.realtimeSinceStartup += static_cast<float>(realSeconds);
  // A long frame is cut before scaling, while the unscaled times keep its full length. With 0.5
  // real seconds, a maximum of 0.1 and a scale of 2, game time moves 0.2 and unscaled time 0.5.
  double scaled = std::min(realSeconds, static_cast<double>(clock.maximumDeltaTime)) * clock.EffectiveScale();
  clock.deltaTime = static_cast<float>(scaled);
  // Game time is summed in double and the float is derived from it, so float rounding does not
  // build up from frame to frame.
  clock.timeAsDouble += scaled;
  clock.time = static_cast<float>(clock.timeAsDouble);
  ++clock.frameCount;

  EachSystem([&](EngineSystem* s) { s->OnFrameStart(); });
  // Runs ahead of the fixed steps, so components already waiting get Start before their first
  // FixedUpdate.
  RunStarts();
  // Fed with scaled time: at a scale of 0 nothing is added and no new fixed steps fall due.
  fixedAccumulator_ += scaled;
  RunFixedSteps();
  // Components made during the fixed steps get their Start here, in time for this frame's Update.
  RunStarts();
  RunUpdates(updates_, &Component::Update);
  TickRoutines(Routine::Phase::Frame);
  RunInvokes();
  // Comes after routines and delayed calls, so LateUpdate sees what both changed in this frame.
  RunUpdates(lateUpdates_, &Component::LateUpdate);
  EachSystem([&](EngineSystem* s) { s->OnLateFrame(); });
  EachSystem([&](EngineSystem* s) { s->OnRender(); });
  // Queued destruction waits until rendering is over, so objects queued during the frame stay
  // valid up to here.
  EndOfFrame();
}

void Engine::RunStarts() {
  // Start may create components that need a Start of their own: loop until none is left.
  // Nothing is destroyed during Start (destruction waits for the end of the frame).
  while (!startQueue_.items.empty()) {
    std::vector<Component*> batch;
    // Swapping empties the queue first, so components queued by a Start collect in a fresh list
    // for the next round.
    batch.swap(startQueue_.items);
    startQueue_.holes = 0;
    for (Component* c : batch) {
      // The batch is no longer the queue. A stale slot would make QueueStart refuse the component
      // and Remove clear an entry that isn't its own.
      if (c) c->listSlots_[kStarts] = -1;
    }
    for (Component* c : batch) {
      // Things may have changed since queueing. A component that is disabled by now is dropped,
      // and SetEnabled queues it again when it is switched on in an active object.
      if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::RunFixedSteps() {
  GameClock& clock = System<GameClock>();
  // Must be above 0, or the loop below would not end.
  const double step = clock.fixedDeltaTime;
  const float frameDelta = clock.deltaTime;
  // Runs as many whole steps as fit and keeps the rest for the next frame: 0.05 accumulated with a
  // step of 0.02 gives two steps and leaves 0.01. The 1e-9 lets a sum that rounding left just
  // under a step still count.
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    clock.inFixedStep = true;
    // Code that reads deltaTime in a fixed step gets the step length; the frame's own value is put
    // back after the loop.
    clock.deltaTime = clock.fixedDeltaTime;
    clock.fixedTime += clock.fixedDeltaTime;
    ++clock.fixedStepCount;
    RunUpdates(fixedUpdates_, &Component::FixedUpdate);
    EachSystem([&](EngineSystem* s) { s->OnFixedStep(clock.fixedDeltaTime); });
    EachSystem([&](EngineSystem* s) { s->OnPostFixedStep(); });
    // Routines waiting on fixed steps resume after the systems have finished this step.
    TickRoutines(Routine::Phase::Fixed);
    clock.inFixedStep = false;
  }
  clock.deltaTime = frameDelta;
}

void Engine::RunUpdates(ComponentList& list, void (Component::*call)()) {
  // Components added during the pass wait for the next frame, as Start must run first.
  const size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    // Read by index on every turn, because a callback may add components and move the storage. A
    // null is the hole of a removed component.
    Component* c = list.items[i];
    if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->owner_->activeInHierarchy()) continue;
    (c->*call)();
  }
}

void Engine::Register(Component* c, unsigned flags) {
  if (flags & GameObject::kUpdate) updates_.Add(c);
  if (flags & GameObject::kFixedUpdate) fixedUpdates_.Add(c);
  if (flags & GameObject::kLateUpdate) lateUpdates_.Add(c);
}

void Engine::QueueStart(Component* c) {
  // A component switched off and on again before its Start ran is still in the queue and must not
  // enter it twice.
  if (c->listSlots_[kStarts] < 0) startQueue_.Add(c);
}

void Engine::ComponentList::Add(Component* c) {
  // Remembering the position lets Remove find the entry without a search; whatever moves entries
  // has to update it, as Compact does.
  c->listSlots_[index] = static_cast<std::int32_t>(items.size());
  items.push_back(c);
}

void Engine::ComponentList::Remove(Component* c) {
  std::int32_t& slot = c->listSlots_[index];
  if (slot < 0) return;
  assert(static_cast<size_t>(slot) < items.size() && items[slot] == c);
  // Leaves a hole instead of erasing: a running pass goes by index, and shifting the entries would
  // make it skip one.
  items[slot] = nullptr;
  slot = -1;
  ++holes;
}

void Engine::ComponentList::Compact(bool force) {
  // Without force, the list is closed up once at least half of it is holes: of 10 entries, 4 holes
  // are left alone and 5 trigger the pass.
  if (holes == 0 || (!force && holes * 2 < items.size())) return;
  size_t kept = 0;
  for (Component* c : items) {
    if (!c) continue;
    c->listSlots_[index] = static_cast<std::int32_t>(kept);
    // Writes in place and keeps the order. The write position cannot overtake the read position,
    // so no unread entry is lost.
    items[kept++] = c;
  }
  items.resize(kept);
  holes = 0;
}

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(name)));
  GameObject* go = objects_.back().get();
  byName_[name].push_back(go);  // the newest object: its list stays in creation order
  go->activeInHierarchy_ = true;
  if (parent) go->transform_.SetParent(parent, false);
  return go;
}

const std::vector<GameObject*>* Engine::ObjectsNamed(std::string_view name) const {
  auto it = byName_.find(name);
  // Lists that become empty are erased, so a result that isn't null has at least one object. The
  // list belongs to byName_ and may change or vanish with a rename or destruction, so don't hold
  // the pointer across either.
  return it == byName_.end() ? nullptr : &it->second;
}

void Engine::Rename(GameObject* go, std::string name) {
  if (go->name_ == name) return;
  auto old = byName_.find(go->name_);
  if (old != byName_.end()) {
    std::erase(old->second, go);
    if (old->second.empty()) byName_.erase(old);
  }
  go->name_ = std::move(name);
  // Instance ids grow with creation, so they place the object among its new namesakes.
  std::vector<GameObject*>& list = byName_[go->name_];
  // Keeps the list in creation order: an object with id 5 renamed to a name held by 3 and 9 goes
  // between them.
  auto at = std::lower_bound(list.begin(), list.end(), go, [](const GameObject* a, const GameObject* b) {
    return a->GetInstanceID() < b->GetInstanceID();
  });
  list.insert(at, go);
}

// ---- destruction ----

void Engine::QueueDestroy(GameObject* go, float delay) {
  if (!go || go->destroyPending_) return;
  if (delay > 0) {
    // A delayed request does not mark the object, so it can still be destroyed sooner; the Ref is
    // then empty when this entry falls due.
    destroys_.push_back({Ref<GameObject>(go), {}, Time::timeAsDouble() + delay});
    return;
  }
  go->destroyPending_ = true;
  // A due time of -1 stands for the end of this frame, whatever the clock says.
  destroys_.push_back({Ref<GameObject>(go), {}, -1});
}

void Engine::QueueDestroy(Component* c, float delay) {
  if (!c || c->destroyed_) return;
  destroys_.push_back({{}, Ref<Component>(c), delay > 0 ? Time::timeAsDouble() + delay : -1});
}

void Engine::EndOfFrame() {
  std::vector<GameObject*> roots;
  std::vector<Component*> comps;
  std::vector<PendingDestroy> later;
  for (PendingDestroy& d : destroys_) {
    // Entries not yet due are carried over. Due ones whose target is already gone match neither
    // branch below and are dropped.
    bool due = d.due < 0 || Time::timeAsDouble() + kInvokeSlack >= d.due;
    if (!due) {
      later.push_back(d);
    } else if (GameObject* go = d.object.Get()) {
      go->destroyPending_ = true;
      roots.push_back(go);
    } else if (Component* c = d.component.Get()) {
      comps.push_back(c);
    }
  }
  // Replaced before DestroyNow runs, so requests made by OnDisable or OnDestroy land in the new
  // list and are not lost.
  destroys_ = std::move(later);
  if (!roots.empty() || !comps.empty()) DestroyNow(std::move(roots), std::move(comps));
  PurgeStoppedRoutines();
  CompactLists(false);
  // A pending scene load waits until this frame's destruction is done and the lists are tidy.
  SceneManager::ProcessPendingLoad();
  EachSystem([&](EngineSystem* s) { s->OnFrameEnd(); });
}

void Engine::DestroySceneObjects() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_) {
    // Children go with their root, so the mark counts on roots alone: a persistent root keeps its
    // whole subtree, and a persistent child falls with an ordinary root.
    if (!o->transform_.parent() && !o->persistent_) roots.push_back(o.get());
  }
  DestroyNow(std::move(roots), {});
  destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                 [](const PendingDestroy& d) { return !d.object && !d.component; }),
                  destroys_.end());
  PurgeStoppedRoutines();
  CompactLists(true);
}

void Engine::DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> components) {
  // Collect whole subtrees, parents before children; a root inside another's subtree (or
  // holding one collected before) is taken once.
  std::vector<GameObject*> dying;
  // Besides preventing double visits, the set tells the later steps which objects are dying.
  std::unordered_set<const GameObject*> collected;
  for (GameObject* r : roots) {
    std::vector<GameObject*> stack{r};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (!collected.insert(g).second) continue;
      g->destroyPending_ = true;
      dying.push_back(g);
      for (Transform* c : g->transform_.children()) stack.push_back(c->gameObject());
    }
  }
  for (GameObject* g : dying) {
    for (auto& c : g->components_) components.push_back(c.get());
  }
  // OnDisable for all, then OnDestroy for all, so teardown code still sees its neighbours.
  for (Component* c : components) {
    if (c->destroyed_) continue;
    if (c->enableCalled_) {
      // Cleared before the call, so disabling the component inside OnDisable does not run the hook
      // again.
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  for (Component* c : components) {
    // A component queued by itself and also held by a dying object is listed twice; the second
    // entry is skipped here.
    if (c->destroyed_) continue;
    // Set before OnDestroy, so SetEnabled called from there runs no hooks and StartRoutine
    // refuses.
    c->destroyed_ = true;
    // A component that was never awake has nothing to tear down and gets no OnDestroy.
    if (c->awoken_) c->OnDestroy();
    ForgetComponent(c);
  }
  // Components removed on their own (their object lives on).
  for (Component* c : components) {
    GameObject* g = c->owner_;
    // Components of dying objects stay in place until the object itself is freed.
    if (g->destroyPending_) continue;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      if (g->components_[i].get() == c) {
        c->EndLifetime();
        g->components_.erase(g->components_.begin() + i);
        // componentMeta_ runs parallel to components_, so both must lose the same index.
        g->componentMeta_.erase(g->componentMeta_.begin() + i);
        g->RecountNotices();
        break;
      }
    }
  }
  if (dying.empty()) return;
  // Each name the dying carry is closed up once, however many of them share it.
  std::unordered_set<std::string_view> names;
  // The views point into the objects' own names, which is sound because the objects are freed
  // further down.
  for (GameObject* g : dying) names.insert(g->name_);
  for (std::string_view n : names) {
    auto it = byName_.find(n);
    if (it == byName_.end()) continue;
    std::erase_if(it->second, [&](const GameObject* g) { return collected.contains(g); });
    if (it->second.empty()) byName_.erase(it);
  }
  for (GameObject* g : dying) {
    for (auto& c : g->components_) c->EndLifetime();
    // Ends the lifetime but not the memory: the parent links are still read below, and objects_
    // frees the object last.
    g->Kill();
  }
  // Each surviving parent closes up its child list once, however many children it lost.
  std::vector<Transform*> parents;
  std::unordered_set<const Transform*> seenParents;
  for (GameObject* g : dying) {
    Transform* p = g->transform_.parent();
    // A parent that is dying too needs no tidy child list, so just the surviving ones are
    // collected.
    if (p && !collected.contains(p->gameObject()) && seenParents.insert(p).second) parents.push_back(p);
  }
  for (Transform* p : parents) {
    std::erase_if(p->children_, [&](Transform* c) { return collected.contains(c->gameObject()); });
  }
  // Releases the routines that ForgetComponent stopped, before the memory of their owners goes.
  PurgeStoppedRoutines();
  // Both tests are needed: an object queued by an OnDestroy in this very pass is also marked
  // pending but still has its lifetime token, and must stay for the call below.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_ && !o->LifetimeToken(); }),
                 objects_.end());
  // Later destructions of an OnDestroy may have queued more.
  if (!destroys_.empty()) {
    std::vector<GameObject*> more;
    for (PendingDestroy& d : destroys_) {
      if (d.due < 0 && d.object) more.push_back(d.object.Get());
    }
    if (!more.empty()) {
      // Removed before the recursive call, so that call finds just what its own hooks queue.
      // Delayed requests and single components stay queued for EndOfFrame.
      destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                     [](const PendingDestroy& d) { return d.due < 0 && d.object; }),
                      destroys_.end());
      DestroyNow(std::move(more), {});
    }
  }
}

// Touches only C's own entries: no list is searched unless C has something in it.
void Engine::ForgetComponent(Component* c) {
  StopRoutines(c, nullptr);
  CancelInvokes(c, nullptr);
  for (ComponentList* list : {&updates_, &fixedUpdates_, &lateUpdates_, &startQueue_}) list->Remove(c);
}

void Engine::CompactLists(bool force) {
  for (ComponentList* list : {&updates_, &fixedUpdates_, &lateUpdates_, &startQueue_}) list->Compact(force);
}

// ---- delayed calls ----

void Engine::ScheduleInvoke(Component* c, const std::string& name, double delay, double repeat) {
  // A negative delay counts as 0. The Ref tells whether the component still lives, while the plain
  // pointer serves as a key for comparing.
  invokes_.push_back({Ref<Component>(c), c, name, Time::timeAsDouble() + std::max(0.0, delay), repeat});
  ++c->invokeEntries_;
}

void Engine::CancelInvokes(const Component* c, const std::string* name) {
  if (!c || c->invokeEntries_ == 0) return;
  for (PendingInvoke& p : invokes_) {
    // Entries are flagged here and erased in RunInvokes, because an operation may cancel while
    // that function is at work. The component's count therefore stays up until then.
    if (p.key == c && (!name || p.name == *name)) p.cancelled = true;
  }
}

bool Engine::HasInvokes(const Component* c, const std::string* name) const {
  if (!c || c->invokeEntries_ == 0) return false;
  for (const PendingInvoke& p : invokes_) {
    if (!p.cancelled && p.key == c && p.target && (!name || p.name == *name)) return true;
  }
  return false;
}

void Engine::RunInvokes() {
  // Due calls in due order; calls scheduled while running wait for a later frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < invokes_.size(); ++i) {
    if (!invokes_[i].cancelled && Time::timeAsDouble() + kInvokeSlack >= invokes_[i].due) due.push_back(i);
  }
  // The stable sort keeps calls with equal due times in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
  // The calls are copied out first, since an operation may schedule more and move the storage of
  // invokes_.
  std::vector<std::pair<Ref<Component>, std::string>> calls;
  for (size_t i : due) {
    PendingInvoke& p = invokes_[i];
    calls.push_back({p.target, p.name});
    if (p.repeat > 0) {
      p.due += p.repeat;
      // After a long frame the missed repeats are dropped, not caught up. Due at 1.0 with a repeat
      // of 0.1 and the clock at 1.35, the next time would be 1.1, which has passed, so it becomes
      // 1.45.
      if (p.due + kInvokeSlack <= Time::timeAsDouble()) p.due = Time::timeAsDouble() + p.repeat;
    } else {
      // Flagged before the operation runs, so IsInvoking asked from inside it no longer counts
      // this call.
      p.cancelled = true;
    }
  }
  for (auto& [target, name] : calls) {
    Component* c = target.Get();
    // An earlier call in this batch may have destroyed the target.
    if (!c || c->destroyed_) continue;
    if (!c->CallBound(name)) {
      Log::Warning(Str("Trying to Invoke method: ", c->name(), ".", name, " couldn't be called."));
    }
  }
  std::erase_if(invokes_, [](const PendingInvoke& p) {
    if (!p.cancelled && p.target) return false;
    if (Component* c = p.target.Get()) --c->invokeEntries_;  // a destroyed one keeps no count
    return true;
  });
}

// ---- routines ----

RoutineId Engine::StartRoutine(Component* owner, Routine routine, const std::string& name) {
  if (!routine.Valid()) return 0;
  auto entry = std::make_unique<RunningRoutine>();
  entry->id = nextRoutineId_++;
  entry->owner = Ref<Component>(owner);
  entry->key = owner;
  entry->name = name;
  entry->routine = std::move(routine);
  if (owner) ++owner->routineEntries_;
  RunningRoutine* raw = entry.get();
  routines_.push_back(std::move(entry));
  // While the depth is above 0 nothing is purged, so a routine that starts or stops others, or
  // itself, is not freed while it runs.
  ++routineDepth_;
  // The first stretch runs at once, inside the StartRoutine call. Routines started from it may
  // grow routines_, but raw stays valid because each entry has its own allocation.
  raw->routine.Begin();
  --routineDepth_;
  if (raw->routine.Done()) raw->stopped = true;
  // Read before the purge, which frees the entry if the routine has already finished. The caller
  // gets an id even then, and RoutineRunning answers false for it.
  RoutineId id = raw->id;
  if (routineDepth_ == 0) PurgeStoppedRoutines();
  return id;
}

void Engine::StopRoutines(const Component* owner, const std::string* name) {
  if (!owner || owner->routineEntries_ == 0) return;
  for (auto& r : routines_) {
    // Stopping just sets a flag, as the routine may be the one running now; PurgeStoppedRoutines
    // frees it later.
    if (r->key == owner && (!name || r->name == *name)) r->stopped = true;
  }
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& r : routines_) {
    if (r->id == id) r->stopped = true;
  }
}

bool Engine::RoutineRunning(RoutineId id) const {
  for (const auto& r : routines_) {
    if (r->id == id) return !r->stopped;
  }
  return false;
}

void Engine::TickRoutines(Routine::Phase phase) {
  ++routineDepth_;
  // The size is read again on every turn, so routines started during the pass are appended and
  // ticked in it too.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RunningRoutine* r = routines_[i].get();
    if (r->stopped) continue;
    // Catches routines whose owner has gone without stopping them.
    if (!r->owner) {
      r->stopped = true;
      continue;
    }
    if (r->routine.Tick(phase)) r->stopped = true;
  }
  --routineDepth_;
  if (routineDepth_ == 0) PurgeStoppedRoutines();
}

void Engine::PurgeStoppedRoutines() {
  // An outer StartRoutine or TickRoutines is still using the list; it purges itself when the depth
  // is back to 0.
  if (routineDepth_ > 0) return;
  std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) {
    if (!r->stopped) return false;
    if (Component* c = r->owner.Get()) --c->routineEntries_;  // a destroyed one keeps no count
    return true;
  });
}

void Engine::NotifySceneUnload() {
  EachSystem([](EngineSystem* s) { s->OnSceneUnload(); });
}

void Engine::NotifySceneLoaded() {
  EachSystem([](EngineSystem* s) { s->OnSceneLoaded(); });
}

}  // namespace dm

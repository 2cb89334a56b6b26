// Scene registry (the process's) and end-of-frame loading (the running engine's).
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace dm {
namespace {
struct Entry {
  std::string name;
  int buildIndex;
  SceneManager::Builder builder;
};

// The builders are the program's, registered once at start-up: they outlive every engine.
std::vector<Entry>& Scenes() {
  static std::vector<Entry> scenes;
  return scenes;
}

}  // namespace

// What one engine has loaded and is about to load, and who hears of it.
class SceneRuntime final : public EngineSystem {
 public:
  Scene active;
  // Negative means that no load is due; ProcessPendingLoad tests this first.
  int pendingIndex = -1;
  std::shared_ptr<AsyncOperation> pendingOp;
  int asyncFramesLeft = 0;
  std::map<int, SceneManager::LoadedListener> listeners;
  int nextListener = 1;
};

namespace {

SceneRuntime& S() { return Engine::Get().System<SceneRuntime>(); }

// Apart from State: registrations and fresh engines do not forget them.
std::vector<void (*)()>& SettingsResets() {
  static std::vector<void (*)()> resets;
  return resets;
}

// The pointer leads into the registry's vector, so it holds only until the next Register or
// ClearRegistrations.
const Entry* FindByName(const std::string& name) {
  for (const Entry& e : Scenes()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

const Entry* FindByIndex(int index) {
  for (const Entry& e : Scenes()) {
    if (e.buildIndex == index) return &e;
  }
  return nullptr;
}

// An asynchronous load shows progress for this many frames before it swaps scenes.
constexpr int kAsyncFrames = 4;

// Expects a non-null entry, which the callers check. There is one pending slot, so the latest
// request wins. Only the index is kept and the entry is looked up again when the load runs, so a
// scene registered anew in between is built with its new builder.
std::shared_ptr<AsyncOperation> Queue(const Entry* e, bool async) {
  SceneRuntime& s = S();
  // Marking the replaced operation done frees a routine that waits on it; its progress stays where
  // it was.
  if (s.pendingOp && !s.pendingOp->isDone) s.pendingOp->isDone = true;  // superseded
  s.pendingIndex = e->buildIndex;
  s.pendingOp = std::make_shared<AsyncOperation>();
  s.asyncFramesLeft = async ? kAsyncFrames : 0;
  return s.pendingOp;
}
}  // namespace

void SceneManager::Register(const std::string& name, int buildIndex, Builder builder) {
  std::vector<Entry>& scenes = Scenes();
  // Takes one past the highest index, not the first gap: with 0 and 4 registered the result is 5.
  // The scene being replaced still counts here, so registering the scene at 4 again without an
  // index moves it to 5.
  if (buildIndex < 0) {
    buildIndex = 0;
    for (const Entry& e : scenes) buildIndex = std::max(buildIndex, e.buildIndex + 1);
  }
  // One call can remove two entries: with A at 0 and B at 1, registering A at 1 drops both before
  // adding the new one.
  std::erase_if(scenes, [&](const Entry& e) { return e.name == name || e.buildIndex == buildIndex; });
  scenes.push_back({name, buildIndex, std::move(builder)});
}

void SceneManager::ClearRegistrations() { Scenes().clear(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Scenes().size()); }

Scene SceneManager::GetSceneByName(const std::string& name) {
  const Entry* e = FindByName(name);
  return e ? Scene{e->name, e->buildIndex} : Scene{};
}

Scene SceneManager::GetSceneByBuildIndex(int index) {
  const Entry* e = FindByIndex(index);
  return e ? Scene{e->name, e->buildIndex} : Scene{};
}

bool SceneManager::LoadScene(const std::string& name) {
  const Entry* e = FindByName(name);
  if (!e) {
    Log::Error(Str("Scene '", name, "' couldn't be loaded because it has not been registered."));
    return false;
  }
  // Nothing is swapped yet; the current scene's objects live on until ProcessPendingLoad runs.
  Queue(e, false);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  const Entry* e = FindByIndex(buildIndex);
  if (!e) {
    Log::Error(Str("Scene with build index ", buildIndex, " couldn't be loaded because it has not been registered."));
    return false;
  }
  Queue(e, false);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  const Entry* e = FindByName(name);
  if (!e) {
    Log::Error(Str("Scene '", name, "' couldn't be loaded because it has not been registered."));
    return nullptr;
  }
  return Queue(e, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const Entry* e = FindByIndex(buildIndex);
  if (!e) {
    Log::Error(Str("Scene with build index ", buildIndex, " couldn't be loaded because it has not been registered."));
    return nullptr;
  }
  return Queue(e, true);
}

Scene SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::AddSceneSettingsReset(void (*reset)()) {
  // Duplicates are not filtered, so a function added twice runs twice per load.
  if (reset) SettingsResets().push_back(reset);
  return true;
}

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
  // Ids count up from 1 and are not reused within an engine, so an old id cannot remove a newer
  // listener.
  int id = S().nextListener++;
  S().listeners[id] = std::move(listener);
  return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  // Safe after Shutdown: the listeners went with that engine.
  if (SceneRuntime* s = Engine::Current<SceneRuntime>()) s->listeners.erase(id);
}

bool SceneManager::ProcessPendingLoad() {
  SceneRuntime* running = Engine::Current<SceneRuntime>();
  if (!running) return false;  // nothing was ever asked of this engine
  SceneRuntime& s = *running;
  if (s.pendingIndex < 0) return false;
  // An asynchronous load spends four calls here, reporting 0.225, 0.45, 0.675 and 0.9. The fifth
  // call can swap the scenes.
  if (s.asyncFramesLeft > 0) {
    --s.asyncFramesLeft;
    s.pendingOp->progress = 0.9f * (1.0f - static_cast<float>(s.asyncFramesLeft) / kAsyncFrames);
    return false;
  }
  // The request stays pending while activation is held back, and the flag is read again on each
  // call.
  if (!s.pendingOp->allowSceneActivation) {
    s.pendingOp->progress = 0.9f;
    return false;
  }
  const Entry* e = FindByIndex(s.pendingIndex);
  auto op = s.pendingOp;
  // The slot is emptied before the builder and listeners run, so a load they request is kept for a
  // later call instead of being wiped. The local op keeps the operation alive until it is marked
  // done.
  s.pendingIndex = -1;
  s.pendingOp.reset();
  if (!e) return false;
  Builder builder = e->builder;  // the registry may change while building
  Scene scene{e->name, e->buildIndex};

  Engine& engine = Engine::Get();
  // The order matters: the unload notice goes out before the old objects are destroyed, and the
  // settings are reset before the builder can apply its own. The active scene is set first too, so
  // GetActiveScene already names the new scene inside the builder.
  engine.NotifySceneUnload();
  engine.DestroySceneObjects();
  for (auto reset : SettingsResets()) reset();
  s.active = scene;
  if (builder) builder();
  engine.NotifySceneLoaded();
  op->progress = 1;
  op->isDone = true;
  Log::Info(Str("Loaded scene '", scene.name, "'."));
  // Iterates over a copy because a listener may add or remove listeners. One removed during this
  // round is still called, and one added waits for the next load.
  auto listeners = s.listeners;
  for (auto& [id, l] : listeners) {
    if (l) l(scene);
  }
  return true;
}

}  // namespace dm

// Scenes registered by name and build index, each with a builder that makes its objects.
// Loads happen at the end of the frame; an asynchronous load reports progress over a few
// frames first, so a loading bar can be seen moving. The registry is the program's and
// outlives engines; the active scene, pending load and listeners are the running engine's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dm {

struct Scene {
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return buildIndex >= 0; }
};

class AsyncOperation {
 public:
  float progress = 0;  // 0 to 0.9 while loading, 1 once the scene is in place
  bool isDone = false;
  // While false, the load holds at 0.9 (the scene is ready but not shown).
  bool allowSceneActivation = true;
  bool IsDone() const { return isDone; }
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  using LoadedListener = std::function<void(const Scene&)>;

  // Registers (or replaces) a scene; BUILDINDEX -1 takes the next free index.
  static void Register(const std::string& name, int buildIndex, Builder builder);
  static void ClearRegistrations();
  static int sceneCountInBuildSettings();
  static Scene GetSceneByName(const std::string& name);
  static Scene GetSceneByBuildIndex(int index);

  // False (with an error line) for an unknown scene; otherwise loads at the end of the frame.
  static bool LoadScene(const std::string& name);
  static bool LoadScene(int buildIndex);
  // Null for an unknown scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene GetActiveScene();

  // Scene-wide settings that another library keeps (sky and fog, gravity): RESET puts them
  // back to their defaults before every scene is built, so one scene's fog never shows in
  // the next. Libraries register once, at start-up; the result only lets them do so from a
  // static initializer.
  static bool AddSceneSettingsReset(void (*reset)());

  // Called after the new scene's objects exist and have woken, before their Start.
  static int AddSceneLoadedListener(LoadedListener listener);
  static void RemoveSceneLoadedListener(int id);

  // Engine: runs a due load now (end of frame); true when a scene was loaded.
  static bool ProcessPendingLoad();
};

}  // namespace dm

// Scene registration: the first scene (index 0), the menu (index 1, "Menu"), then the
// race scenes. The scenes' contents come from src/content.
#include "app/game_scenes.h"

#include "app/headless_runner.h"

#include "content/levels/level_table.h"
#include "content/menu/menu_scene.h"
#include "content/promo/first_scene.h"
#include "content/track/race_scene_setup.h"
#include "content/track/race_scenes.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "frontend/menu_manager.h"

namespace dm::app {

void RegisterGameScenes() {
  SceneManager::Register("First", 0, [] {
    Log::Info("First scene started.");
    content::BuildFirstScene();
  });
  SceneManager::Register("Menu", 1, [] {
    Log::Info("Menu scene started.");
    content::BuildMenuScene();
    content::BuildMenuPromoPages();
  });
  // A stop request (Ctrl-C, SIGTERM) ends a track load in progress.
  int races = content::RegisterRaceScenes(content::FillRaceScene, StopRequested);
  Log::Info(Str(races, " race scenes registered."));
}

void PrepareSceneLevel(const std::string& scene) {
  const std::vector<content::LevelRow> levels = content::LoadLevelTable();
  const content::LevelRow* row = content::LevelOnScene(levels, scene, MenuManager::CurrentLevel);
  if (!row) return;
  MenuManager::CurrentLevel = row->level;
  MenuManager::CurrentLevelReward = row->price;
  Log::Info(Str("Scene ", scene, " runs as level ", row->level, " (reward ", row->price, ")."));
}

}  // namespace dm::app

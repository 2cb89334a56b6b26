// The promotion tests' engine, scenes and hub.
#include "promo_fixture.h"

#include <chrono>
#include <thread>

#include "content/promo/first_scene.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/platform/services/plugin_bridge.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "frontend/player_data.h"
#include "frontend/pref_keys.h"

namespace dm::test {

// Gives each test a fresh engine with empty preferences, no coins, links recorded but not opened,
// and a simulated network. A test then either calls StartGame, which registers both scenes and
// loads the first, or MakeHub, which skips the start-up.
void PromoTest::SetUp() {
  EngineTest::SetUp();
  Prefs::DeleteAll();
  PlayerData::currency = 0;
  PluginBridge::Reset();
  Settings::Set("open_links", "false");
  Settings::Set("network", "wifi");
  Settings::Set("ads_load_seconds", "0.5");
}

void PromoTest::TearDown() {
  EngineTest::TearDown();
  SceneManager::ClearRegistrations();
  Prefs::DeleteAll();
}

void PromoTest::RegisterScenes() {
  SceneManager::Register("First", 0, [] { content::BuildFirstScene(); });
  SceneManager::Register("Menu", 1, [] {
    GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    content::BuildMenuPromoPages();
  });
}

void PromoTest::StartGame() {
  RegisterScenes();
  SceneManager::LoadScene(0);
  Frames(2);  // the load, then the first scene's Start
}

// Game time is counted as 60 frames a second, so 10 s means at most 600 frames. The condition is
// tested before each frame and once more after the last.
bool PromoTest::RunUntil(const std::function<bool()>& pred, double seconds) {
  const int frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    if (pred()) return true;
    Frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return pred();
}

AdManager& PromoTest::MakeHub() {
  Prefs::SetString(PrefKeys::kIsGotWelcomeGift, PrefKeys::kFlagTrue);
  GameObject* go = GameObject::Create("Hub");
  // Kept inactive while the component is added, so that IsMenuLoaded is already set when
  // activation starts the hub.
  go->SetActive(false);
  auto* hub = go->AddComponent<AdManager>();
  hub->IsMenuLoaded = true;
  go->SetActive(true);
  Frames(1);
  return *hub;
}

bool PromoTest::InMenu() const { return SceneManager::GetActiveScene().buildIndex == 1; }

}  // namespace dm::test

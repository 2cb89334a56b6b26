// The menu scene: trucks and levels from the tables, the showroom stage, the pages, and the
// menu controller wired to what sits above the front end (reached through published
// instances, each tested before use).
#include "content/menu/menu_scene.h"

#include <map>

#include "content/levels/level_table.h"
#include "content/menu/menu_pages.h"
#include "content/menu/showroom_stage.h"
#include "content/menu/track_preview.h"
#include "content/menu/truck_catalogue.h"
#include "content/sound/game_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "frontend/menu_manager.h"
#include "promo/ad_manager.h"
#include "promo/admanager.h"
#include "promo/callbacks_controller.h"
#include "race/levelmanager.h"
#include "vehicle/sound_manager.h"

namespace dm::content {
namespace {

// While the screen fade covers anything, it takes the pointer: a press during a page change
// would act on a page the player cannot see yet.
class FadeBlocksPointer : public Component {
 public:
  void LateUpdate() override {
    // Set from the current alpha on each late update: at 0.5 the fade catches presses, at 0.01 it
    // lets them through. The small threshold frees the page without waiting for an exact zero.
    // Needs the fade's Image on the same object.
    if (auto* fade = GetComponent<Image>()) fade->raycastTarget = fade->color().a > 0.02f;
  }
};

// Joins table rows with the built stage by index: stage.trucks must hold one entry per truck, in
// the same order, as the index is not checked. Records are appended, so a second call on the same
// menu would double the lists.
void FillRecords(MenuManager& menu, const std::vector<TruckSettings>& trucks, const ShowroomStage& stage,
                 const std::vector<LevelRow>& levels) {
  for (size_t i = 0; i < trucks.size(); ++i) {
    const TruckSettings& t = trucks[i];
    const ShowroomStats stats = ComputeShowroomStats(t);
    MenuVehicle v;
    v.name = t.name;
    v.resourceName = t.resourceName;
    v.price = t.price;
    v.vehicle = stage.trucks[i].root;
    v.PersonBody = stage.trucks[i].personMaterial;
    v.vehicleBody = stage.trucks[i].bodyMaterial;
    v.VehicleRims = stage.trucks[i].rimMaterial;
    v.speed = stats.speed;
    v.acceleration = stats.acceleration;
    v.handling = stats.handling;
    v.braking = stats.braking;
    menu.menuVehicles.push_back(v);
    // Grows in step with menuVehicles, so the same index gives a truck's record and its display
    // name.
    menu.DummyVehicleNames.push_back(t.displayName);
  }
  std::vector<std::string> scenes;
  for (const LevelRow& row : levels) scenes.push_back(row.sceneName);
  // The previews are requested in one call for all scenes and then looked up by scene name, so two
  // levels on the same scene share a picture.
  const std::map<std::string, TexturePtr> previews = TrackPreviews(scenes);
  for (const LevelRow& row : levels) {
    MenuTrack t;
    t.name = row.name;
    t.trackLength = row.trackLength;
    t.sceneName = row.sceneName;
    // at() throws if a scene has no entry, so TrackPreviews must return one for every name it was
    // given.
    t.image = previews.at(row.sceneName);
    t.raceType = row.raceType;
    t.aiDifficulty = row.aiDifficulty;
    t.laps = row.laps;
    t.aiCount = row.aiCount;
    t.price = row.price;
    menu.menuTracks.push_back(t);
  }
}

// The lambdas look up the published instances when they are called, not now. The managers may
// therefore appear, change or go away after the wiring, and a link without its manager does
// nothing.
void WireLinks(MenuManager& menu) {
  MenuLinks& links = menu.links;
  links.pageEvent = [](PageType page, int level, int score) {
    if (AdManager::instance) AdManager::instance->RunActions(page, level, score);
  };
  links.showMoreGames = [] {
    if (AdManager::instance) AdManager::instance->ShowMoreGames();
  };
  links.showAchievements = [] {
    if (AdManager::instance) AdManager::instance->ShowAchievements();
  };
  links.showLeaderBoards = [] {
    if (AdManager::instance) AdManager::instance->ShowLeaderBoards();
  };
  links.showInterstitial = [] {
    if (admanager::instance) admanager::instance->ShowGenericVideoAd();
  };
  links.showRewarded = [](int kind) {
    if (admanager::instance) admanager::instance->ShowRewardedVideAdGeneric(kind);
  };
  // Goes through a static member, so there is no instance to test here.
  links.grantCoins = [](int coins) { CallbacksController::myAdder(coins); };
  links.playClick = [] {
    // The name has to match the key given to additionalGameSounds in BuildMenuScene.
    if (SoundManager::instance) SoundManager::instance->PlaySound("Button", true);
  };
  links.applyVolume = [] {
    if (SoundManager::instance) SoundManager::instance->SetVolume();
  };
  // A static member of MenuManager and not part of links, so it is shared by all menus. The level
  // number is read at each call, so later changes to it are seen.
  MenuManager::retryLevel = [] { return Levelmanager::RetryLevelNum; };
}

}  // namespace

// Loads the tables, builds the stage from them, fills the menu's records, and then builds the
// pages, which read those records. The same truck list goes to each step, which keeps the indices
// of trucks, stage entries and records equal.
void BuildMenuScene() {
  const std::vector<TruckSettings> trucks = LoadTruckTable();
  const std::vector<LevelRow> levels = LoadLevelTable();
  const ShowroomStage stage = BuildShowroomStage(trucks);

  GameObject* sounds = GameObject::Create("SoundManager");
  // The source must not start by itself; playback is left to the sound manager added next to it.
  sounds->AddComponent<AudioSource>()->playOnAwake = false;
  auto* soundManager = sounds->AddComponent<SoundManager>();
  // The manager's playlist starts at the scene start; the click is its named effect.
  soundManager->backgroundMusic = {LoadGameSound("music_menu")};
  soundManager->musicVolume = 0.55f;
  soundManager->additionalGameSounds = {{"Button", LoadGameSound("button_click")}};

  Canvas* canvas = UiBuilder::CreateCanvas("MenuCanvas", 0);
  auto* menu = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
  // Both fill steps come before the pages, because the choice rows create buttons just for items
  // already in the menu's lists.
  FillRecords(*menu, trucks, stage, levels);
  FillMenuCatalogue(*menu, trucks);
  menu->MainMenuCamera = stage.mainMenuCamera;
  menu->SecondCamera = stage.secondCamera;
  menu->particle = stage.particle;

  Transform* ui = canvas->transform();
  BuildMainPage(*menu, ui);
  BuildVehiclePage(*menu, ui, trucks);
  BuildTrackPage(*menu, ui);
  BuildCustomizePage(*menu, ui);
  BuildSharedWidgets(*menu, ui);
  BuildSettingsPage(*menu, ui);
  BuildLoadingPage(*menu, ui);
  BuildPrompt(*menu, ui);
  // Created after the prompt so that the fade covers it too. The blocker goes on the fade's own
  // object, where it finds the Image.
  menu->screenFade = UiBuilder::CreateScreenFade("screenFade", ui);
  menu->screenFade->gameObject()->AddComponent<FadeBlocksPointer>();
  // Quicker than the controller's default: about 0.8 s to cover and as long to uncover.
  menu->fadeSpeed = 1.2f;
  WireLinks(*menu);
  Log::Info(Str("Menu scene: ", menu->menuVehicles.size(), " trucks, ", menu->menuTracks.size(), " levels."));
}

}  // namespace dm::content

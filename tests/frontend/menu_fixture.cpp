// The bare menu scene of the menu tests.
#include "menu_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "frontend/player_data.h"

namespace dm::test {
namespace {

// The parent is given at creation, and the RectTransform makes the object a layout node that can
// serve as a panel or carry a widget.
GameObject* Node(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  return go;
}

// Adds the bare component to a new node. Unlike the UiBuilder functions, this fixture wires up no
// labels, handles or check marks, so menu tests should rely on values and handlers, not on those
// parts.
template <class T>
T* Widget(const std::string& name, Transform* parent) {
  return Node(name, parent)->AddComponent<T>();
}

}  // namespace

// The menu's static fields outlive a test, so they are put back here along with the stored
// preferences. Vehicle index 0 is Mule in the list BuildMenu makes.
void MenuTest::SetUp() {
  EngineTest::SetUp();
  Prefs::Close();
  Prefs::DeleteAll();
  PlayerData::currency = 0;
  MenuManager::vehicleIndex = 0;
  MenuManager::CurrentLevel = 1;
  MenuManager::CurrentLevelReward = 1;
  MenuManager::ComingForUpgrade = false;
  MenuManager::retryLevel = nullptr;
}

// Preferences and statics are cleared again so that a later test with another fixture does not
// inherit them.
void MenuTest::TearDown() {
  Prefs::DeleteAll();
  MenuManager::retryLevel = nullptr;
  MenuManager::ComingForUpgrade = false;
  EngineTest::TearDown();
}

// Wires a whole menu but runs no frame. A test can therefore still add paints, kits or link
// callbacks that must be there when the menu starts. The result is also kept in the fixture's menu
// field, which SettleFades reads.
MenuManager* MenuTest::BuildMenu() {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  Transform* ui = canvasObject->transform();
  // The manager sits on an object of its own outside the canvas, so destroying it leaves the
  // canvas and widgets in the scene.
  menu = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
  MenuManager& m = *menu;

  m.mainPanel = Node("mainPanel", ui);
  m.vehicleSelectPanel = Node("vehicleSelectPanel", ui);
  m.trackSelectPanel = Node("trackSelectPanel", ui);
  m.customizePanel = Node("customizePanel", ui);
  m.settingsPanel = Node("settingsPanel", ui);
  m.loadingPanel = Node("loadingPanel", ui);
  m.promptPanel = Node("promptPanel", ui);
  // The prompt starts hidden. Its texts and both buttons are made as its children below, so they
  // appear and vanish with it.
  m.promptPanel->SetActive(false);
  m.vehicleStats = Node("vehicleStats", ui);
  m.particle = GameObject::Create("particle");
  m.QuickLock = Node("QuickLock", ui);
  m.MainMenuCamera = GameObject::Create("MainMenuCamera");
  m.MainMenuCamera->transform()->SetPosition({0, 2, -85});
  m.SecondCamera = GameObject::Create("SecondCamera");
  m.SecondCamera->SetActive(false);
  m.colorsPanel = Node("colorsPanel", ui);

  m.playerCurrency = Widget<Text>("playerCurrency", ui);
  m.LS_Currency = Widget<Text>("LS_Currency", ui);
  m.Settings_Currency = Widget<Text>("Settings_Currency", ui);
  m.menuState = Widget<Text>("menuState", ui);
  m.loadingBar = Widget<Image>("loadingBar", ui);
  m.promptTitle = Widget<Text>("promptTitle", m.promptPanel->transform());
  m.promptText = Widget<Text>("promptText", m.promptPanel->transform());
  m.accept = Widget<Button>("accept", m.promptPanel->transform());
  m.cancel = Widget<Button>("cancel", m.promptPanel->transform());
  m.itemPrice = Widget<Text>("itemPrice", ui);
  m.locked = Widget<Image>("locked", ui);
  m.cart = Widget<Image>("cart", ui);
  m.nextArrow = Widget<Button>("nextArrow", ui);
  m.prevArrow = Widget<Button>("prevArrow", ui);
  m.screenFade = Widget<Image>("screenFade", ui);
  // Fully transparent, the state SettleFades takes to mean that no fade is running.
  m.screenFade->SetColor(Color(0, 0, 0, 0));

  m.trackImage = Widget<Image>("trackImage", m.trackSelectPanel->transform());
  // All of these texts share one object name, so reach them through the menu's fields and not by a
  // search for the name.
  for (auto* field : {&m.trackName, &m.raceType, &m.lapCount, &m.aiCount, &m.Levelrewardtxt, &m.bestTime, &m.trackLength,
                      &m.aiDifficultyText}) {
    *field = Widget<Text>("trackText", m.trackSelectPanel->transform());
  }
  m.buyTrackButton = Widget<Button>("buyTrackButton", m.trackSelectPanel->transform());

  m.vehicleName = Widget<Text>("vehicleName", m.vehicleSelectPanel->transform());
  m.DummyVehicleNameText = Widget<Text>("DummyVehicleNameText", m.vehicleSelectPanel->transform());
  m.buyVehicleButton = Widget<Button>("buyVehicleButton", m.vehicleSelectPanel->transform());
  m.customizeButton = Widget<Button>("customizeButton", m.vehicleSelectPanel->transform());
  m.speed = Widget<Image>("speed", m.vehicleStats->transform());
  m.accel = Widget<Image>("accel", m.vehicleStats->transform());
  m.handling = Widget<Image>("handling", m.vehicleStats->transform());
  m.braking = Widget<Image>("braking", m.vehicleStats->transform());
  // The bars start empty, so any fill seen later was put there by the menu.
  for (Image* bar : {m.speed.Get(), m.accel.Get(), m.handling.Get(), m.braking.Get()}) {
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(0);
  }
  m.apply = Widget<Button>("apply", m.customizePanel->transform());
  m.buy = Widget<Button>("buy", m.customizePanel->transform());

  m.playerName = Widget<InputField>("playerName", m.settingsPanel->transform());
  m.masterVolume = Widget<Slider>("masterVolume", m.settingsPanel->transform());
  m.graphicLevel = Widget<Dropdown>("graphicLevel", m.settingsPanel->transform());
  // The options have to exist before a level is set, because a dropdown clamps its value to the
  // last option.
  m.graphicLevel->AddOptions({"Low", "Medium", "High"});
  m.mobileTouchSteer = Widget<Toggle>("mobileTouchSteer", m.settingsPanel->transform());
  m.mobileTiltSteer = Widget<Toggle>("mobileTiltSteer", m.settingsPanel->transform());
  m.mobileAutoAcceleration = Widget<Toggle>("mobileAutoAcceleration", m.settingsPanel->transform());
  m.mobileSteeringWheel = Widget<Toggle>("mobileSteeringWheel", m.settingsPanel->transform());

  const char* names[] = {"Mule", "Roadrunner", "Ironhide", "Sidewinder", "Tempest", "Warlord"};
  // Prices run from 1000 to 6000 and speeds from 0.1 to 0.6 in list order. Names and spec panels
  // are added in the same order, so one index fits all three lists.
  for (int i = 0; i < 6; ++i) {
    MenuVehicle v;
    v.resourceName = names[i];
    v.name = names[i];
    v.price = 1000 * (i + 1);
    v.vehicle = GameObject::Create(names[i]);
    // Each truck has its own materials and textures, so repainting one cannot change another.
    v.vehicleBody = Material::Create();
    v.vehicleBody->mainTexture = Texture::Create(2, 2);
    v.VehicleRims = Material::Create();
    v.VehicleRims->mainTexture = Texture::Create(2, 2);
    v.speed = 0.1f * static_cast<float>(i + 1);
    v.acceleration = v.handling = v.braking = 0.5f;
    m.menuVehicles.push_back(v);
    m.DummyVehicleNames.push_back(std::string("The ") + names[i]);
    m.Specs.emplace_back(Node(std::string("Spec_") + names[i], m.vehicleSelectPanel->transform()));
  }
  // Level n is at index n - 1. The remainders spread the race types over 0 to 6 and the laps over
  // 1 to 3: level 1 has type 1 and 2 laps, level 7 has type 0 and 2 laps. Prices run from 200 to
  // 6000.
  for (int level = 1; level <= 30; ++level) {
    MenuTrack t;
    t.name = "Track " + std::to_string(level);
    t.sceneName = "Scene" + std::to_string(level);
    t.raceType = static_cast<RaceType>(level % 7);
    t.aiDifficulty = level <= 10 ? AiDifficulty::Easy : AiDifficulty::Meduim;
    t.laps = level % 3 + 1;
    t.aiCount = 3;
    t.price = 200 * level;
    m.menuTracks.push_back(t);
  }

  // The callbacks record calls in the fixture instead of reaching real services. They capture
  // this, so the menu must not use them after the fixture is gone.
  m.links.pageEvent = [this](PageType page, int level, int score) { events.push_back({page, level, score}); };
  m.links.playClick = [this] { ++clicks; };
  m.links.showInterstitial = [this] { ++interstitials; };
  return menu;
}

// For tests that need no changes before the menu's first frame; the others call BuildMenu and step
// the frame themselves.
MenuManager* MenuTest::CreateMenu() {
  BuildMenu();
  Frames(1);
  return menu;
}

// The two frames up front let a fade that was just requested raise the alpha; without them the
// loop could see 0 and stop at once. After that it waits at most seconds * 60 frames, so 2 seconds
// allows 120. A fade that never ends stops the wait without failing the test.
void MenuTest::SettleFades(double seconds) {
  const int frames = static_cast<int>(seconds * 60);
  Frames(2);
  for (int i = 0; i < frames && menu->screenFade->color().a > 0; ++i) Frames(1);
}

int MenuTest::EventsOf(PageType page) const {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise, whatever the level and score of the event.
  for (const PageEvent& e : events) n += e.page == page;
  return n;
}

}  // namespace dm::test

// The race display at a race's end and when it is left: the jingles, the page events the
// promotion hub hears, and which buttons ask for an interstitial on the way out.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/services/ad_overlay.h"
#include "engine/platform/services/ad_simulation.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "promo/ad_manager.h"
#include "promo/admanager.h"
#include "race_ui_fixture.h"
#include "vehicle/sound_manager.h"

namespace dm::test {
namespace {

// Drives RaceUI to a race's end and through its exit buttons, then checks the sounds, panels, page
// events, advertisements and scene loads that follow. Helpers build the sound manager, the
// advertisement adapter and the hub on inactive objects, fill in their fields and only then
// activate them. They have to run before StartDisplay, which already reports the race's start to
// the hub. Page events are read back from the log, so the log is cleared wherever the start's own
// event must not count. Two tables feed the parameterised suites, one row per ending and one per
// button.
AudioSource* Jingle(const std::string& name, Transform* parent) {
  auto* source = GameObject::Create(name, parent)->AddComponent<AudioSource>();
  // With playOnAwake off, a jingle found playing can only have been started by the code under
  // test.
  source->playOnAwake = false;
  source->clip = AudioClip::FromFloat(name, std::vector<float>(8000, 0.1f), 1, 8000);  // one second
  return source;
}

// The instance may still be null when nothing has been shown yet, which counts as no
// advertisement.
bool InterstitialUp() { return AdOverlay::instance && AdOverlay::instance->showing(); }

class RaceUiRaceEndTest : public RaceUiTest {
 protected:
  void TearDown() override {
    // The registered callbacks capture locals of the test body by reference, and those are gone by
    // now, so the registrations are dropped before the rest is torn down.
    SceneManager::ClearRegistrations();
    RaceUiTest::TearDown();
  }

  // The scene's sound manager with its two jingle sources, on the silent device.
  void MakeSounds() {
    GameObject* go = GameObject::Create("SoundManager");
    // The jingles must be in defaultSounds before the component wakes, hence the inactive object
    // until both are assigned.
    go->SetActive(false);
    go->AddComponent<AudioSource>()->playOnAwake = false;
    auto* sounds = go->AddComponent<SoundManager>();
    sounds->defaultSounds.lcs = Jingle("lcs", go->transform());
    sounds->defaultSounds.lf = Jingle("lf", go->transform());
    go->SetActive(true);
  }

  // The advertisement adapter with an interstitial loaded on both networks.
  void MakeAdapter() {
    // Loading takes 0.2 seconds, so the half second simulated below is enough for it to finish.
    AdSimulation::Get().settings().loadSeconds = 0.2f;
    AdSimulation::Get().settings().failNet2 = false;
    AdSimulation::Get().settings().failNet3 = false;
    GameObject* go = GameObject::Create("admanager");
    go->SetActive(false);
    auto* a = go->AddComponent<admanager>();
    a->Net2PriorityInter = true;
    go->SetActive(true);
    Simulate(0.5);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without a
    // loaded interstitial.
    ASSERT_TRUE(a->interstitial && a->interstitial->IsLoaded());
    ASSERT_FALSE(InterstitialUp());
  }

  // The promotion hub past its start-up, so that it only hears page events.
  void MakeHub() {
    // The flag is stored and IsMenuLoaded set before activation, since start-up would otherwise
    // read them too late.
    Prefs::SetString(PrefKeys::kIsGotWelcomeGift, PrefKeys::kFlagTrue);
    GameObject* go = GameObject::Create("Hub");
    go->SetActive(false);
    go->AddComponent<AdManager>()->IsMenuLoaded = true;
    go->SetActive(true);
  }

  // The page events the hub has heard, in order.
  static std::vector<std::string> PageEvents() {
    std::vector<std::string> pages;
    const std::string mark = "----- RunActions pageType=";
    for (const Log::Line& line : Log::History()) {
      // The text after the mark is the event: "----- RunActions pageType=LC" yields "LC". Changing
      // that log message breaks these tests.
      if (const size_t at = line.text.find(mark); at != std::string::npos) {
        pages.push_back(line.text.substr(at + mark.size()));
      }
    }
    return pages;
  }

  // Reads the live SoundManager instance without a null check, so MakeSounds must have run first.
  bool Playing(bool complete) const {
    const SoundManager::DefaultSounds& d = SoundManager::instance->defaultSounds;
    return (complete ? d.lcs : d.lf)->isPlaying();
  }
};

struct EndCase {
  const char* name;
  RaceState state;
  int rank;
  bool hub;
  const char* pageEvent;  // heard by the hub after the start's "InGame"; empty: none
  bool completeJingle, failedJingle, interstitial;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// raw bytes when a case fails.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RaceUiEndStateTest : public RaceUiRaceEndTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RaceUiEndStateTest, TheEndOfARacePlaysItsJingleAndTellsTheHubWhenThereIsOne) {
  const EndCase& c = GetParam();
  MakeSounds();
  MakeAdapter();
  if (c.hub) MakeHub();
  Statistics* me = AddRacer("You");
  StartDisplay();
  // StartDisplay has already sent "InGame" when there is a hub; clearing here leaves only what the
  // ending reports.
  Log::ClearHistory();
  // The rank is set before UpdateUIPanels because it decides between the two panels when the race
  // is complete.
  me->rank = c.rank;
  director->_raceState = c.state;
  ui->UpdateUIPanels();
  // Checked before any frame runs, so a request that came a frame late would fail.
  EXPECT_EQ(InterstitialUp(), c.interstitial) << "asked for at once or not at all";
  Frames(2);  // a knock-out reports its page event on the next frame
  const std::vector<std::string> expected =
      *c.pageEvent ? std::vector<std::string>{c.pageEvent} : std::vector<std::string>{};
  EXPECT_EQ(PageEvents(), expected);
  EXPECT_EQ(Playing(true), c.completeJingle);
  EXPECT_EQ(Playing(false), c.failedJingle);
  // A knock-out fails the race whatever the rank: the KnockedOut rows have rank 2 and still expect
  // this panel.
  EXPECT_EQ(ui->failRacePanel->activeSelf(), c.state == RaceState::KnockedOut || c.rank > 3);
  EXPECT_EQ(ui->raceCompletePanel->activeSelf(), c.state == RaceState::Complete && c.rank <= 3);
}

// Ranks 3 and 4 sit on either side of the podium limit. Each ending comes with and without a hub,
// and only the page event may differ between the two.
INSTANTIATE_TEST_SUITE_P(
    EndStates, RaceUiEndStateTest,
    ::testing::Values(EndCase{"WonThird", RaceState::Complete, 3, true, "LC", true, false, true},
                      EndCase{"WonWithoutHub", RaceState::Complete, 1, false, "", true, false, true},
                      EndCase{"LostFourth", RaceState::Complete, 4, true, "LF", false, true, true},
                      EndCase{"LostFourthWithoutHub", RaceState::Complete, 4, false, "", false, true, true},
                      EndCase{"KnockedOut", RaceState::KnockedOut, 2, true, "LF", false, false, false},
                      EndCase{"KnockedOutWithoutHub", RaceState::KnockedOut, 2, false, "", false, false, false}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

TEST_F(RaceUiRaceEndTest, TheStartTellsTheHubOfTheRaceOnlyWhenThereIsOne) {
  AddRacer("You");
  StartDisplay();
  EXPECT_TRUE(PageEvents().empty());
  EXPECT_FALSE(Log::Contains("Error")) << "no hub is not a fault";
}

TEST_F(RaceUiRaceEndTest, TheStartTellsThePublishedHubTheRaceHasBegun) {
  MakeHub();
  AddRacer("You");
  StartDisplay();
  EXPECT_EQ(PageEvents(), std::vector<std::string>{"InGame"});
}

// Untouched means that both the flag and the menu state keep their seeded values, Vehicle that
// ComingForUpgrade turns true, and Main that it turns false and the state becomes Main.
enum class MenuPage { Untouched, Vehicle, Main };

struct NavigationCase {
  const char* name;
  void (RaceUI::*press)();
  RaceState from;     // the panel the button sits on (a paused race has its clock frozen)
  const char* loads;  // the scene loaded
  bool interstitial;
  MenuPage page;      // where the menu opens when it is loaded next
};

void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }

class RaceUiNavigationTargetTest : public RaceUiRaceEndTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(RaceUiNavigationTargetTest, EachButtonLeadsToItsSceneAndOnlyHomeAndTheRetriesAskForAnInterstitial) {
  const NavigationCase& c = GetParam();
  std::vector<std::string> loaded;
  SceneManager::Register("Menu", 1, [&loaded] { loaded.push_back("Menu"); });
  SceneManager::Register(kRaceScene, 2, [&loaded] { loaded.push_back(kRaceScene); });
  MakeAdapter();
  GameObject* menu = GameObject::Create("MenuStandIn");
  // The menu is kept inactive so that it only holds the state the buttons may change.
  menu->SetActive(false);
  MenuManager::mee = menu->AddComponent<MenuManager>();
  MenuManager::mee->state = MenuManager::State::VehicleSelect;
  // Seeded against the expected result: false for the Vehicle rows, which must raise it, and true
  // for the others, which must clear it or leave it alone.
  MenuManager::ComingForUpgrade = c.page != MenuPage::Vehicle;
  AddRacer("You");
  StartDisplay();
  director->_raceState = c.from;
  Time::SetTimeScale(c.from == RaceState::Paused ? 0.0f : 1.0f);

  (ui->*c.press)();
  // The request has to be made during the press itself, before the next frame loads the scene.
  EXPECT_EQ(InterstitialUp(), c.interstitial);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the clock runs again on the way out";
  switch (c.page) {
    case MenuPage::Untouched:
      EXPECT_TRUE(MenuManager::ComingForUpgrade);
      EXPECT_EQ(MenuManager::mee->state, MenuManager::State::VehicleSelect);
      break;
    case MenuPage::Vehicle:
      EXPECT_TRUE(MenuManager::ComingForUpgrade);
      break;
    case MenuPage::Main:
      EXPECT_FALSE(MenuManager::ComingForUpgrade);
      EXPECT_EQ(MenuManager::mee->state, MenuManager::State::Main);
      break;
  }
  Frames(1);
  // Comparing the whole list also catches a second load or a load of the wrong scene.
  EXPECT_EQ(loaded, std::vector<std::string>{c.loads});
}

// Restart and Pause_RetryClicked load the same scene, and HomeNow and Pause_MenuClicked both load
// the menu, but in each pair only one asks for an interstitial. The pairs keep those handlers from
// being merged.
INSTANTIATE_TEST_SUITE_P(
    Buttons, RaceUiNavigationTargetTest,
    ::testing::Values(
        NavigationCase{"Restart", &RaceUI::Restart, RaceState::Paused, "RaceTrack", false, MenuPage::Untouched},
        NavigationCase{"Exit", &RaceUI::Exit, RaceState::Paused, "Menu", false, MenuPage::Untouched},
        NavigationCase{"NextLevel", &RaceUI::NextLevel, RaceState::Complete, "Menu", false, MenuPage::Vehicle},
        NavigationCase{"HomeNow", &RaceUI::HomeNow, RaceState::Paused, "Menu", true, MenuPage::Main},
        NavigationCase{"Trucks_RetryClicked", &RaceUI::Trucks_RetryClicked, RaceState::KnockedOut, "Menu", true,
                       MenuPage::Vehicle},
        NavigationCase{"Pause_RetryClicked", &RaceUI::Pause_RetryClicked, RaceState::Paused, "RaceTrack",
                       true, MenuPage::Untouched},
        NavigationCase{"Pause_MenuClicked", &RaceUI::Pause_MenuClicked, RaceState::Paused, "Menu", false,
                       MenuPage::Vehicle}),
    [](const ::testing::TestParamInfo<NavigationCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dm::test

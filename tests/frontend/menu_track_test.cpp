// The track page and the race launch: the level shown, the arrows, the selectors and the race
// preferences each launcher stores.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "frontend/player_data.h"
#include "menu_fixture.h"

namespace dm::test {
namespace {

using State = MenuManager::State;

class MenuTrackTest : public MenuTest {
 protected:
  void OpenTrackPage() {
    CreateMenu();
    SettleFades();
    menu->TrackSelect();
    SettleFades();
    ASSERT_EQ(menu->state, State::TrackSelect);
  }
};

TEST_F(MenuTrackTest, TheTrackPageOpensOnTheHighestUnlockedLevel) {
  // Best times are keyed by scene name, and this one must be stored before the page is drawn.
  Prefs::SetString("BestTimeScene25", "01:02:03");
  OpenTrackPage();
  EXPECT_EQ(menu->trackIndex, 24);
  EXPECT_EQ(TextOf(menu->trackLength), "25");
  EXPECT_EQ(TextOf(menu->trackName), "Track 25");
  EXPECT_EQ(TextOf(menu->Levelrewardtxt), " 5000");  // plain decimal, no separators
  EXPECT_EQ(TextOf(menu->bestTime), "01:02:03");
  EXPECT_EQ(TextOf(menu->menuState), "TRACK SELECT");
  EXPECT_EQ(MenuManager::CurrentLevel, 25);
  // The rewards checked in these tests come to 200 a level: 25 gives 5000 and 17 gives 3400.
  EXPECT_EQ(MenuManager::CurrentLevelReward, 5000);
  EXPECT_GE(EventsOf(PageType::LvlSelection), 1);
  EXPECT_FALSE(WidgetShown(menu->buyTrackButton));
}

TEST_F(MenuTrackTest, ALockedVehicleCannotOpenTheTrackPage) {
  CreateMenu();
  SettleFades();
  menu->menuVehicles[0].unlocked = false;
  // TrackSelect looks at the selected vehicle, index 0 here. When it is locked the call logs the
  // refusal and leaves before the state changes.
  menu->TrackSelect();
  EXPECT_TRUE(Log::Contains("Locked"));
  EXPECT_EQ(menu->state, State::Main);
}

TEST_F(MenuTrackTest, TheArrowsWrapAtBothEnds) {
  OpenTrackPage();
  struct Case {
    int from;
    bool next;
    int to;
  };
  // Thirty tracks give indexes 0 to 29, so 29 and 0 are neighbours in both directions. No time
  // passes between the presses, so the delay that guards the vehicle arrows doesn't hold these
  // back.
  const Case cases[] = {{29, true, 0}, {0, false, 29}, {5, true, 6}, {5, false, 4}};
  for (const Case& c : cases) {
    menu->trackIndex = c.from;
    c.next ? menu->NextArrow() : menu->PreviousArrow();
    EXPECT_EQ(menu->trackIndex, c.to) << c.from << (c.next ? " next" : " previous");
  }
}

TEST_F(MenuTrackTest, ALockedTrackKeepsTheLastUnlockedLevelAndReward) {
  OpenTrackPage();
  menu->NextArrow();  // level 26, locked
  EXPECT_EQ(menu->trackIndex, 25);
  EXPECT_TRUE(menu->locked->enabled());
  EXPECT_TRUE(WidgetShown(menu->buyTrackButton));
  EXPECT_EQ(TextOf(menu->bestTime), "--:--:--");
  // Browsing onto a locked track changes the page but not the level to be raced: the index shows
  // level 26 while the level and reward are still those of 25.
  EXPECT_EQ(MenuManager::CurrentLevel, 25);
  EXPECT_EQ(MenuManager::CurrentLevelReward, 5000);
  menu->Play();
  EXPECT_EQ(menu->state, State::TrackSelect);
  EXPECT_TRUE(Log::Contains("Locked"));
}

TEST_F(MenuTrackTest, TheSelectorsStartAtTheirFirstPositionAndClamp) {
  OpenTrackPage();
  MenuTrack& t = menu->menuTracks[24];
  // Difficulty: positions 1..4 are Custom, Easy, Meduim, Hard, starting from 1.
  const AiDifficulty expected[] = {AiDifficulty::Easy, AiDifficulty::Meduim, AiDifficulty::Hard, AiDifficulty::Hard};
  // Four steps from position 1 would reach 5, one past the end, so the last press has to leave
  // Hard in place.
  for (AiDifficulty d : expected) {
    menu->AdjustAiDifficulty(+1);
    EXPECT_EQ(t.aiDifficulty, d);
  }
  // The race type also starts at its first position, so one step gives LapKnockout. Five steps
  // back would pass the beginning and stop at Circuit.
  menu->AdjustRaceType(+1);
  EXPECT_EQ(t.raceType, RaceType::LapKnockout);
  menu->AdjustRaceType(-5);
  EXPECT_EQ(t.raceType, RaceType::Circuit);
  EXPECT_EQ(TextOf(menu->raceType), "Circuit");
  // One lap is the floor, so stepping down from it changes nothing.
  t.laps = 1;
  menu->AdjustLaps(-1);
  EXPECT_EQ(t.laps, 1);
  // The upper limit is maxOpponents, 5 here: the first step goes from 4 to 5 and the second has no
  // effect.
  t.aiCount = 4;
  menu->AdjustAiCount(+1);
  menu->AdjustAiCount(+1);
  EXPECT_EQ(t.aiCount, menu->maxOpponents);
  EXPECT_EQ(TextOf(menu->aiCount), "5");
}

// Registers Scene1 to Scene30 with builders that just note their name, so loadedScene tells which
// race was started, or stays empty if none was.
class MenuLaunchTest : public MenuTrackTest {
 protected:
  void SetUp() override {
    MenuTrackTest::SetUp();
    loadedScene.clear();
    for (int level = 1; level <= 30; ++level) {
      const std::string name = "Scene" + std::to_string(level);
      // The name is captured by value because the builder runs long after this turn of the loop
      // has ended.
      SceneManager::Register(name, -1, [this, name] { loadedScene = name; });
    }
  }
  void TearDown() override {
    // The registered builders point back at this fixture, so they are dropped before it goes away.
    SceneManager::ClearRegistrations();
    MenuTrackTest::TearDown();
  }
  std::string loadedScene;
};

TEST_F(MenuLaunchTest, PlayStoresTheSevenRacePreferencesAndLoadsTheRaceScene) {
  OpenTrackPage();
  MenuManager::vehicleIndex = 2;
  menu->trackIndex = 16;  // level 17: SpeedTrap, Meduim, 3 laps
  menu->UpdateUI();
  menu->Play();
  EXPECT_EQ(menu->state, State::Loading);
  EXPECT_TRUE(Active(menu->loadingPanel));
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(Prefs::GetInt("SelectedVehicle"), 2);
  EXPECT_EQ(Prefs::GetString("PlayerVehicle"), "Ironhide");
  EXPECT_EQ(Prefs::GetString("RaceType"), "SpeedTrap");
  EXPECT_EQ(Prefs::GetString("AiDifficulty"), "Meduim");
  EXPECT_EQ(Prefs::GetInt("Opponents"), 3);
  EXPECT_EQ(Prefs::GetInt("Laps"), 3);
  EXPECT_EQ(Prefs::GetInt("MVehicleIndex"), 2);
  // The stored type is checked besides the value: counts are kept as ints and the race type as its
  // name.
  EXPECT_EQ(Prefs::TypeOf("Opponents"), Prefs::Type::Int);
  EXPECT_EQ(Prefs::TypeOf("RaceType"), Prefs::Type::String);
  EXPECT_EQ(MenuManager::CurrentLevel, 17);
  EXPECT_EQ(MenuManager::CurrentLevelReward, 3400);
  EXPECT_TRUE(Log::Contains("LoadSceneScene17"));
  // The load comes some frames after Play. The limit of 30 frames turns a load that never comes
  // into a failed check instead of an endless loop.
  for (int i = 0; i < 30 && loadedScene.empty(); ++i) Frames(1);
  EXPECT_EQ(loadedScene, "Scene17");
}

TEST_F(MenuLaunchTest, AQuickRaceWritesOneOpponentAndOneLapAndLeavesTheLevelAlone) {
  CreateMenu();
  SettleFades();
  // A value that differs from the level launched, so a quick race that wrote the level would be
  // noticed: Scene1 is loaded and CurrentLevel is still 4.
  MenuManager::CurrentLevel = 4;
  menu->quickrace();
  SettleFades();
  ASSERT_EQ(menu->state, State::VehicleSelect);
  menu->TrackSelect();  // with the quick race chosen, this launches at once
  EXPECT_EQ(menu->state, State::Loading);
  EXPECT_EQ(Prefs::GetInt("Opponents"), 1);
  EXPECT_EQ(Prefs::GetInt("Laps"), 1);
  EXPECT_EQ(Prefs::GetString("RaceType"), "LapKnockout");  // level 1 (index 0 at creation)
  EXPECT_EQ(MenuManager::CurrentLevel, 4);
  // Play counts one interstitial on its way to the race; this launch has none.
  EXPECT_EQ(interstitials, 0);
  EXPECT_TRUE(Active(menu->loadingPanel));
  for (int i = 0; i < 30 && loadedScene.empty(); ++i) Frames(1);
  EXPECT_EQ(loadedScene, "Scene1");
}

TEST_F(MenuLaunchTest, ChooseVehicleDoesNothingInAQuickRace) {
  CreateMenu();
  menu->QuickRace = true;
  menu->ChooseVehicle();
  EXPECT_TRUE(Log::Contains("not quick race"));
  // PlayerVehicle is among the preferences a launch stores, so its absence shows that the call
  // left before writing it.
  EXPECT_FALSE(Prefs::HasKey("PlayerVehicle"));
}

TEST_F(MenuLaunchTest, AnUnknownRaceSceneReturnsToTheVehiclePage) {
  OpenTrackPage();
  menu->menuTracks[24].sceneName = "Nowhere";
  // No scene has this name, so the launch fails inside the call. The menu leaves the loading page
  // and draws the vehicle page at once, without waiting for a fade.
  menu->Play();
  EXPECT_EQ(menu->state, State::VehicleSelect);
  EXPECT_TRUE(Active(menu->vehicleSelectPanel));
}

}  // namespace
}  // namespace dm::test

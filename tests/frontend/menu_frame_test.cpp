// The menu controller's frame: creation, navigation under the fades, the cameras, the prompt
// and the page events.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "frontend/player_data.h"
#include "menu_fixture.h"

namespace dm::test {
namespace {

using State = MenuManager::State;

// Drives a MenuManager through its public handlers, then lets frames run and reads back the state,
// panels, cameras and texts. Prefs and the MenuManager statics are seeded before CreateMenu where
// a test needs them, because creation reads them. Many tests settle the opening fade first so that
// it doesn't overlap the action under test. The recurring point is that a state change and its
// redraw are separate steps: navigation moves the state at once, while the page is drawn later,
// under the cover of the fade.
class MenuFrameTest : public MenuTest {};

TEST_F(MenuFrameTest, CreatingOnAnEmptyProfileOpensTheMainPageWithTheFirstRunValues) {
  CreateMenu();
  EXPECT_EQ(menu->state, State::Main);
  EXPECT_TRUE(Active(menu->mainPanel));
  EXPECT_TRUE(Active(menu->particle));
  EXPECT_FALSE(Active(menu->vehicleSelectPanel));
  EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 25);
  EXPECT_EQ(Prefs::GetString("MobileControlType"), "Touch");
  EXPECT_EQ(TextOf(menu->playerCurrency), " 0");
  EXPECT_FALSE(Active(menu->QuickLock));
  EXPECT_TRUE(Application::screenNeverSleeps());
  EXPECT_EQ(Prefs::GetInt("levelss0"), 30);
  // Record keys count from zero: index 24 is level 25, the last of the 25 unlocked levels, and
  // index 25 is the first one beyond them.
  EXPECT_EQ(Prefs::GetInt("levelss24"), 1);
  EXPECT_EQ(Prefs::GetInt("levelss25"), 0);
  EXPECT_EQ(Prefs::GetInt("Warlord"), 1);  // every showroom vehicle is marked owned
  // The menu is revealed from a covered screen.
  EXPECT_GT(menu->screenFade->color().a, 0.9f);
  SettleFades();
  // The last fade step may carry alpha below zero, so at most zero counts as clear.
  EXPECT_LE(menu->screenFade->color().a, 0);
}

// The statics and the frozen clock are set before CreateMenu because creation consumes them: it
// opens the vehicle page, clears ComingForUpgrade, takes level 7 from retryLevel and sets the time
// scale back to 1.
TEST_F(MenuFrameTest, ComingBackFromARaceOpensTheVehiclePageAndRestoresTheRacedLevel) {
  MenuManager::ComingForUpgrade = true;
  MenuManager::retryLevel = [] { return 7; };
  Time::SetTimeScale(0);  // the race was paused when it left
  CreateMenu();
  EXPECT_EQ(menu->state, State::VehicleSelect);
  EXPECT_FALSE(MenuManager::ComingForUpgrade);
  EXPECT_EQ(MenuManager::CurrentLevel, 7);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(Active(menu->vehicleSelectPanel));
  EXPECT_FALSE(Active(menu->MainMenuCamera));
  Simulate(0.8);
  EXPECT_TRUE(Active(menu->SecondCamera));
}

TEST_F(MenuFrameTest, AStoredVehicleOutsideTheShowroomFallsBackToTheFirst) {
  // The showroom has six models, indexes 0 to 5, so 42 can't be used as an index and creation
  // falls back to 0.
  Prefs::SetInt("SelectedVehicle", 42);
  CreateMenu();
  EXPECT_EQ(MenuManager::vehicleIndex, 0);
  EXPECT_TRUE(Active(menu->menuVehicles[0].vehicle));
}

// Settings works as a toggle that remembers the page it was pressed on. The menu is rebuilt for
// each starting page, so nothing remembered by one round reaches the next.
TEST_F(MenuFrameTest, SettingsPressedTwiceReturnsToThePageItWasPressedOn) {
  for (State from : {State::Main, State::VehicleSelect, State::Customize}) {
    CreateMenu();
    // Writing the state and calling UpdateUI puts the menu on the page at once, without going
    // through the navigation handlers and their fades.
    menu->state = from;
    menu->UpdateUI();
    menu->Settings();
    EXPECT_EQ(menu->state, State::Settings);
    EXPECT_TRUE(Active(menu->settingsPanel));
    EXPECT_EQ(TextOf(menu->menuState), "SETTINGS");
    menu->Settings();
    EXPECT_EQ(menu->state, from) << MenuManager::StateName(from);
    EXPECT_FALSE(Active(menu->settingsPanel));
    Destroy(menu->gameObject());
    // A frame runs between destroying the old controller and building the next one, so the two
    // don't meet in the same frame.
    Frames(1);
  }
}

TEST_F(MenuFrameTest, VehicleSelectRedrawsAtThePeakOfTheFadeAndHandsOverToTheSecondCamera) {
  CreateMenu();
  SettleFades();
  menu->VehicleSelect();
  EXPECT_EQ(menu->state, State::VehicleSelect);
  EXPECT_TRUE(Active(menu->mainPanel));  // not drawn yet: the screen is still being covered
  // The cameras have swapped 0.7 s after the press; the page itself is checked 1.5 s later, once
  // the redraw has happened.
  Simulate(0.7);
  EXPECT_TRUE(Active(menu->SecondCamera));
  EXPECT_FALSE(Active(menu->MainMenuCamera));
  Simulate(1.5);
  EXPECT_TRUE(Active(menu->vehicleSelectPanel));
  EXPECT_FALSE(Active(menu->mainPanel));
  // The dolly towards the showroom had begun when the second camera took over.
  EXPECT_GT(menu->MainMenuCamera->transform()->position().z, -85);
}

TEST_F(MenuFrameTest, WithoutFadesNavigationChangesTheStateWithoutRedrawing) {
  BuildMenu();
  // The field has to change before the first frame, because that frame runs the creation sequence.
  // With no fade there is no peak to trigger a redraw, so the main panel stays up until UpdateUI
  // is called.
  menu->fadeOnStart = false;
  Frames(1);
  menu->VehicleSelect();
  Simulate(3);
  EXPECT_EQ(menu->state, State::VehicleSelect);
  EXPECT_TRUE(Active(menu->mainPanel));
  menu->TrackSelect();
  EXPECT_EQ(menu->state, State::TrackSelect);
  menu->Back();
  Simulate(3);
  EXPECT_EQ(menu->state, State::VehicleSelect);
  EXPECT_TRUE(Active(menu->mainPanel));
  menu->UpdateUI();  // the page catches up at the next redraw
  EXPECT_TRUE(Active(menu->vehicleSelectPanel));
}

TEST_F(MenuFrameTest, BackOnTheLoadingPageKeepsTheStateButStillRedrawsIt) {
  CreateMenu();
  SettleFades();
  menu->state = State::Loading;
  menu->UpdateUI();
  // Counted after the direct UpdateUI, so whatever that call logged is left out and the rise of
  // one belongs to the redraw that Back brings.
  const int before = Log::Count("call loading state");
  menu->Back();
  EXPECT_EQ(menu->state, State::Loading);
  SettleFades();
  EXPECT_EQ(Log::Count("call loading state"), before + 1);
  EXPECT_TRUE(Active(menu->loadingPanel));
}

TEST_F(MenuFrameTest, TwoBacksOnTheTrackPageInOneCoverPhaseEndOnTheMainPageDrawnOnce) {
  CreateMenu();
  SettleFades();
  menu->TrackSelect();
  SettleFades();
  ASSERT_EQ(menu->state, State::TrackSelect);
  ASSERT_FALSE(Active(menu->SecondCamera));
  const int redraws = Log::Count("Back from");
  menu->Back();
  Simulate(0.3);
  // The first press went from the track page to the vehicle page. This one comes 0.3 s later,
  // before any redraw, and goes on to the main page. The redraw uses the state it finds at the
  // peak, so the vehicle page is skipped.
  menu->Back();
  EXPECT_EQ(Log::Count("Back from"), redraws + 2);
  EXPECT_EQ(menu->state, State::Main);
  Simulate(0.5);  // 0.8 s after the first press
  // The camera hand-over begun by the first press still takes place although the state is Main by
  // now; the redraw of the main page has to reverse it.
  EXPECT_TRUE(Active(menu->SecondCamera));
  const int vehicleEvents = EventsOf(PageType::Upgrade);
  SettleFades();
  EXPECT_TRUE(Active(menu->mainPanel));
  EXPECT_EQ(EventsOf(PageType::Upgrade), vehicleEvents);  // the vehicle page was never drawn
  // The main page has its own camera back.
  EXPECT_TRUE(Active(menu->MainMenuCamera));
  EXPECT_FALSE(Active(menu->SecondCamera));
}

TEST_F(MenuFrameTest, BackFromTheVehiclePageGivesTheMainPageItsViewBack) {
  CreateMenu();
  SettleFades();
  // Taken before VehicleSelect moves this camera towards the showroom. Back has to undo that move
  // as well as switch the camera on again.
  const Vector3 home = menu->MainMenuCamera->transform()->position();
  menu->VehicleSelect();
  SettleFades();
  menu->Back();
  SettleFades();
  EXPECT_EQ(menu->state, State::Main);
  EXPECT_TRUE(Active(menu->MainMenuCamera));
  EXPECT_NEAR(menu->MainMenuCamera->transform()->position().z, home.z, 0.01);
}

TEST_F(MenuFrameTest, EveryRedrawOfTheVehiclePageReportsAPageEvent) {
  CreateMenu();
  SettleFades();
  menu->VehicleSelect();
  SettleFades();
  const int before = EventsOf(PageType::Upgrade);
  for (int i = 0; i < 5; ++i) {
    menu->NextArrow();
    // Waits out the arrow guard; a press inside it would be ignored and bring no redraw, leaving
    // the count short.
    Simulate(0.9);
  }
  EXPECT_GE(EventsOf(PageType::Upgrade), before + 5);
  EXPECT_EQ(events.back().level, MenuManager::CurrentLevel);
  EXPECT_EQ(events.back().score, 0);
}

TEST_F(MenuFrameTest, BalanceTextsShowTheWalletWithGroupSeparators) {
  Prefs::SetInt("Currency", 12500);
  CreateMenu();
  EXPECT_EQ(TextOf(menu->playerCurrency), " 12,500");
  // No frames run before the next check, so the settings page and its balance must be drawn within
  // the call.
  menu->Settings();
  EXPECT_EQ(TextOf(menu->Settings_Currency), " 12,500");
}

TEST_F(MenuFrameTest, ARewardedVideoPaysAThousandCoinsAndRedraws) {
  CreateMenu();
  // The 1000 coins must reach memory, the store and the text within this one call, as no frame
  // follows it.
  menu->GiveReward();
  EXPECT_EQ(PlayerData::currency, 1000);
  EXPECT_EQ(Prefs::GetInt("Currency"), 1000);
  EXPECT_EQ(TextOf(menu->playerCurrency), " 1,000");
}

TEST_F(MenuFrameTest, BackOnTheMainPageQuits) {
  CreateMenu();
  // There is no earlier page to return to, so Back asks the application to quit. The request is
  // read back as a flag.
  menu->Back();
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace dm::test

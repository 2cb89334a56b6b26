// The race display's gauges and nitro offer, and where its buttons lead.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/services/ad_overlay.h"
#include "engine/platform/services/ad_simulation.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/ui_builder.h"
#include "frontend/menu_manager.h"
#include "race/levelmanager.h"
#include "race_ui_fixture.h"

namespace dm::test {
namespace {

// Car() takes the first racer made, which is the player, so each test has to call AddRacer before
// it; front() on an empty vector is undefined behaviour.
class RaceUiGaugeTest : public RaceUiTest {
 protected:
  Car_Controller* Car() { return racers.front()->GetComponent<Car_Controller>(); }
};

// Between the first two rows the needle gains 92.73 degrees over 100 units of speed, about 0.927 a
// unit. The 240-degree sweep is therefore used up near 258.8, which puts the third row just at the
// end stop and makes the fourth prove the clamp.
TEST_F(RaceUiGaugeTest, TheNeedleSweepsFromMinusTwentyToTwoHundredAndTwentyDegrees) {
  AddRacer("You");
  ui->vehicleUI.needle = UiBuilder::CreateNode("needle", canvas->transform())->GetComponent<RectTransform>();
  StartDisplay();
  const std::pair<float, float> cases[] = {{0, -20}, {100, 72.73f}, {258.9f, 220}, {400, 220}};
  for (const auto& [speed, angle] : cases) {
    Car()->currentSpeed = speed;
    Frames(1);
    EXPECT_NEAR(ui->vehicleUI.needleRotation, angle, 0.05f) << speed;
    const float z = ui->vehicleUI.needle->transform()->localEulerAngles().z;
    // The transform turns the opposite way to needleRotation, and its angle may come back as a
    // negative or a wrapped value. Both sides are brought into 0..360 before comparing: for 220
    // the expected side is fmod(500, 360) = 140, and a z of either -220 or 140 gives the same.
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), std::fmod(-angle + 720.0f, 360.0f), 0.05f) << speed;
  }
}

TEST_F(RaceUiGaugeTest, TheNitroBarTopsUpUntilSomeoneBurnsNitroAndShowsThePlayersOwnTank) {
  AddRacer("You");
  Statistics* rival = AddRacer("Rival");
  // The most recently made controller is the rival's: the display must not read it.
  Car_Controller::mee = rival->GetComponent<Car_Controller>();
  // A level that the player's tank never has in this test, so a bar reading the wrong controller
  // shows up as 0.9.
  rival->GetComponent<Car_Controller>()->nitroCapacity = 0.9f;
  ui->vehicleUI.nitroBar = UiBuilder::CreateFillImage("nitroBar", canvas->transform(), Color::White());
  // While this is false a single frame lifts the player's tank from 0.2 to full; once it is true
  // the 0.3 written below stays, and the bar shows it.
  ui->ZeroNitro = false;
  StartDisplay();
  Car()->nitroCapacity = 0.2f;
  Frames(1);
  EXPECT_FLOAT_EQ(Car()->nitroCapacity, 1.0f);
  EXPECT_FLOAT_EQ(ui->vehicleUI.nitroBar->fillAmount(), 1.0f);
  ui->ZeroNitro = true;  // what a first burn does
  Car()->nitroCapacity = 0.3f;
  Frames(1);
  EXPECT_FLOAT_EQ(ui->vehicleUI.nitroBar->fillAmount(), 0.3f);
  EXPECT_FLOAT_EQ(rival->GetComponent<Car_Controller>()->nitroCapacity, 0.9f);
}

TEST_F(RaceUiGaugeTest, The3DSpeedTextCarriesTheUnitWithoutASpace) {
  AddRacer("You");
  // The display is never handed this object and has to find it by name. Here it exists before the
  // display starts; the gear text in the next test comes later.
  auto* speed = GameObject::Create("3DSpeedText")->AddComponent<TextMesh>();
  StartDisplay();
  Car()->_speedUnit = Car_Controller::SpeedUnit::MPH;
  Car()->currentSpeed = 55;
  Frames(1);
  EXPECT_EQ(speed->text, "55MPH");
}

TEST_F(RaceUiGaugeTest, A3DTextThatAppearsMidRaceIsPickedUpWithinHalfASecond) {
  AddRacer("You");
  StartDisplay();
  Frames(5);
  Car()->currentGear = 3;
  auto* gear = GameObject::Create("3DGearText")->AddComponent<TextMesh>();
  // At 60 frames a second, half a second is 30 frames; the extra one lets the search fall due
  // wherever the first five frames left it.
  Frames(31);
  EXPECT_EQ(gear->text, std::to_string(Car()->currentGear));
  EXPECT_FALSE(gear->text.empty());
}

class RaceUiOfferTest : public RaceUiTest {
 protected:
  // The display is not started here, so the offer is scheduled by hand, one game second ahead. The
  // level manager goes onto an object that is already inactive, and mee is pointed at it directly.
  void SetUp() override {
    RaceUiTest::SetUp();
    GameObject* sleeping = GameObject::Create("LevelSetup");
    sleeping->SetActive(false);
    Levelmanager::mee = sleeping->AddComponent<Levelmanager>();
    AddRacer("You");
    ui->Invoke("ShowWatchVideo", 1.0f);
  }
};

TEST_F(RaceUiOfferTest, TheOfferFreezesTheClockAfterASecond) {
  Simulate(0.9);
  EXPECT_FALSE(ui->WatchVideoPanel->activeSelf());
  Simulate(0.2);
  EXPECT_TRUE(ui->WatchVideoPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

// The interstitial shown on Play is up while the race loads: the race clock must wait for it,
// and the offer's own freeze (which the game sets and lifts through timeScale) must still work.
TEST_F(RaceUiOfferTest, AnInterstitialHoldsTheRaceClockAndTheOfferStillFreezesItAfterwards) {
  AdSimulation::Get().settings().closeAfterSeconds = 3;
  ASSERT_TRUE(AdOverlay::Get().Show(AdOverlay::Format::Interstitial, "Test", nullptr));
  const double start = Time::timeAsDouble();
  // Longer than the offer's one-second delay, so a clock that ran under the advertisement would
  // have opened the panel by now.
  Simulate(3.5);
  EXPECT_EQ(Time::timeAsDouble(), start) << "the race clock moved under the advertisement";
  EXPECT_FALSE(ui->WatchVideoPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the hold leaves the game's time scale alone";
  AdOverlay::instance->CloseAd();
  ASSERT_FALSE(AdOverlay::instance->showing());
  Simulate(0.5);
  EXPECT_NEAR(Time::timeAsDouble(), start + 0.5, 0.02);
  EXPECT_FALSE(ui->WatchVideoPanel->activeSelf());

  Simulate(0.6);  // one game second after the ad closed: the offer freezes the clock
  EXPECT_TRUE(ui->WatchVideoPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const double frozen = Time::timeAsDouble();
  Simulate(1);
  EXPECT_EQ(Time::timeAsDouble(), frozen);
  Time::SetTimeScale(1);  // what closing the start pop-ups does
  Simulate(0.5);
  EXPECT_GT(Time::timeAsDouble(), frozen + 0.4);
}

TEST_F(RaceUiOfferTest, OnTheFirstLevelTheVideoLeavesTheHelpUpWithTheClockRunningAndNoLeavesItFrozen) {
  struct {
    bool watched;
    float timeScale;
  } cases[] = {{true, 1.0f}, {false, 0.0f}};
  // Both rounds share one display, so everything the first answer changed (popup, panel, time
  // scale, tank) is put back before the second.
  for (const auto& c : cases) {
    MenuManager::CurrentLevel = 1;
    ui->HelpPopups->SetActive(false);
    ui->WatchVideoPanel->SetActive(true);
    Time::SetTimeScale(0);
    Car_Controller* car = racers.front()->GetComponent<Car_Controller>();
    car->nitroCapacity = 0;
    if (c.watched) {
      ui->GiveReward();
    } else {
      ui->WatchVideoToGetFullNitro_NoBtnClicked();
    }
    EXPECT_FALSE(ui->WatchVideoPanel->activeSelf()) << c.watched;
    EXPECT_TRUE(ui->HelpPopups->activeSelf()) << c.watched;
    EXPECT_EQ(Time::timeScale(), c.timeScale) << c.watched;
    EXPECT_FLOAT_EQ(car->nitroCapacity, c.watched ? 1.0f : 0.0f);
  }
}

TEST_F(RaceUiOfferTest, YesWithoutAnAdAdapterKeepsTheOfferUp) {
  Simulate(1.1);
  ui->WatchVideoToGetFullNitro_YesBtnClicked();
  // Frames still run while game time is frozen, which gives a late close of the panel the chance
  // to show.
  Frames(3);
  EXPECT_TRUE(ui->WatchVideoPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

class RaceUiNavigationTest : public RaceUiTest {};

TEST_F(RaceUiNavigationTest, NextLevelAndBothRetriesReopenTheGarageAndHomeTheMainPage) {
  struct {
    const char* button;
    void (RaceUI::*press)();
    bool comingForUpgrade;
  } cases[] = {{"NextLevel", &RaceUI::NextLevel, true},
               {"Trucks_RetryClicked", &RaceUI::Trucks_RetryClicked, true},
               {"Pause_MenuClicked", &RaceUI::Pause_MenuClicked, true},
               {"HomeNow", &RaceUI::HomeNow, false}};
  for (const auto& c : cases) {
    // Starts from the opposite value, so a button that leaves the flag alone fails.
    MenuManager::ComingForUpgrade = !c.comingForUpgrade;
    Time::SetTimeScale(0);
    (ui->*c.press)();
    EXPECT_EQ(MenuManager::ComingForUpgrade, c.comingForUpgrade) << c.button;
  }
  // Each round sets the scale to 0 first, so this judges only the last row. HomeNow has to stay
  // last in the table.
  EXPECT_EQ(Time::timeScale(), 1.0f) << "home runs the clock again";
}

TEST_F(RaceUiNavigationTest, ExitFromPauseResumesThenFadesForASecondBeforeTheMenuLoads) {
  int menuLoads = 0;
  SceneManager::Register("Menu", 1, [&menuLoads] { ++menuLoads; });
  director->_raceState = RaceState::Paused;
  Time::SetTimeScale(0);
  ui->screenFade = UiBuilder::CreateScreenFade("screenFade", canvas->transform());
  ui->Exit();
  EXPECT_EQ(director->_raceState, RaceState::Racing);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Simulate(0.9);
  EXPECT_EQ(menuLoads, 0);
  // Read the fade before the next step, because the scene change takes the display with it.
  EXPECT_GT(ui->screenFade->color().a, 0.8f);
  Simulate(0.2);  // the scene changes here: the display is gone
  EXPECT_EQ(menuLoads, 1) << "the menu loads after the fade";
}

TEST_F(RaceUiNavigationTest, ExitWithoutTheFadeLoadsTheMenuAtOnce) {
  int menuLoads = 0;
  SceneManager::Register("Menu", 1, [&menuLoads] { ++menuLoads; });
  // The fade image is present on purpose: it is fadeOnExit, not a missing image, that skips the
  // wait.
  ui->screenFade = UiBuilder::CreateScreenFade("screenFade", canvas->transform());
  ui->fadeOnExit = false;
  ui->Exit();
  Frames(1);
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

}  // namespace
}  // namespace dm::test

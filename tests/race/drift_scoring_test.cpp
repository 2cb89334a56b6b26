// Drift scoring in a drift race on the small round track: points and multiplier of short and
// long slides, banking after the cool-down and at the finish, the hard knock that throws a
// slide away, and the slides that score nothing.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "frontend/player_data.h"
#include "race/race_display.h"
#include "mini_race.h"
#include "race/car_controller.h"
#include "race/drift_point_controller.h"
#include "race/statistics.h"

namespace dm {
namespace {

class DriftScoringTest : public test::MiniRaceTest {
 protected:
  // A one-racer drift race under way, the player moving at SPEED m/s straight up, away from
  // every gate, so that only the scorer's rules decide.
  void OpenDriftRace(float speed = 10) {
    Open(4, 1, [](RaceManager& d) {
      d._raceType = RaceType::Drift;
      d.totalRacers = 1;
    });
    player = Player();
    drifter = player->GetComponent<DriftPointController>();
    ASSERT_NE(drifter, nullptr);
    body = player->gameObject()->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    drifter->rigid = body;  // the templates carry no body; the scorer started without one
    StartRace();
    body->SetVelocity(Vector3(0, speed, 0));
  }
  // Slides for SECONDS, the vehicle controller's flag held up every frame.
  void Slide(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) {
      drifter->drifting = true;
      Wait(1.0f / 60);
    }
    drifter->drifting = false;
  }
  void Hit(float relativeSpeed) {
    Collision c;
    c.relativeVelocity = Vector3(relativeSpeed, 0, 0);
    drifter->OnCollisionEnter(c);
  }
  const std::vector<std::string>& Shown() const { return display->driftInfos; }

 public:  // the cases' set-up reaches these
  Statistics* player = nullptr;
  DriftPointController* drifter = nullptr;
  Rigidbody* body = nullptr;
};

struct SlideCase {
  const char* name;
  float seconds;
  int multiplier;
  float points;  // before the multiplier
};

class DriftLength : public DriftScoringTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(DriftLength, ASlideIsBankedThreeSecondsAfterItEndsWithItsMultiplier) {
  const SlideCase& k = GetParam();
  OpenDriftRace();
  Slide(k.seconds);
  EXPECT_EQ(drifter->driftMultiplier, k.multiplier);
  EXPECT_NEAR(drifter->currentDriftPoints, k.points, 15);
  const float pending = drifter->currentDriftPoints;
  const std::string expected = "+" + BalanceText(static_cast<int>(std::lround(pending * static_cast<float>(k.multiplier))));
  Wait(2.8f);
  EXPECT_EQ(drifter->totalDriftPoints, 0) << "still cooling down";
  EXPECT_TRUE(Shown().empty());
  Wait(0.4f);
  EXPECT_EQ(drifter->totalDriftPoints, static_cast<float>(k.multiplier) * std::floor(pending));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown().back(), expected);
  EXPECT_NEAR(drifter->longestDrift, k.seconds, 0.05f);
  EXPECT_EQ(drifter->driftMultiplier, 1) << "reset for the next slide";
  EXPECT_EQ(drifter->currentDriftPoints, 0);
  Wait(5);
  EXPECT_EQ(Shown().size(), 1u) << "banked once";
}

INSTANTIATE_TEST_SUITE_P(Slides, DriftLength,
                         ::testing::Values(SlideCase{"TwoSeconds", 2, 1, 1000}, SlideCase{"TwelveSeconds", 12, 3, 6000}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DriftScoringTest, AHardKnockDuringASlideFailsItAndTheNextSecondOfKnocksIsIgnored) {
  OpenDriftRace();
  Slide(1);
  Hit(4.9f);
  EXPECT_GT(drifter->currentDriftPoints, 0) << "a soft knock keeps the slide";
  Slide(1);
  Hit(8);
  EXPECT_GT(drifter->currentDriftPoints, 0) << "within a second of the last knock";
  Wait(1.05f);
  Slide(1);
  Hit(8);
  EXPECT_EQ(drifter->currentDriftPoints, 0);
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(), "Drift Failed!");
  Wait(4);
  EXPECT_EQ(drifter->totalDriftPoints, 0) << "nothing left to bank";
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(DriftScoringTest, SlidesTooSlowOnAPenaltySurfaceOrTheWrongWayScoreNothing) {
  struct Case {
    const char* name;
    std::function<void(DriftScoringTest&)> set;
  };
  const Case cases[] = {
      {"below 10 mph", [](DriftScoringTest& t) { t.body->SetVelocity(Vector3(0, 4.4f, 0)); }},
      {"penalty surface",
       [](DriftScoringTest& t) {
         auto* controller = t.player->gameObject()->AddComponent<Car_Controller>();
         controller->SetEnabled(false);  // only its report is needed
         controller->onPenaltySurface = true;
         t.drifter->controller = controller;
       }},
      {"wrong way", [](DriftScoringTest&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenDriftRace();
    c.set(*this);
    for (int i = 0; i < 120; ++i) {
      drifter->drifting = true;
      // held against the route for over a second, as the statistics judge it
      if (std::string(c.name) == "wrong way") player->wrongwayTimer = 2;
      Frames(1);
    }
    EXPECT_EQ(drifter->currentDriftPoints, 0);
    EXPECT_EQ(drifter->currentDriftTime, 0);
    TearDown();
    SetUp();
  }
}

TEST_F(DriftScoringTest, TheSlideInProgressAtTheFinishIsBankedAtOnce) {
  OpenDriftRace();
  Slide(2);
  drifter->drifting = true;
  const float pending = drifter->currentDriftPoints;
  player->FinishRace();
  Frames(1);
  EXPECT_TRUE(drifter->countedFinalDrift);
  EXPECT_NEAR(drifter->totalDriftPoints, pending, 15);
  EXPECT_EQ(Shown().size(), 1u);
}

}  // namespace
}  // namespace dm

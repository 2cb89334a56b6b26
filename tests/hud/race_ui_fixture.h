// RaceUiTest: a race display with its widgets over a director, a ranking and racers that
// hold still (their objects stay asleep, so the test writes their statistics by hand).
#pragma once

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "hud/race_ui.h"
#include "race/car_controller.h"
#include "race/race_manager.h"
#include "race/rank_manager.h"
#include "race/statistics.h"

namespace dm::test {

class RaceUiTest : public EngineTest {
 protected:
  static constexpr const char* kRaceScene = "RaceTrack";

  void SetUp() override;
  void TearDown() override;

  // A racer named NAME ranked after those made before it; the first one is the player.
  Statistics* AddRacer(const std::string& name);
  Text* MakeText(const std::string& name, Transform* parent = nullptr);
  GameObject* MakePanel(const std::string& name);
  // Starts the display (its Start runs on the first frame).
  void StartDisplay();
  // Runs frames of 1/60 s until SECONDS of game time have passed, at any time scale
  // (a frozen clock runs the frames all the same).
  void RunFrames(int n);

  RaceManager* director = nullptr;
  RankManager* ranking = nullptr;
  RaceUI* ui = nullptr;
  GameObject* canvas = nullptr;
  std::vector<Statistics*> racers;
};

}  // namespace dm::test

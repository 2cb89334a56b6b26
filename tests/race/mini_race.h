// MiniRace: a small race scene for the race rules: a round route of radius 40 m through 16
// nodes, a grid behind node 0, a finish trigger, optional checkpoint gates, and racer
// templates without bodies that a test moves along the route by hand.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine_fixture.h"
#include "race/checkpoint.h"
#include "race/race_manager.h"

namespace dm {

class Collider;
class RaceDisplay;
class RankManager;
class Statistics;

namespace test {

class MiniRaceTest : public EngineTest {
 protected:
  static constexpr float kRadius = 40;
  static constexpr int kNodes = 16;

  struct Gate {
    Checkpoint::CheckpointType type;
    float arc;  // metres along the route from the finish line
    float timeToAdd;
  };

  void SetUp() override;
  void TearDown() override;

  // Builds the scene "MiniTrack" with SPAWNPOINTS grid slots and OPPONENTTEMPLATES opponent
  // templates; CONFIGURE sets the director up before it wakes.
  void Open(int spawnPoints, int opponentTemplates, const std::function<void(RaceManager&)>& configure = {},
            std::vector<Gate> gates = {});
  float LapLength() const;
  // A racer placed ARC metres along the route (negative: behind the line), facing along it
  // (or against it with REVERSED).
  static void Place(GameObject* racer, float arc, bool reversed = false);
  // Drives RACER from ARC FROM to ARC TO at SPEED m/s (one frame per 1/60 s), entering the
  // finish and each gate as it passes them.
  void Drive(Statistics* racer, float from, float to, float speed = 25);
  // Steps frames of 1/60 s until SECONDS have passed.
  void Wait(float seconds);
  // Waits through the countdown until the race has started.
  void StartRace();
  Statistics* Player() const;
  std::vector<Statistics*> Opponents() const;

  RaceManager* director = nullptr;
  RankManager* ranking = nullptr;
  RaceDisplay* display = nullptr;
  Collider* finish = nullptr;
  std::vector<std::pair<Gate, Collider*>> gateColliders;
  std::vector<GameObject*> nodes;
};

}  // namespace test
}  // namespace dm

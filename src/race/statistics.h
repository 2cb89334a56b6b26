// Statistics: the racer statistics every racer's root object carries: racing-line nodes and
// checkpoints passed, lap, lap and race clocks, best lap, wrong way and flipped respawn, and
// the finish. The player's racer is the one tagged "Player".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "race/checkpoint.h"

namespace dm {

class GameObject;

struct RacerDetails {
  std::string racerName;   // given by the race director
  std::string vehicleName;  // set in the vehicle template
};

class Statistics final : public Component {
 public:
  Statistics() = default;
  Statistics(const Statistics&) = default;

  RacerDetails racerDetails;
  int rank = 0;  // 1 = leader, written by the ranking
  int lap = 1;
  int checkpoint = 0;  // time checkpoints passed in the whole race
  std::string currentLapTime, prevLapTime, totalRaceTime, bestLapTime;
  float lapTimeCounter = 0;    // counts up, or down in count-down races (s)
  float totalTimeCounter = 0;  // seconds raced
  float prevLapCounter = 0;
  float bestLapCounter = 0;  // 0: no lap yet
  float registerDistance = 10;  // a node counts as passed this close to the look-ahead point (m)
  float reviveTimer = 0;        // seconds flipped (or going the wrong way, when that respawns)
  float wrongwayTimer = 0;      // seconds driving against the route
  Ref<GameObject> lastPassedNode;
  Ref<GameObject> target;  // look-ahead point, set by the progress tracker
  int currentNodeNumber = 0;
  std::vector<Ref<GameObject>> path;
  std::vector<bool> passednodes;
  std::vector<Ref<Checkpoint>> checkpoints;  // those that count in this race kind
  std::vector<bool> passedcheckpoints;
  bool finishedRace = false;
  // Stopped without finishing (its truck handed to a replay): no clock, lap or gate counts.
  bool heldOutOfRace = false;
  bool knockedOut = false;
  bool goingWrongway = false;
  bool passedAllNodes = false;
  bool infiniteLaps = false;
  float speedRecord = 0;  // sum of the speeds at speed traps

  bool IsPlayer() const;
  // Whether the race logic still counts this racer.
  bool Racing() const { return !finishedRace && !knockedOut && !heldOutOfRace; }

  void NewLap();
  void CheckForBestTime();
  void FinishRace();
  void RegisterCheckpoint(Checkpoint::CheckpointType type, float timeToAdd);
  void AIMode();
  void PlayerMode();
  void StopBike();
  void GhostVehicleLogic(bool firstLap, bool newBest);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  void PassNodes();
  void RunClocks();
  void CheckWrongWay();
  void CheckRespawn();
};

}  // namespace dm

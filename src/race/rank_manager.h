// RankManager: keeps the racers in race order, published in `instance`. It sorts every frame
// by race completion (speed-trap total in speed-trap races) and writes positions twice a
// second; in drift races the position is the drift score's medal grade.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class GameObject;
class ProgressTracker;

struct Ranker {
  Ref<GameObject> racer;
  float raceCompletion = 0;  // completion less rank / 10000: equal completions keep their order
  float speedRecord = 0;
  // The sort comparer: speed-trap totals in a speed-trap race, completion otherwise.
  static int Compare(const Ranker& a, const Ranker& b);
};

class RankManager : public Component {
 public:
  static constexpr int kMaxRacers = 100;

  static inline Ref<RankManager> instance;

  std::vector<Ranker> racerRanks = std::vector<Ranker>(kMaxRacers);  // best first after each sort
  std::vector<Ref<ProgressTracker>> racerStats;  // racers still in the race
  // Racers out of the race, the last one knocked out first: their entries follow the racers
  // still in it, so the last place is always one of those.
  std::vector<Ref<ProgressTracker>> knockedOutStats;
  int totalRacers = 0;
  int currentRacers = 0;

  void RefreshRacerCount();
  void SetCarRank();

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace dm

// Ranking: recount, per-frame sort and the positions handed out twice a second.
#include "race/rank_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "race/drift_point_controller.h"
#include "race/progress_tracker.h"
#include "race/race_manager.h"
#include "race/statistics.h"

namespace dm {
namespace {

// Keeps the racers sorted and turns that order into ranks. RefreshRacerCount maintains the lists
// of running and knocked-out racers, Update fills and sorts racerRanks from them each frame, and
// SetCarRank copies positions into Statistics on a timer. The written rank feeds back into the
// next sort through Fill, where it settles ties. RefreshRacerCount has to be called again after
// racers are added or knocked out.
bool SpeedTrapRace() { return RaceManager::instance && RaceManager::instance->_raceType == RaceType::SpeedTrap; }

void Fill(Ranker& entry, ProgressTracker* tracker) {
  GameObject* racer = tracker->gameObject();
  Statistics* stats = racer->GetComponent<Statistics>();
  entry.racer = racer;
  // Two racers both at 0.5 with ranks 2 and 3 get 0.4998 and 0.4997, so rank 2 stays ahead. The
  // racer behind must lead by more than 0.0001 per rank of difference to pass.
  entry.raceCompletion = tracker->raceCompletion - (stats ? static_cast<float>(stats->rank) / 10000.0f : 0.0f);
  entry.speedRecord = stats ? stats->speedRecord : 0.0f;
}

}  // namespace

int Ranker::Compare(const Ranker& a, const Ranker& b) {
  const float x = SpeedTrapRace() ? a.speedRecord : a.raceCompletion;
  const float y = SpeedTrapRace() ? b.speedRecord : b.raceCompletion;
  return x < y ? -1 : (x > y ? 1 : 0);
}

void RankManager::Awake() {
  instance = this;
  // SetCarRank is bound by name here because Start schedules it under that same string; the two
  // must match.
  Bind("SetCarRank", [this] { SetCarRank(); });
}

void RankManager::Start() { InvokeRepeating("SetCarRank", 0.1f, 0.5f); }

// Safe to repeat: a racer already listed is not added again, and a knocked-out one is moved only
// while it is still in racerStats.
void RankManager::RefreshRacerCount() {
  std::vector<Statistics*> racers = GameObject::FindObjectsOfType<Statistics>();
  totalRacers = static_cast<int>(racers.size());
  Log::Info(Str("totalRacers ", totalRacers));
  for (Statistics* s : racers) {
    ProgressTracker* tracker = s->GetComponent<ProgressTracker>();
    if (!tracker) continue;
    auto at = std::find(racerStats.begin(), racerStats.end(), Ref<ProgressTracker>(tracker));
    if (s->knockedOut) {
      if (at != racerStats.end()) {
        racerStats.erase(at);
        knockedOutStats.insert(knockedOutStats.begin(), tracker);
      }
    } else if (at == racerStats.end()) {
      racerStats.emplace_back(tracker);
    }
  }
  // racerRanks has room for knocked-out racers too, as totalRacers counts them, while
  // currentRacers counts only those still running.
  racerRanks.resize(static_cast<size_t>(std::min(totalRacers, kMaxRacers)));
  currentRacers = static_cast<int>(racerStats.size());
}

void RankManager::Update() {
  const size_t live = std::min(racerStats.size(), racerRanks.size());
  size_t filled = 0;
  for (size_t k = 0; k < live; ++k) {
    // filled advances only for trackers that still exist, so the entries stay packed at the front
    // and the sort covers only those.
    if (ProgressTracker* t = racerStats[k].Get()) Fill(racerRanks[filled++], t);
  }
  // Best first. Equal completions are told apart by the rank term (the better rank stays
  // ahead); a stable sort keeps what is left equal, such as speed-trap totals, in its order.
  std::stable_sort(racerRanks.begin(), racerRanks.begin() + static_cast<long>(filled),
                   [](const Ranker& a, const Ranker& b) { return Ranker::Compare(a, b) > 0; });
  for (size_t k = 0; k < knockedOutStats.size() && filled < racerRanks.size(); ++k) {
    if (ProgressTracker* t = knockedOutStats[k].Get()) {
      racerRanks[filled].racer = t->gameObject();
      ++filled;
    }
  }
}

// Writes ranks only for the first currentRacers entries. With 6 racers and one knocked out,
// positions 1 to 5 are written and the last entry, the knocked-out racer, keeps the rank it had.
void RankManager::SetCarRank() {
  RaceManager* director = RaceManager::instance.Get();
  const bool drift = director && director->_raceType == RaceType::Drift;
  for (int k = 0; k < currentRacers && k < static_cast<int>(racerRanks.size()); ++k) {
    GameObject* racer = racerRanks[static_cast<size_t>(k)].racer.Get();
    Statistics* stats = racer ? racer->GetComponent<Statistics>() : nullptr;
    if (!stats) continue;
    if (!drift) {
      stats->rank = k + 1;
      continue;
    }
    auto* drifter = racer->GetComponent<DriftPointController>();
    const float points = drifter ? drifter->totalDriftPoints : 0.0f;
    // Thresholds are tested from gold downwards, which relies on gold being the highest and bronze
    // the lowest. Several racers can share a grade.
    if (points >= director->goldDriftPoints) {
      stats->rank = 1;
    } else if (points >= director->silverDriftPoints) {
      stats->rank = 2;
    } else if (points >= director->bronzeDriftPoints) {
      stats->rank = 3;
    } else {
      stats->rank = 4;
    }
  }
}

}  // namespace dm

// The race display's racer tables (live standings, results, drift results) and the reward
// by finishing position, paid into the wallet.
#include <algorithm>

#include "engine/core/log.h"
#include "frontend/menu_manager.h"
#include "frontend/player_data.h"
#include "hud/number_text.h"
#include "hud/race_ui.h"
#include "race/drift_point_controller.h"
#include "race/race_manager.h"
#include "race/rank_manager.h"
#include "race/statistics.h"

namespace dm {

namespace {

// Fills the standings, race results and drift results from the ranking and the racers' statistics,
// and works out and pays the reward for a finishing position. The tables go through RacerAt, which
// turns a rank index into a racer or null, and through Write, which skips widgets the scene left
// empty. Table rows follow the order of racerRanks, so row 0 shows its first entry. SetRewardText
// changes the wallet as well as the texts.
void Write(const Ref<Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

Statistics* RacerAt(const RankManager& ranking, int i) {
  // totalRacers and the size of racerRanks are separate values, so the index is checked here;
  // callers stop at the first null.
  if (i < 0 || i >= static_cast<int>(ranking.racerRanks.size())) return nullptr;
  GameObject* racer = ranking.racerRanks[i].racer.Get();
  return racer ? racer->GetComponent<Statistics>() : nullptr;
}

}  // namespace

std::string RaceUI::RacerNameText(const Statistics& racer, float speedRecord) const {
  std::string text = racer.racerDetails.racerName;
  if (RaceManager::instance && RaceManager::instance->_raceType == RaceType::SpeedTrap) {
    text += " [" + PlainNumber(speedRecord) + " ]";
  }
  return text;
}

void RaceUI::ShowInRaceStandings() {
  const RankManager* ranking = RankManager::instance.Get();
  std::vector<RacerInfoUI>& rows = racingUI.inRaceStandings;
  // A lone racer has no standings to show, so nothing is written below two racers.
  if (rows.empty() || !ranking || ranking->totalRacers < 2) return;
  for (int i = 0; i < ranking->totalRacers; ++i) {
    if (i >= static_cast<int>(rows.size())) continue;
    const Statistics* racer = RacerAt(*ranking, i);
    if (!racer) break;
    RacerInfoUI& row = rows[i];
    Write(row.name, RacerNameText(*racer, ranking->racerRanks[i].speedRecord));
    // The player's row is found by comparing pointers, so racers with equal names are still told
    // apart.
    const Color c = racer == player.Get() ? racingUI.playerColor : racingUI.normalColor;
    if (row.position) row.position->SetColor(c);
    if (row.name) row.name->SetColor(c);
  }
}

void RaceUI::RefreshInRaceStandings() {
  RaceDisplay::RefreshInRaceStandings();
  const RankManager* ranking = RankManager::instance.Get();
  if (!ranking || ranking->totalRacers < 2) return;
  Log::Info("refresh racers");
  std::vector<RacerInfoUI>& rows = racingUI.inRaceStandings;
  for (int i = 0; i < static_cast<int>(rows.size()) && i < ranking->totalRacers; ++i) {
    // The row's container is taken to be the parent of its position text; a row without that text
    // is passed over. With five rows and three racers, the first three containers are switched on
    // and the other two stay as they were.
    Transform* container = rows[i].position ? rows[i].position->transform()->parent() : nullptr;
    if (container) container->gameObject()->SetActive(true);
  }
}

void RaceUI::ShowRaceResults() {
  const RankManager* ranking = RankManager::instance.Get();
  if (raceResults.empty() || !ranking) return;
  // At most six rows are filled, fewer if the scene has fewer: eight racers and four rows give
  // four. A count of 0 is raised to 1, and the null check below then ends the loop if the ranking
  // is empty.
  const int shown = std::clamp(ranking->totalRacers, 1, 6);
  for (int i = 0; i < shown && i < static_cast<int>(raceResults.size()); ++i) {
    const Statistics* racer = RacerAt(*ranking, i);
    if (!racer) break;
    RacerInfoUI& row = raceResults[i];
    Write(row.position, std::to_string(racer->rank));
    Write(row.name, RacerNameText(*racer, ranking->racerRanks[i].speedRecord));
    // Knocked out is tested before finished, so a racer with both flags set shows no time.
    if (racer->knockedOut) {
      Write(row.totalTime, "Knocked Out");
    } else if (racer->finishedRace) {
      Write(row.totalTime, racer->totalRaceTime);
    } else {
      Write(row.totalTime, "Running...");
    }
    Write(row.bestLapTime, racer->bestLapTime.empty() ? "--:--:--" : racer->bestLapTime);
    Write(row.vehicleName, racer->racerDetails.vehicleName);
  }
}

void RaceUI::ShowDriftResults() {
  const DriftPointController* drift = driftpointcontroller.Get();
  if (!drift || !player) return;
  Write(driftResults.totalPoints, "Total Points : " + GroupedNumber(drift->totalDriftPoints));
  Write(driftResults.driftRaceTime, "Time : " + player->totalRaceTime);
  Write(driftResults.bestDrift, "Best Drift : " + GroupedNumber(drift->bestDrift) + " pts");
  Write(driftResults.longestDrift, "Longest Drift : " + TwoDecimals(drift->longestDrift) + " s");
  const int rank = player->rank;
  // At most one medal shows: rank 1 gold, rank 2 silver, and bronze for rank 3 and beyond. Setting
  // all three each time clears the medal of an earlier call.
  if (driftResults.gold) driftResults.gold->gameObject()->SetActive(rank == 1);
  if (driftResults.silver) driftResults.silver->gameObject()->SetActive(rank == 2);
  if (driftResults.bronze) driftResults.bronze->gameObject()->SetActive(rank > 2);
}

int RaceUI::RewardForPosition(int currency, int pos) {
  // Three quarters and half in whole coins, rounded down (the level rewards divide by 4).
  if (pos < 2) return currency;
  // Multiplying before dividing keeps the rounding small: 7 coins give 21 / 4 = 5, while 7 / 4 * 3
  // would give 3.
  if (pos == 2) return currency * 3 / 4;
  if (pos == 3) return currency / 2;
  return 0;
}

std::string RaceUI::OrdinalSuffix(int number) {
  switch (number) {
    // 11, 12 and 13 are left to the default on purpose, since they take "th" while 21, 22 and 23
    // do not.
    case 1: case 21: return "st";
    case 2: case 22: return "nd";
    case 3: case 23: return "rd";
    default: return "th";
  }
}

void RaceUI::SetRewardText(int currency, int pos) {
  RaceDisplay::SetRewardText(currency, pos);
  if (rewardTexts.rewardCurrency) {
    const int amount = RewardForPosition(currency, pos);
    // Each call pays again, so call this once per race. With 1000 coins, positions 1 to 3 get
    // 1000, 750 and 500; position 4 gets no payment, and its score and text become 0.
    if (pos <= 3) PlayerData::AddCurrency(amount);
    CurrentLevelScore = amount;
    rewardTexts.rewardCurrency->SetText(std::to_string(amount));
    Log::Info("------ race reward: " + std::to_string(amount));
  }
  Write(rewardTexts.RacePosTxt, std::to_string(pos));
  Write(rewardTexts.racePosTag, OrdinalSuffix(pos));
  // Read after the payment above; moving it up would show the total from before the reward.
  Write(TotalCurrencytxt, " " + GroupedNumber(PlayerData::currency));
  Write(Currentlvltxt, "stage " + std::to_string(MenuManager::CurrentLevel));
}

void RaceUI::GiveRewardCoins(bool iscompleted) {
  // A flat amount for completing, independent of the position reward in SetRewardText.
  if (iscompleted) MenuManager::UpdateCoins(2000);
}

}  // namespace dm

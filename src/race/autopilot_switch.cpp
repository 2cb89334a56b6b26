// The autopilot hook of a race: the player's statistics hand the truck over.
#include "race/autopilot_switch.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "race/autopilot.h"
#include "race/opponent_control.h"
#include "race/race_manager.h"
#include "race/statistics.h"
#include "vehicle/player_control.h"

namespace dm {

void AutopilotSwitch::Awake() {
  Autopilot::Install(this, [](bool on) { return Switch(on); });
}

void AutopilotSwitch::OnDestroy() { Autopilot::Uninstall(this); }

std::optional<std::string> AutopilotSwitch::Switch(bool on) {
  RaceManager* director = RaceManager::instance.Get();
  Statistics* player = director ? director->PlayerStatistics() : nullptr;
  if (!player) return std::string("autopilot: the race has no player's truck yet");
  if (!on) {
    player->PlayerMode();
    Log::Info("Autopilot off: the player drives.");
    return std::nullopt;
  }
  if (!player->GetComponent<PlayerControl>()) return std::string("autopilot: the player's truck has no controls to hand over");
  player->AIMode();
  // The computer stands in for the player, not for an opponent: it drives as well as it
  // can, whatever the level's difficulty (a Custom race keeps the driver's own values).
  if (auto* ai = player->GetComponent<OpponentControl>()) {
    if (director->aiDifficulty == AiDifficulty::Custom) {
      ai->SetDifficulty(AiDifficulty::Custom);
    } else {
      // A drift race is scored on slides, not pace: the drift line is tuned at the level's own.
      ai->SetDifficulty(director->_raceType == RaceType::Drift ? director->aiDifficulty : AiDifficulty::Hard);
      ai->pace = 1.0f;
    }
  }
  Log::Info("Autopilot on: the computer drives the player's truck.");
  return std::nullopt;
}

}  // namespace dm

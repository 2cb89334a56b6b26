// The race display's publication of itself, the calls it records and its video reward.
#include "hud/race_ui.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace dm {

void RaceUI::Awake() { instance = this; }

void RaceUI::SetCountDownText(const std::string& value) {
  countdownText = value;
  Log::Info("value::" + value);
}

void RaceUI::StartCountDown(float time) {
  if (countdown) StartRoutine(countdown(time));
}

void RaceUI::ShowRaceInfo(const std::string& info, float, const Color&) { raceInfos.push_back(info); }

Routine RaceUI::RaceInfo(std::string info, float, Color) {
  raceInfos.push_back(std::move(info));
  co_return;
}

Routine RaceUI::ShowDriftRaceInfo(std::string info, Color) {
  driftInfos.push_back(std::move(info));
  co_return;
}

Routine RaceUI::ScreenFadeOut(float) { co_return; }

void RaceUI::GiveReward() {
  Log::Info("------ RaceUI GiveReward: full nitro");
  Time::timeScale = 1;
}

}  // namespace dm

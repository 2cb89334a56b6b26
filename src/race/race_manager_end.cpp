// The race director's race end: the finish and its rewards, level unlocking, knock-outs, the
// fail sequence, the elimination clock and the replay start.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "race/race_display.h"
#include "race/race_manager.h"
#include "race/rank_manager.h"
#include "race/replay_manager.h"
#include "race/statistics.h"
#include "vehicle/camera_manager.h"
#include "vehicle/player_camera.h"
#include "vehicle/sound_manager.h"

namespace dm {

// Closes a race, by finish or by knock-out. EndRace marks the race completed at once, hands over
// the reward and settles the unlocked level, while EndRaceRoutine shows the result and switches
// the state after a wait. KnockoutRacer flags a racer and, for the player, starts the fail
// sequence: ChangeVal animates the hint and AfterDelayFail fills the fail panel. In elimination
// races a clock knocks out the last placed racer, then finishes the race for a player left alone.
void RaceManager::EndRace(int rank) {
  StartRoutine(EndRaceRoutine(rank));
  raceCompleted = true;
  Log::Info(Str("end race ", rank));
  CalculateRaceRewards(rank);
  if (ReplayManager::instance) ReplayManager::instance->StopRecording();
  Log::Info(Str(MenuManager::CurrentLevel, " unlocked level before ", Prefs::GetInt(PrefKeys::kUnlockedLevels)));
  // Ranks 1 to 3 count as a win. With 5 stored as the unlocked level, winning level 5 stores 6,
  // while winning level 3 again changes nothing.
  if (rank > 3) {
    --MenuManager::CurrentLevel;
  } else if (MenuManager::CurrentLevel == Prefs::GetInt(PrefKeys::kUnlockedLevels)) {
    // Only winning the newest unlocked level opens the next one.
    Prefs::SetInt(PrefKeys::kUnlockedLevels, MenuManager::CurrentLevel + 1);
  }
  Log::Info(Str(" unlocked level after ", Prefs::GetInt(PrefKeys::kUnlockedLevels)));
}

Routine RaceManager::EndRaceRoutine(int rank) {
  if (RaceDisplay::instance) RaceDisplay::instance->DisableRacePanelChildren();
  if (rank > 3) {
    if (RaceDisplay::instance) RaceDisplay::instance->SetFinishedText("You lost the race");
  } else {
    if (RaceDisplay::instance) RaceDisplay::instance->SetFinishedText("RACE COMPLETED");
    if (PlayerCamera::mee && PlayerCamera::mee->WinParticle) PlayerCamera::mee->WinParticle->SetActive(true);
    if (SoundManager::instance) SoundManager::instance->PlayDefaultSound(SoundManager::instance->defaultSounds.checkpointSound);
  }
  // Leaves the finish word up for 1.5 seconds before the state change makes the display update its
  // panels.
  co_await Seconds(1.5f);
  if (autoStartReplay) AutoStartReplay();
  SwitchRaceState(RaceState::Complete);
}

void RaceManager::CalculateRaceRewards(int rank) {
  Log::Info(Str(MenuManager::CurrentLevelReward));
  if (RaceDisplay::instance) RaceDisplay::instance->SetRewardText(MenuManager::CurrentLevelReward, rank);
}

void RaceManager::KnockoutRacer(Statistics* racer) {
  if (!racer) return;
  racer->knockedOut = true;
  GameObject* go = racer->gameObject();
  Log::Info("Racer " + go->tag());
  std::string suffix = " timed out.";
  if (_raceType == RaceType::Elimination) {
    suffix = " eliminated.";
  } else if (_raceType == RaceType::LapKnockout) {
    suffix = " knocked out.";
  }
  const bool player = go->CompareTag("Player");
  if (player) {
    racer->AIMode();
    // The texts are kept in members because AfterDelayFail runs 2 seconds later and takes no
    // arguments.
    if (_raceType == RaceType::Elimination) {
      title = "ELIMINATED";
      reason = "You were eliminated from the race.";
    } else if (_raceType == RaceType::LapKnockout) {
      title = "KNOCKED OUT";
      reason = "You were knocked out of the race.";
    } else {
      title = "TIMED OUT";
      reason = "You ran out of time.";
    }
    RaceDisplay* display = RaceDisplay::instance.Get();
    if (display) {
      display->StartRoutine(display->RaceInfo("you" + suffix, 2.0f, Color::White()));
      if (display->HintFailImage && display->HintFailImage->transform()->parent()) {
        display->HintFailImage->transform()->parent()->gameObject()->SetActive(true);
      }
    }
    Invoke("AfterDelayFail", 2.0f);
    if (PlayerCamera::mee) PlayerCamera::mee->ChangeCameraToGreyScaleEnable();
    TweenOptions fill;
    fill.time = 0.5f;
    Tween::ValueTo(gameObject(), 0.1f, 1.0f, [this](float v) { ChangeVal(v); }, fill);
  }
  if (showRaceInfoMessages) {
    if (RaceDisplay::instance) RaceDisplay::instance->ShowRaceInfo(racer->racerDetails.racerName + suffix, 2.0f, Color::White());
    racer->StopBike();
    if (!player) ChangeLayer(go, "IgnoreCollision");
  }
  if (RankManager::instance) RankManager::instance->RefreshRacerCount();
}

void RaceManager::ChangeVal(float value) {
  RaceDisplay* display = RaceDisplay::instance.Get();
  if (display && display->HintFailImage) display->HintFailImage->SetFillAmount(value);
  // The fill rises for 0.5 s, waits 1 s and falls for 0.5 s, which matches the 2 s before
  // AfterDelayFail. The end values 1 and 0 trigger the next step, so the fall starts at 0.92:
  // starting at 1 could match this test again and launch another fall.
  if (value == 1.0f) {
    TweenOptions empty;
    empty.time = 0.5f;
    empty.delay = 1.0f;
    Tween::ValueTo(gameObject(), 0.92f, 0.0f, [this](float v) { ChangeVal(v); }, empty);
  } else if (value == 0.0f) {
    // Undoes what KnockoutRacer switched on for the player: the hint panel and the grey camera.
    if (display && display->HintFailImage && display->HintFailImage->transform()->parent()) {
      display->HintFailImage->transform()->parent()->gameObject()->SetActive(false);
    }
    if (PlayerCamera::mee) PlayerCamera::mee->ChangeCameraToGreyScaleDisable();
  }
}

void RaceManager::AfterDelayFail() {
  SwitchRaceState(RaceState::KnockedOut);
  if (RaceDisplay::instance) RaceDisplay::instance->SetFailRace(title, reason);
  if (ReplayManager::instance) ReplayManager::instance->StopRecording();
}

Statistics* RaceManager::GetLastPlace() {
  RankManager* ranking = RankManager::instance.Get();
  // With 3 racers still counted, last place is entry 2 of the ranks. A count below 1 is refused
  // first, as it would give a negative index before the cast.
  if (!ranking || ranking->currentRacers < 1) return nullptr;
  const size_t last = static_cast<size_t>(ranking->currentRacers - 1);
  if (last >= ranking->racerRanks.size()) return nullptr;
  GameObject* racer = ranking->racerRanks[last].racer.Get();
  return racer ? racer->GetComponent<Statistics>() : nullptr;
}

void RaceManager::CalculateEliminationTime() {
  if (!raceStarted || _raceState == RaceState::Complete) return;
  eliminationCounter -= Time::deltaTime();
  if (eliminationCounter > 0) return;
  // The clock restarts from a full interval, so time overshot in this frame is dropped, not
  // carried over.
  eliminationCounter = eliminationTime;
  // A single remaining racer is not knocked out. GetLastPlace may return null, which KnockoutRacer
  // ignores.
  if (RankManager::instance && RankManager::instance->currentRacers >= 2) KnockoutRacer(GetLastPlace());
  // Comes after the knock-out so that the racer just flagged leaves the list in the same frame.
  AllOpponentsEliminated();
}

void RaceManager::AllOpponentsEliminated() {
  for (size_t k = 0; k < eliminationList.size();) {
    Statistics* s = eliminationList[k].Get();
    if (!s || s->knockedOut) {
      // Erasing moves the next racer into slot k, so k advances only when a racer is kept;
      // otherwise that next one would be skipped.
      eliminationList.erase(eliminationList.begin() + static_cast<long>(k));
      continue;
    }
    ++k;
  }
  // The size is tested first because front() on an empty list is undefined. A knocked-out player
  // has already left the list and so cannot finish here.
  if (eliminationList.size() == 1 && eliminationList.front()->IsPlayer()) eliminationList.front()->FinishRace();
}

void RaceManager::AutoStartReplay() {
  ReplayManager* recorder = ReplayManager::instance.Get();
  // With no recorded frame there is nothing to play, so the racers keep their drivers.
  if (!recorder || recorder->TotalFrames < 1) return;
  if (RaceDisplay::instance) StartRoutine(RaceDisplay::instance->ScreenFadeOut(0.5f));
  _raceState = RaceState::Replay;
  recorder->replayState = ReplayManager::ReplayState::Playing;
  if (CameraManager::instance) CameraManager::instance->ActivateCinematicCamera();
  // Passing false makes ProgressTracker freeze a racer's completion where it stands instead of
  // setting it to 100.
  for (const Racer& record : recorder->racers) DisableRacerInput(record.racer.Get(), false);
}

}  // namespace dm

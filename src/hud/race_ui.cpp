// The race display's creation, scene start, per-frame racing texts by race kind and the
// panel switching by race state.
#include "hud/race_ui.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "hud/number_text.h"
#include "promo/ad_manager.h"
#include "promo/admanager.h"
#include "race/car_controller.h"
#include "race/drift_point_controller.h"
#include "race/race_manager.h"
#include "race/rank_manager.h"
#include "race/replay_manager.h"
#include "race/statistics.h"
#include "vehicle/player_camera.h"
#include "vehicle/sound_manager.h"

namespace dm {

namespace {

void Show(const Ref<GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

void Write(const Ref<Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// The level-complete and level-failed jingles are sources of the scene's sound manager.
void PlayJingle(bool complete) {
  SoundManager* sounds = SoundManager::instance.Get();
  if (!sounds) return;
  const Ref<AudioSource>& jingle = complete ? sounds->defaultSounds.lcs : sounds->defaultSounds.lf;
  if (jingle) jingle->Play();
}

// Silences the engine by volume alone; the source is not stopped. A null vehicle, or one without a
// controller or engine source, is skipped, so callers can pass what they have.
void MuteEngine(GameObject* vehicle) {
  if (!vehicle) return;
  if (auto* car = vehicle->GetComponent<Car_Controller>(); car && car->engineAudioSource) {
    car->engineAudioSource->volume = 0;
  }
}

}  // namespace

void RaceUI::Awake() {
  RaceDisplay::Awake();
  instance = this;
  Bind("ShowWatchVideo", [this] { ShowWatchVideo(); });
  Bind("ShowAd", [this] { ShowAd(); });
  // Buttons and scenarios reach the display's operations by these names.
  Bind("PauseResume", [this] { PauseResume(); });
  Bind("Restart", [this] { Restart(); });
  Bind("Exit", [this] { Exit(); });
  Bind("NextLevel", [this] { NextLevel(); });
  Bind("HomeNow", [this] { HomeNow(); });
  Bind("Trucks_RetryClicked", [this] { Trucks_RetryClicked(); });
  Bind("Pause_RetryClicked", [this] { Pause_RetryClicked(); });
  Bind("Pause_MenuClicked", [this] { Pause_MenuClicked(); });
  Bind("Share", [this] { Share(); });
  Bind("MoreGames", [this] { MoreGames(); });
  Bind("EnableHelpPopups", [this] { EnableHelpPopups(); });
  Bind("HelpPopup_ContinueBtnClicked", [this] { HelpPopup_ContinueBtnClicked(); });
  Bind("WatchVideoToGetFullNitro_YesBtnClicked", [this] { WatchVideoToGetFullNitro_YesBtnClicked(); });
  Bind("WatchVideoToGetFullNitro_NoBtnClicked", [this] { WatchVideoToGetFullNitro_NoBtnClicked(); });
  Bind("GiveReward", [this] { GiveReward(); });
  Bind("IncreaseNitroSlowly", [this] { IncreaseNitroSlowly(); });
  // ShowWatchVideo also sets the time scale to 0, so the race freezes when the offer opens, one
  // second after this call.
  Invoke("ShowWatchVideo", 1.0f);
}

void RaceUI::Start() {
  BuildReplayControls();
  // ScreenFadeOut returns at once if the image's alpha is already above 0, so the opening fade
  // plays only when screenFade starts out fully transparent.
  if (fadeOnStart && screenFade) StartRoutine(ScreenFadeOut(fadeSpeed));
  ClearWidgets();
  ConfigureLayout();
  UpdateUIPanels();
  if (AdManager::instance) AdManager::instance->RunActions(PageType::InGame, MenuManager::CurrentLevel, 0);
}

void RaceUI::ClearWidgets() {
  for (RacerInfoUI& row : startingGrid) {
    Write(row.position, "");
    Write(row.name, "");
    Write(row.vehicleName, "");
  }
  for (size_t i = 0; i < racingUI.inRaceStandings.size(); ++i) {
    // The place numbers are fixed per row and written once here: row 0 shows "1", row 1 shows "2".
    // The other standings texts are left alone.
    Write(racingUI.inRaceStandings[i].position, std::to_string(i + 1));
  }
  for (RacerInfoUI& row : raceResults) {
    Write(row.position, "");
    Write(row.name, "");
    Write(row.totalTime, "");
    Write(row.vehicleName, "");
    Write(row.bestLapTime, "");
  }
  Write(racingUI.raceInfo, "");
  Write(racingUI.countdown, "");
  Write(racingUI.finishedText, "");
  Write(rewardTexts.rewardCurrency, "");
  Write(rewardTexts.RacePosTxt, "");
}

void RaceUI::ConfigureLayout() {
  RaceManager* director = RaceManager::instance.Get();
  // Without a director the race kind is unknown and the panels stay as they are; FindPlayer calls
  // this again later.
  if (!director) return;
  const bool drift = director->_raceType == RaceType::Drift;
  Show(driftUI.driftPanel, drift);
  Show(raceResultsPanel, !drift);
  Show(driftResultsPanel, drift);
  if (drift) {
    Write(driftUI.goldPoints, GroupedNumber(director->goldDriftPoints));
    Write(driftUI.silverPoints, GroupedNumber(director->silverDriftPoints));
    Write(driftUI.bronzePoints, GroupedNumber(director->bronzeDriftPoints));
  }
}

void RaceUI::Update() {
  // The search repeats each frame until a player is found. The frame that finds it fills no texts;
  // they start with the next one.
  if (player) {
    UpdateRacingTexts();
    VehicleGUI();
  } else {
    FindPlayer();
  }
}

void RaceUI::FindPlayer() {
  GameObject* tagged = GameObject::FindWithTag("Player");
  if (!tagged) return;
  // If the tagged object has no Statistics, player stays empty and Update comes back here on the
  // next frame.
  player = tagged->GetComponent<Statistics>();
  if (auto* drift = tagged->GetComponent<DriftPointController>()) driftpointcontroller = drift;
  // The level set-up wakes the director after the display has started; lay the display out
  // for the race kind now that the director is there.
  ConfigureLayout();
}

void RaceUI::UpdateRacingTexts() {
  RaceManager* director = RaceManager::instance.Get();
  if (!director) return;
  // Runs before the switch, so the lap, time and rank texts are refreshed in every race state, not
  // just while racing.
  FillRacingTexts();
  switch (director->_raceState) {
    case RaceState::Replay:
      if (progressBar && ReplayManager::instance) progressBar->SetFillAmount(ReplayManager::instance->ReplayPercent);
      ShowReplaySpeed();
      break;
    case RaceState::Complete:
      if (director->_raceType == RaceType::Drift) {
        ShowDriftResults();
      } else {
        ShowRaceResults();
      }
      break;
    case RaceState::Racing:
      ShowInRaceStandings();
      ShowWrongWay();
      break;
    default:
      break;
  }
}

void RaceUI::FillRacingTexts() {
  // Both dereferences rely on the callers: Update has checked player and UpdateRacingTexts has
  // checked the director. A new caller must do the same.
  const RaceManager& director = *RaceManager::instance;
  const Statistics& me = *player;
  // Without a RankManager the total reads 0, as in "Pos 1/0".
  const int racers = RankManager::instance ? RankManager::instance->currentRacers : 0;
  const std::string rankText = "Pos " + std::to_string(me.rank) + "/" + std::to_string(racers);
  const std::string lapText = "Lap " + std::to_string(me.lap) + "/" + std::to_string(director.totalLaps);
  const std::string previous = me.prevLapTime.empty() ? "Last --:--:--" : "Last " + me.prevLapTime;
  // The best time is kept per scene, so each scene name has its own record and an unraced one
  // shows dashes.
  const std::string bestKey = "BestTime" + SceneManager::GetActiveScene().name;
  const std::string best = Prefs::HasKey(bestKey) ? Prefs::GetString(bestKey) : "--:--:--";
  RacingUI& ui = racingUI;

  switch (director._raceType) {
    case RaceType::Circuit:
    case RaceType::LapKnockout:
    case RaceType::SpeedTrap:
    case RaceType::TimeTrial:
    case RaceType::Elimination:
      Write(ui.rank, rankText);
      // A time trial shows no lap total: on lap 2 it reads "Lap 2", where a three-lap circuit
      // reads "Lap 2/3".
      Write(ui.lap, director._raceType == RaceType::TimeTrial ? "Lap " + std::to_string(me.lap) : lapText);
      // Elimination puts its elimination counter in the slot where the other kinds of this group
      // show the current lap time.
      Write(ui.currentLapTime, director._raceType == RaceType::Elimination
                                   ? "Time : " + RaceManager::FormatTime(director.eliminationCounter)
                                   : "Current " + me.currentLapTime);
      Write(ui.totalTime, "Total " + me.totalRaceTime);
      Write(ui.previousLapTime, previous);
      Write(ui.bestLapTime, best);
      break;
    case RaceType::Checkpoints: {
      const size_t perLap = me.checkpoints.size();
      Write(ui.rank, rankText);
      // The total covers the whole race: 8 checkpoints per lap over 3 laps give 24, so the text
      // reads like "CP 5/24".
      Write(ui.lap, "CP " + std::to_string(me.checkpoint) + "/" + std::to_string(perLap * director.totalLaps));
      Write(ui.currentLapTime, "Time : " + me.currentLapTime);
      // Checkpoint races leave these two slots blank, so they are cleared rather than left with
      // older text.
      Write(ui.totalTime, "");
      Write(ui.previousLapTime, "");
      Write(ui.bestLapTime, best);
      break;
    }
    case RaceType::Drift:
      Write(ui.rank, "");
      Write(ui.lap, lapText);
      Write(ui.currentLapTime, "Time " + me.currentLapTime);
      Write(ui.totalTime, "Total " + me.totalRaceTime);
      Write(ui.previousLapTime, previous);
      Write(ui.bestLapTime, best);
      if (const DriftPointController* drift = driftpointcontroller.Get()) {
        Write(driftUI.totalDriftPoints, GroupedNumber(drift->totalDriftPoints) + " Pts");
        Write(driftUI.currentDriftPoints,
              drift->currentDriftPoints > 0 ? "+ " + GroupedNumber(drift->currentDriftPoints) + " Pts" : "");
        Write(driftUI.driftMultiplier, drift->driftMultiplier >= 2 ? "x " + std::to_string(drift->driftMultiplier) : "");
      }
      break;
    default:
      break;  // an unknown race kind fills nothing
  }
}

void RaceUI::ShowWrongWay() {
  const bool wrong = player->goingWrongway;
  Write(racingUI.wrongwayText, wrong ? "Wrong Way!" : "");
  if (racingUI.wrongwayImage) racingUI.wrongwayImage->SetEnabled(wrong);
}

// Meant to be called once per change of state, not each frame: in the Complete state every call
// plays the jingle and requests the ads again, and a completed race also passes the score to
// UpdateCoins again.
void RaceUI::UpdateUIPanels() {
  RaceDisplay::UpdateUIPanels();
  RaceManager* director = RaceManager::instance.Get();
  if (!director) return;
  const RaceState state = director->_raceState;
  Show(startingGridPanel, state == RaceState::StartingGrid);
  Show(racePanel, state == RaceState::Racing);
  Show(pausePanel, state == RaceState::Paused);
  // Every state but Complete ends in this branch, so the code after it deals with a finished race
  // alone.
  if (state != RaceState::Complete) {
    Show(failRacePanel, state == RaceState::KnockedOut);
    Show(raceCompletePanel, false);
    Show(replayPanel, state == RaceState::Replay);
    // Without a fail panel, a knocked-out player's engine is not muted here and the level-failed
    // event is not started.
    if (state == RaceState::KnockedOut && failRacePanel) {
      if (player) MuteEngine(player->gameObject());
      // The event is put off by a frame, so the panel switching of this call is done before it
      // runs.
      StartRoutine(ShowAdNextFrame());
    }
    return;
  }
  Show(failRacePanel, false);
  // Only the first three places count as completing the level: rank 3 goes on to the complete
  // panel, rank 4 fails. If no player has been found yet, the race also counts as completed.
  if (player && player->rank > 3) {
    Show(failRacePanel, true);
    if (admanager::instance) admanager::instance->ShowGenericVideoAd();
    PlayJingle(false);
    ShowAd();
  } else if (raceCompletePanel) {
    if (PlayerCamera::mee && PlayerCamera::mee->WinParticle) PlayerCamera::mee->WinParticle->SetActive(true);
    Show(raceCompletePanel, true);
    if (admanager::instance) admanager::instance->ShowGenericVideoAd();
    PlayJingle(true);
    // CurrentLevelScore must already hold the reward when the state turns Complete, since its
    // value at this moment is what gets passed on. Without a complete panel this whole branch is
    // skipped, coins included.
    MenuManager::UpdateCoins(CurrentLevelScore);
    if (AdManager::instance) AdManager::instance->RunActions(PageType::LC, MenuManager::CurrentLevel, 1000);
  }
  if (RankManager* ranking = RankManager::instance.Get()) {
    // Stops at the smaller of the two counts, so a ranking list shorter than totalRacers is not
    // read past its end: with 6 racers and 4 entries, 4 are muted.
    for (int i = 0; i < ranking->totalRacers && i < static_cast<int>(ranking->racerRanks.size()); ++i) {
      MuteEngine(ranking->racerRanks[i].racer.Get());
    }
  }
  Show(replayPanel, false);
}

Routine RaceUI::ShowAdNextFrame() {
  co_await NextFrame{};
  ShowAd();
}

void RaceUI::ShowAd() {
  if (AdManager::instance) AdManager::instance->RunActions(PageType::LF, MenuManager::CurrentLevel, 0);
}

}  // namespace dm

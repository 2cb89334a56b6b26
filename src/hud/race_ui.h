// RaceUI: the race display of a race scene, published in `instance` (and as the race's
// `RaceDisplay`). It switches the panels by race state, fills the racing texts in each race
// kind's layout, the gauges, standings, results and reward, and runs the end-of-race buttons.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "hud/race_ui_widgets.h"
#include "race/race_display.h"

namespace dm {

class DriftPointController;
class Statistics;

class RaceUI : public RaceDisplay {
 public:
  static inline Ref<RaceUI> instance;

  Ref<Statistics> player;  // the player's statistics, found at run time
  Ref<DriftPointController> driftpointcontroller;

  Ref<GameObject> startingGridPanel, racePanel, pausePanel;
  std::vector<RacerInfoUI> startingGrid;
  RacingUI racingUI;
  DriftingUI driftUI;
  VehicleUI vehicleUI;
  Ref<GameObject> failRacePanel;
  Ref<Text> failTitle, failReason;
  Ref<GameObject> raceCompletePanel, raceResultsPanel, driftResultsPanel;
  std::vector<RacerInfoUI> raceResults;
  DriftResults driftResults;
  Rewards rewardTexts;
  Ref<Text> TotalCurrencytxt, Currentlvltxt;
  Ref<GameObject> replayPanel;
  Ref<Image> progressBar;
  Ref<Text> replaySpeed;  // the replay's playback speed, under its controls
  Ref<Image> screenFade;
  float fadeSpeed = 0.5f;  // alpha per second
  bool fadeOnStart = true, fadeOnExit = true;
  std::string menuScene = "Menu";
  std::vector<std::string> raceInfos;  // queued race info messages
  Ref<GameObject> WatchVideoPanel;
  int CurrentLevelScore = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- frame and panels ----
  void UpdateUIPanels() override;
  void ShowAd();  // the level-failed page event

  // ---- messages and fades ----
  void SetCountDownText(const std::string& value) override;
  void ShowRaceInfo(const std::string& info, float time, const Color& c) override;
  Routine RaceInfo(std::string info, float time, Color c) override;
  Routine ShowDriftRaceInfo(std::string info, Color c) override;
  void CheckRaceInfoList();
  Routine ScreenFadeOut(float speed) override;
  Routine ScreenFadeIn(float speed, bool loadScene, std::string scene);

  // ---- gauges and the nitro offer ----
  void VehicleGUI();
  void WatchVideoToGetFullNitro_YesBtnClicked();
  void WatchVideoToGetFullNitro_NoBtnClicked();
  void GiveReward() override;
  void IncreaseNitroSlowly();

  // ---- standings, results, reward ----
  void RefreshInRaceStandings() override;
  void SetRewardText(int currency, int pos) override;
  void GiveRewardCoins(bool iscompleted);
  static int RewardForPosition(int currency, int pos);
  static std::string OrdinalSuffix(int number);

  // ---- race end, pause, navigation ----
  void SetFailRace(const std::string& title, const std::string& reason) override;
  void SetFinishedText(const std::string& word) override;
  void DisableRacePanelChildren() override;
  void PauseResume();
  void Restart();
  void Exit();
  void NextLevel();
  void HomeNow();
  void Trucks_RetryClicked();
  void Pause_RetryClicked();
  void Pause_MenuClicked();
  void Share();
  void MoreGames();
  void EnableHelpPopups();
  void HelpPopup_ContinueBtnClicked();

  // ---- replay panel (race_ui_replay.cpp) ----
  void ViewReplay();
  void PlayReplay();
  void PauseReplay();
  void FasterReplay();
  void RewindReplay();
  void RestartReplay();
  void SwitchReplayCamera();
  void ExitReplay();
  static std::string ReplaySpeedText(int speed);

 private:
  void BuildReplayControls();
  void ShowReplaySpeed();
  void ShowWatchVideo();
  Routine ShowAdNextFrame();
  void FindPlayer();
  void ClearWidgets();
  void ConfigureLayout();
  void UpdateRacingTexts();
  void FillRacingTexts();
  void ShowWrongWay();
  void ShowInRaceStandings();
  void ShowRaceResults();
  void ShowDriftResults();
  std::string RacerNameText(const Statistics& racer, float speedRecord) const;
  void LoadScene(const std::string& scene);
};

}  // namespace dm

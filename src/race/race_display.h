// RaceDisplay: what the race side asks of the race display, published in `instance`. The
// display lives above the race; it derives from this and registers itself, so the director,
// the statistics, the level set-up and the vehicle controller call it without linking up.
// The base keeps what it was last asked to show, so a race runs and can be followed without one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/render/image_effects.h"
#include "engine/ui/image.h"

namespace dm {

class RaceDisplay : public Component {
 public:
  static inline Ref<RaceDisplay> instance;

  // The camera's motion blur; the vehicle controller sets its amount while the player burns nitro.
  Ref<MotionBlurEffect> MotionObject;
  // Nitro effect object the vehicle controller switches on while the player burns nitro.
  Ref<GameObject> AirEffect;
  // Nitro bar mode: false tops the player's tank up every frame until any vehicle burns nitro.
  bool ZeroNitro = true;
  // The fail hint whose fill the race director animates; its parent is the hint panel.
  Ref<Image> HintFailImage;
  Ref<GameObject> HelpPopups;  // the first level's help pop-up
  // The race director's countdown routine, installed by the director.
  std::function<Routine(float)> countdown;

  // What the display was last asked to show.
  std::string countdownText;
  std::vector<std::string> shownInfos;  // every race info message asked for, oldest first
  std::vector<std::string> driftInfos;  // every drift message, oldest first
  std::string finishedWord;
  std::string failTitleText, failReasonText;
  int rewardCurrency = -1, rewardPosition = -1;  // -1: no reward handed over yet
  int panelUpdates = 0;
  int standingsRefreshes = 0;

  void Awake() override { instance = this; }

  virtual void UpdateUIPanels() { ++panelUpdates; }
  virtual void SetCountDownText(const std::string& value) { countdownText = value; }
  // Runs the director's countdown after TIME seconds as a routine of the display.
  void StartCountDown(float time) {
    if (countdown) StartRoutine(countdown(time));
  }
  virtual void ShowRaceInfo(const std::string& info, float, const Color&) { shownInfos.push_back(info); }
  virtual Routine RaceInfo(std::string info, float, Color);
  // A drift's outcome under the drift points; the drift scorer runs the routine itself.
  virtual Routine ShowDriftRaceInfo(std::string info, Color c);
  virtual void RefreshInRaceStandings() { ++standingsRefreshes; }
  virtual void DisableRacePanelChildren() {}
  virtual void SetFinishedText(const std::string& word) { finishedWord = word; }
  virtual void SetRewardText(int currency, int pos) {
    rewardCurrency = currency;
    rewardPosition = pos;
  }
  virtual void SetFailRace(const std::string& title, const std::string& reason) {
    failTitleText = title;
    failReasonText = reason;
  }
  virtual Routine ScreenFadeOut(float speed);
  // A watched nitro video (reward kind 1).
  virtual void GiveReward() {}
};

}  // namespace dm

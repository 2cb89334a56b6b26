// RaceUI: the race display of a race scene, published in `instance`.
// Only what the vehicle controller and the race director call is here; each call keeps what
// it was asked to show, so a race can be followed before the display's widgets exist. The
// widgets, panels and layouts come with the race display.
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

class RaceUI : public Component {
 public:
  static inline Ref<RaceUI> instance;

  // The camera's motion blur; the vehicle controller sets its amount while the player burns nitro.
  Ref<MotionBlurEffect> MotionObject;
  // Nitro effect object the vehicle controller switches on while the player burns nitro.
  Ref<GameObject> AirEffect;
  // Nitro bar mode: false tops the player's tank up every frame until any vehicle burns nitro.
  bool ZeroNitro = true;
  // The fail hint whose fill the race director animates; its parent is the hint panel.
  Ref<Image> HintFailImage;
  Ref<GameObject> HelpPopups;  // the first level's help pop-up
  // The race director's countdown routine; the director installs it (the display sits below
  // the race and cannot name it).
  std::function<Routine(float)> countdown;

  // What the display was last asked to show.
  std::string countdownText;
  std::vector<std::string> raceInfos;  // every race info message, oldest first
  std::string finishedText;
  std::string failTitle, failReason;
  int rewardCurrency = -1, rewardPosition = -1;  // -1: no reward handed over yet
  int panelUpdates = 0;
  int standingsRefreshes = 0;

  // A watched nitro video (reward kind 1): resumes a game frozen by the nitro offer. Filling
  // the tank and hiding the offer come with the race display.
  void GiveReward();

  void Awake() override;

  void UpdateUIPanels() { ++panelUpdates; }
  void SetCountDownText(const std::string& value);
  // Runs the director's countdown after TIME seconds as a routine of the display.
  void StartCountDown(float time);
  void ShowRaceInfo(const std::string& info, float time, const Color& c);
  Routine RaceInfo(std::string info, float time, Color c);
  std::vector<std::string> driftInfos;  // every drift message, oldest first
  Routine ShowDriftRaceInfo(std::string info, Color c);
  void RefreshInRaceStandings() { ++standingsRefreshes; }
  void DisableRacePanelChildren() {}
  void SetFinishedText(const std::string& word) { finishedText = word; }
  void SetRewardText(int currency, int pos) {
    rewardCurrency = currency;
    rewardPosition = pos;
  }
  void SetFailRace(const std::string& title, const std::string& reason) {
    failTitle = title;
    failReason = reason;
  }
  Routine ScreenFadeOut(float speed);
};

}  // namespace dm

// The single-purpose promotion buttons: each attaches its click to the button on its own
// object when it starts and forwards it to the hub.
#pragma once

#include "engine/core/component.h"

namespace dm {

class Button;

// A button that pays RewardCoins through one of the hub's follow or share actions.
class RewardButtonHandler : public Component {
 public:
  int RewardCoins = 0;
  void Start() override;

 protected:
  virtual void OnClick() = 0;
};

class FBLikeHandler : public RewardButtonHandler {
 protected:
  void OnClick() override;
};
class FBShareHandler : public RewardButtonHandler {
 protected:
  void OnClick() override;
};
class TwitterFollowHandler : public RewardButtonHandler {
 protected:
  void OnClick() override;
};
class InstagramFollowHandler : public RewardButtonHandler {
 protected:
  void OnClick() override;
};
class YoutubeSubscribeHandler : public RewardButtonHandler {
 protected:
  void OnClick() override;
};

class ShowAchHandler : public Component {
 public:
  void Start() override;
};

class ShowLBHandler : public Component {
 public:
  void Start() override;
};

// Opens the rate pop-up; stays disabled once the game has been rated.
class RateBtnHandler : public Component {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RateSuccess();
  int callbackId_ = 0;
};

}  // namespace dm

// The replay panel's controls: play, pause, faster, rewind, restart, exit and the camera
// above the progress bar, each a button named after the display operation it calls, and the
// playback speed.
#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "hud/race_ui.h"
#include "race/replay_manager.h"
#include "vehicle/camera_manager.h"
#include "vehicle/mobile_control_manager.h"

namespace dm {
namespace {

constexpr int kRewindSpeed = -4;  // frames per step backwards
constexpr int kFastest = 8;       // "faster" doubles up to this, then back to normal
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kControl{124, 64};
constexpr Color kGlass = Color::Bytes(14, 18, 26, 190);

ReplayManager* Recorder() { return ReplayManager::instance.Get(); }

RectTransform* RectOf(Component* c) { return c->gameObject()->GetComponent<RectTransform>(); }

}  // namespace

std::string RaceUI::ReplaySpeedText(int speed) {
  if (speed == 0) return "PAUSED";
  if (speed < 0) return "REWIND x" + std::to_string(std::abs(speed));
  return "x" + std::to_string(speed);
}

void RaceUI::BuildReplayControls() {
  struct Control {
    const char* name;
    const char* label;
    void (RaceUI::*operation)();
  };
  static constexpr Control kControls[] = {
      {"RestartReplay", "RESTART", &RaceUI::RestartReplay}, {"RewindReplay", "REWIND", &RaceUI::RewindReplay},
      {"PlayReplay", "PLAY", &RaceUI::PlayReplay},          {"PauseReplay", "PAUSE", &RaceUI::PauseReplay},
      {"FasterReplay", "FASTER", &RaceUI::FasterReplay},    {"SwitchReplayCamera", "CAMERA", &RaceUI::SwitchReplayCamera},
      {"ExitReplay", "EXIT", &RaceUI::ExitReplay},
  };
  for (const Control& c : kControls) {
    Bind(c.name, [this, op = c.operation] { (this->*op)(); });
  }
  // The scene's way into a race's replay from its end (the complete panel has no button).
  Bind("ViewReplay", [this] { ViewReplay(); });
  // Built once, under the panel the scene made; a scene without one has no replay controls.
  if (!replayPanel || replayPanel->transform()->Find("ReplayControls")) return;
  Image* row = UiBuilder::CreatePanel("ReplayControls", replayPanel->transform(), kGlass);
  row->raycastTarget = false;
  const float width = static_cast<float>(std::size(kControls)) * (kControl.x + 12) + 12;
  RectOf(row)->Place(kBottom, {0, 110}, {width, kControl.y + 20});
  for (size_t i = 0; i < std::size(kControls); ++i) {
    const Control& c = kControls[i];
    const bool main = c.operation == &RaceUI::PlayReplay || c.operation == &RaceUI::PauseReplay;
    Button* b = UiBuilder::CreateButton(c.name, row->transform(), c.label, main ? UiSkin::kAccent : UiSkin::kPanelLight,
                                        main ? UiSkin::kTextOnAccent : UiSkin::kText);
    const float x = (static_cast<float>(i) - (static_cast<float>(std::size(kControls)) - 1) / 2) * (kControl.x + 12);
    RectOf(b)->Place({0.5f, 0.5f}, {x, 0}, kControl);
    if (Transform* label = b->transform()->Find("Text")) {
      if (auto* t = label->gameObject()->GetComponent<Text>()) t->fontSize = UiSkin::kSmallSize;
    }
    Ref<RaceUI> self = this;
    b->onClick.AddListener([self, op = c.operation] {
      if (self) (self.Get()->*op)();
    }, this);
  }
  Image* speedCard = UiBuilder::CreatePanel("ReplaySpeedCard", replayPanel->transform(), kGlass);
  speedCard->raycastTarget = false;
  RectOf(speedCard)->Place(kBottom, {0, 204}, {200, 34});
  replaySpeed = UiBuilder::CreateText("replaySpeed", speedCard->transform(), ReplaySpeedText(1), UiSkin::kSmallSize,
                                      Text::Alignment::MiddleCenter, UiSkin::kText);
}

void RaceUI::ShowReplaySpeed() {
  if (ReplayManager* r = Recorder(); replaySpeed && r) {
    // A replay that does not loop stands still on its last frame shown.
    const bool end = !r->loopAtEnd && r->PlaybackSpeed == 0 && r->CurrentFrame >= r->TotalFrames - 2;
    replaySpeed->SetText(end ? "END" : ReplaySpeedText(r->PlaybackSpeed));
  }
  // Nobody drives in a replay: the on-screen pads would only cover it.
  if (MobileControlManager* pads = MobileControlManager::instance.Get(); pads && pads->gameObject()->activeSelf()) {
    pads->gameObject()->SetActive(false);
  }
}

void RaceUI::ViewReplay() {
  if (ReplayManager* r = Recorder()) r->ViewReplay();
  ShowReplaySpeed();
}

void RaceUI::PlayReplay() {
  // Normal speed from any other, a pause included.
  if (ReplayManager* r = Recorder(); r && r->PlaybackSpeed != 1) r->AdjustPlaybackSpeed(1);
  ShowReplaySpeed();
}

void RaceUI::PauseReplay() {
  if (ReplayManager* r = Recorder()) r->PauseReplay();
  ShowReplaySpeed();
}

void RaceUI::FasterReplay() {
  // x2, x4, x8, then the same speed again, which the recorder takes as normal speed.
  if (ReplayManager* r = Recorder()) r->AdjustPlaybackSpeed(r->PlaybackSpeed >= 2 ? std::min(r->PlaybackSpeed * 2, kFastest) : 2);
  ShowReplaySpeed();
}

void RaceUI::RewindReplay() {
  if (ReplayManager* r = Recorder()) r->AdjustPlaybackSpeed(kRewindSpeed);
  ShowReplaySpeed();
}

void RaceUI::RestartReplay() {
  if (ReplayManager* r = Recorder()) {
    // Standing on the last frame is not a pause the viewer chose: a restart plays again.
    const bool atEnd = !r->loopAtEnd && r->PlaybackSpeed == 0 && r->CurrentFrame >= r->TotalFrames - 2;
    r->RestartReplay();
    if (atEnd) r->AdjustPlaybackSpeed(1);
  }
  ShowReplaySpeed();
}

void RaceUI::SwitchReplayCamera() {
  // The cinematic camera, then the player camera's views in turn, then back.
  if (CameraManager::instance) CameraManager::instance->SwicthBetweenReplayCameras();
}

void RaceUI::ExitReplay() {
  if (ReplayManager* r = Recorder()) r->ExitReplay();
}

}  // namespace dm

// Builds the race's on-screen control panels; the mouse works them like a finger.
#include "content/track/race_controls.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "vehicle/mobile_control_manager.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/ui_button.h"

namespace dm::content {
namespace {

// Under the race display's canvases, over the 3D view.
constexpr int kControlsOrder = 5;
// A light face on a dark backing that shows round it as a rim: the pads read on snow and
// sand as well as on tarmac.
const Color kPad = Color::Bytes(255, 255, 255, 60);
const Color kPadBacking = Color::Bytes(12, 16, 24, 120);
const Color kPadText = Color::Bytes(255, 255, 255, 235);
constexpr float kRim = 3;

using Action = UIButton::ButtonAction;

Image* Backing(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, float radius) {
  Image* backing = UiBuilder::CreatePanel(name, parent, kPadBacking, radius);
  backing->GetComponent<RectTransform>()->Place(anchor, position, size);
  return backing;
}

Image* Face(Transform* backing, float radius) {
  Image* face = UiBuilder::CreatePanel("Face", backing, kPad, radius - kRim);
  face->raycastTarget = false;
  face->GetComponent<RectTransform>()->Stretch(kRim, kRim, kRim, kRim);
  return face;
}

// A hold pad at ANCHOR of the screen (layout units from it); the backing takes the finger.
UIButton* Pad(Transform* parent, const std::string& name, const std::string& label, Action action, Vector2 anchor,
              Vector2 position, Vector2 size) {
  Image* backing = Backing(name, parent, anchor, position, size, size.y * 0.25f);
  Face(backing->transform(), size.y * 0.25f);
  UiBuilder::CreateText("Label", backing->transform(), label, 26, Text::Alignment::MiddleCenter, kPadText);
  auto* pad = backing->gameObject()->AddComponent<UIButton>();
  pad->buttonAction = action;
  return pad;
}

// A click button that the control panel connects by its action, on a backing of its own.
void ClickButton(Transform* parent, const std::string& name, const std::string& label, Action action, Vector2 position) {
  const Vector2 size{110, 56};
  Image* backing = Backing(name + "Backing", parent, {0.5f, 1}, position, size, UiSkin::kCornerRadius);
  backing->raycastTarget = false;
  Button* button = UiBuilder::CreateButton(name, backing->transform(), label, kPad, kPadText);
  button->GetComponent<RectTransform>()->Stretch(kRim, kRim, kRim, kRim);
  button->gameObject()->AddComponent<UIButton>()->buttonAction = action;
}

// Throttle, brake, nitro and handbrake in the bottom right: every steering mode has them.
// They stay under y 420 of the 720 screen, below the race display's times card and minimap.
void PedalPads(Transform* panel, const std::string& suffix) {
  Pad(panel, "Accelerate" + suffix, "GAS", Action::Accelerate, {1, 0}, {-20, 20}, {150, 180});
  Pad(panel, "Brake" + suffix, "BRAKE", Action::Brake, {1, 0}, {-190, 20}, {150, 120});
  Pad(panel, "Nitro" + suffix, "NITRO", Action::Nitro, {1, 0}, {-20, 210}, {150, 90});
  Pad(panel, "Handbrake" + suffix, "DRIFT", Action::Handbrake, {1, 0}, {-190, 160}, {150, 90});
}

GameObject* Panel(Transform* parent, const std::string& name) {
  GameObject* panel = UiBuilder::CreateNode(name, parent);
  panel->GetComponent<RectTransform>()->Stretch();
  return panel;
}

}  // namespace

void BuildRaceControls() {
  Canvas* canvas = UiBuilder::CreateCanvas("MobileControls", kControlsOrder);
  GameObject* root = canvas->gameObject();
  Transform* t = root->transform();

  GameObject* touch = Panel(t, "TouchPanel");
  Pad(touch->transform(), "SteerLeft", "<", Action::SteerLeft, {0, 0}, {110, 120}, {150, 150});
  Pad(touch->transform(), "SteerRight", ">", Action::SteerRight, {0, 0}, {280, 120}, {150, 150});
  PedalPads(touch->transform(), "");

  GameObject* tilt = Panel(t, "TiltPanel");
  PedalPads(tilt->transform(), "2");

  GameObject* steer = Panel(t, "SteerPanel");
  Image* wheel = Backing("SteeringWheel", steer->transform(), {0, 0}, {40, 20}, {260, 260}, 110);
  Face(wheel->transform(), 110);
  UiBuilder::CreateText("Label", wheel->transform(), "| WHEEL |", 24, Text::Alignment::MiddleCenter, kPadText);
  auto* steeringWheel = steer->AddComponent<SteeringWheel>();
  steeringWheel->UI_Element = wheel->gameObject();
  wheel->gameObject()->AddComponent<UIButton>()->buttonAction = Action::SteeringWheel;
  PedalPads(steer->transform(), "3");

  // Top centre: the corners up there hold the race display's cards.
  ClickButton(t, "SwitchCamera", "CAM", Action::SwitchCamera, {120, -20});
  ClickButton(t, "Respawn", "RESET", Action::Respawn, {0, -20});
  ClickButton(t, "Pause", "II", Action::Pause, {-120, -20});

  auto* manager = root->AddComponent<MobileControlManager>();
  manager->touchPanel = touch;
  manager->tiltPanel = tilt;
  manager->SteerPanel = steer;
  // Until the player's controls pick the stored mode, only the touch buttons show.
  tilt->SetActive(false);
  steer->SetActive(false);
}

}  // namespace dm::content

// The on-screen controls: the hold button's ramp, the steering wheel's turn and return, the
// touch steering and the control panel's mode choice.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "vehicle/mobile_control_manager.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/ui_button.h"
#include "vehicle_fixture.h"

namespace dm::test {
namespace {

using Type = PlayerControl::InputTypes;
using Action = UIButton::ButtonAction;

// A null parent gives a pad at the top of the scene. The action is set before any frame runs.
UIButton* Pad(Transform* parent, const std::string& name, Action action) {
  auto* pad = GameObject::Create(name, parent)->AddComponent<UIButton>();
  pad->buttonAction = action;
  return pad;
}

// Everything but the position keeps its default value.
PointerEventData At(Vector2 p) {
  PointerEventData e;
  e.position = p;
  return e;
}

// The ramp runs at 1.5 per second: half a second gives 0.75, and full is reached after 0.67 s.
// Released from 1, the value is 0.25 after half a second, and the next half second would
// overshoot, so it stops at 0.
TEST_F(VehicleTest, AHoldButtonRampsUpInTwoThirdsOfASecondAndBackDown) {
  UIButton* b = Pad(nullptr, "Accelerate", Action::Accelerate);
  b->OnPointerDown({});
  Simulate(0.5);
  EXPECT_NEAR(b->inputValue, 0.75f, 1e-3f);
  Simulate(0.5);
  EXPECT_FLOAT_EQ(b->inputValue, 1) << "held longer, it stays at full";
  b->OnPointerUp({});
  Simulate(0.5);
  EXPECT_NEAR(b->inputValue, 0.25f, 1e-3f);
  Simulate(0.5);
  EXPECT_FLOAT_EQ(b->inputValue, 0);
}

// Holds a complete control panel with a mobile player. Build() is called by each test and not from
// SetUp, because some tests must store the steering mode before the panel starts.
class ControlPanelTest : public VehicleTest {
 protected:
  void Build() {
    manager = MakeInputManager();
    GameObject* root = GameObject::Create("MobileControls");
    // The root stays inactive while pads and panels are put together, so nothing under it starts
    // before its fields are filled.
    root->SetActive(false);
    touch = GameObject::Create("TouchPanel", root->transform());
    tilt = GameObject::Create("TiltPanel", root->transform());
    wheelPanel = GameObject::Create("SteerPanel", root->transform());
    accelerate = Pad(touch->transform(), "Accelerate", Action::Accelerate);
    brake = Pad(touch->transform(), "Brake", Action::Brake);
    left = Pad(touch->transform(), "SteerLeft", Action::SteerLeft);
    right = Pad(touch->transform(), "SteerRight", Action::SteerRight);
    respawn = Pad(root->transform(), "Respawn", Action::Respawn);
    // This object carries both a UIButton, which names the action, and a Button, whose onClick the
    // tests fire. The pause pad is made the same way.
    respawnButton = respawn->gameObject()->AddComponent<Button>();
    pause = Pad(root->transform(), "Pause", Action::Pause);
    pauseButton = pause->gameObject()->AddComponent<Button>();
    wheel = wheelPanel->AddComponent<SteeringWheel>();
    auto* panel = root->AddComponent<MobileControlManager>();
    panel->touchPanel = touch;
    panel->tiltPanel = tilt;
    panel->SteerPanel = wheelPanel;
    root->SetActive(true);
    // The player comes after the panel and the input manager, and one frame then runs so that
    // tests start from a connected state.
    player = MakePlayer(Type::Mobile);
    Frames(1);
  }

  // This pointer and those below are null until Build() has run.
  InputManager* manager = nullptr;
  GameObject *touch = nullptr, *tilt = nullptr, *wheelPanel = nullptr;
  UIButton *accelerate = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr, *respawn = nullptr, *pause = nullptr;
  Button *respawnButton = nullptr, *pauseButton = nullptr;
  SteeringWheel* wheel = nullptr;
  PlayerControl* player = nullptr;
};

// The cases run one after another on the same panel, so each must also hide what the case before
// it showed.
TEST_F(ControlPanelTest, TheStoredModeShowsItsPanelAndSetsTheSteering) {
  struct Case {
    const char* mode;
    bool touchShown, tiltShown, wheelShown;
    PlayerControl::MobileSteerType steer;
  } cases[] = {
      {"Touch", true, false, false, PlayerControl::MobileSteerType::TouchSteer},
      {"Tilt", false, true, false, PlayerControl::MobileSteerType::TiltToSteer},
      {"Steer", false, false, true, PlayerControl::MobileSteerType::SteerToSteer},
  };
  Build();
  for (const Case& c : cases) {
    Prefs::SetString("MobileControlType", c.mode);
    // The mode was changed after start-up, so the panel is told to read it again.
    MobileControlManager::instance->UpdateControls(player);
    EXPECT_EQ(touch->activeSelf(), c.touchShown) << c.mode;
    EXPECT_EQ(tilt->activeSelf(), c.tiltShown) << c.mode;
    EXPECT_EQ(wheelPanel->activeSelf(), c.wheelShown) << c.mode;
    EXPECT_EQ(player->mobileSteerType, c.steer) << c.mode;
  }
  // The last case left the wheel panel showing, and the two checks below depend on that order.
  Prefs::SetString("MobileControlType", "Joystick");
  MobileControlManager::instance->UpdateControls(player);
  EXPECT_TRUE(wheelPanel->activeSelf()) << "an unknown mode leaves the panels as they were";
  EXPECT_EQ(player->mobileSteerType, PlayerControl::MobileSteerType::SteerToSteer);
}

TEST_F(ControlPanelTest, AFirstRaceStoresTouchAndConnectsTheButtons) {
  Build();
  // SetUp cleared the preferences, so the value found here was written while the panel started.
  EXPECT_EQ(Prefs::GetString("MobileControlType"), "Touch");
  EXPECT_EQ(manager->mobileInput.accelerate.Get(), accelerate);
  EXPECT_EQ(manager->mobileInput.steerLeft.Get(), left);
  EXPECT_FALSE(manager->mobileInput.nitro) << "absent buttons stay empty";
  respawnButton->onClick.Invoke();
  EXPECT_EQ(link->respawns, 1);
  // The pause button of the panel goes to PauseResume, which the link counts apart from PauseRace.
  pauseButton->onClick.Invoke();
  EXPECT_EQ(link->pauseResumes, 1);
}

TEST_F(ControlPanelTest, TouchSteeringIsRightMinusLeftAndTheBrakeCancelsTheGas) {
  Build();
  left->OnPointerDown({});
  right->OnPointerDown({});
  accelerate->OnPointerDown({});
  Simulate(1.0);
  EXPECT_FLOAT_EQ(Last().steerInput, 0) << "both held";
  EXPECT_FLOAT_EQ(Last().motorInput, 1);
  left->OnPointerUp({});
  Simulate(0.5);
  // Right stays at 1 while left falls to 0.25 in half a second, so the difference is 0.75. The
  // margin of 0.03 covers one frame of the ramp, which is 1.5 / 60 = 0.025.
  EXPECT_NEAR(Last().steerInput, 0.75f, 0.03f) << "the left pad has ramped down";
  // The gas pad is still held, so the zero motor input below comes from the brake.
  brake->OnPointerDown({});
  Frames(2);
  EXPECT_FLOAT_EQ(Last().motorInput, 0);
  EXPECT_GT(Last().brakeInput, 0);
  EXPECT_FLOAT_EQ(Last().handbrakeInput, 0);
  EXPECT_FALSE(Last().usingNitro);
}

TEST_F(ControlPanelTest, TiltSteersByTheDevicesSidewaysAcceleration) {
  // Stored before Build(), so the panel starts in tilt mode without a further update.
  Prefs::SetString("MobileControlType", "Tilt");
  Build();
  ScriptedInput::SetAcceleration({-0.4f, 0, -0.9f});
  Frames(2);
  EXPECT_FLOAT_EQ(Last().steerInput, -0.4f);
}

TEST_F(ControlPanelTest, AQuarterTurnOfTheWheelSteersAndTheWheelSpringsBack) {
  Prefs::SetString("MobileControlType", "Steer");
  Build();
  // The offsets from this centre are (0, 100), (40, 90) and (100, 0), so the pointer goes from 0
  // through about 24 to 90 degrees clockwise from straight up.
  wheel->centerPoint = {300, 200};
  wheel->PressEvent(At({300, 300}));  // straight up from the centre
  wheel->DragEvent(At({340, 290}));
  wheel->DragEvent(At({400, 200}));  // a quarter turn to the right
  EXPECT_FLOAT_EQ(wheel->GetAngle(), 90);
  // Full lock is 200 degrees, so a quarter turn reads 90 / 200 = 0.45.
  EXPECT_FLOAT_EQ(wheel->GetClampedValue(), 0.45f);
  Frames(2);
  EXPECT_FLOAT_EQ(Last().steerInput, 0.45f);
  wheel->ReleaseEvent(At({400, 200}));
  Simulate(0.25);
  // The wheel returns at 200 degrees per second: 50 degrees in a quarter second, leaving 40. The
  // next half second could undo 100, so it stops at 0.
  EXPECT_NEAR(wheel->GetAngle(), 90 - 200 * 0.25f, 0.5f);
  Simulate(0.5);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), 0);
  Frames(2);
  EXPECT_FLOAT_EQ(wheel->SteerAngleVal, 0);
  // The steer value follows the wheel down until its last reading above 0 and then holds. That
  // reading depends on the frame, hence a range and not an exact number.
  EXPECT_GT(Last().steerInput, 0) << "a wheel reading exactly 0 leaves the last steer value";
  EXPECT_LT(Last().steerInput, 0.45f);
}

TEST_F(ControlPanelTest, TheWheelIsClampedAndIgnoresDragsNearItsCentre) {
  Build();
  wheel->centerPoint = {0, 0};
  wheel->PressEvent(At({0, 100}));
  wheel->DragEvent(At({100, 0}));
  wheel->DragEvent(At({0, -100}));
  wheel->DragEvent(At({-100, 0}));  // left of the centre the angle counts the other way
  EXPECT_FLOAT_EQ(wheel->GetAngle(), 90);
  // The offset (-5, 5) is about 7 units long. Near the centre a small movement is a large change
  // of angle, so the wheel stays at 90.
  wheel->DragEvent(At({-5, 5}));  // within 20 units: the angle is taken, no turn
  EXPECT_FLOAT_EQ(wheel->GetAngle(), 90);
  // The pointer swings between straight up and right. The turns add up instead of cancelling, and
  // the wheel stops at its limit of 200.
  for (int i = 0; i < 3; ++i) {
    wheel->DragEvent(At({0, 100}));
    wheel->DragEvent(At({100, 0}));
  }
  EXPECT_FLOAT_EQ(wheel->GetAngle(), 200);
}

}  // namespace
}  // namespace dm::test

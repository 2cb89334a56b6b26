// The player's controls: hand-over to the vehicle, keyboard and controller driving, the
// pause and respawn commands, automatic throttle and the device switch.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "vehicle_fixture.h"

namespace dm::test {
namespace {

using Type = PlayerControl::InputTypes;

// Calls SendInputs directly, so no device or ramp is involved. Even a brake of 0.01 turns full
// throttle to 0, while brake, steer, handbrake and nitro pass through unchanged.
TEST_F(VehicleTest, BrakingAlwaysCancelsTheThrottle) {
  MakeInputManager();
  PlayerControl* p = MakePlayer(Type::Desktop);
  struct Case {
    float throttle, brake, motor;
  } cases[] = {{1, 0, 1}, {0.6f, 0, 0.6f}, {1, 0.01f, 0}, {1, 1, 0}, {0, 0.5f, 0}};
  for (const Case& c : cases) {
    p->SendInputs(c.throttle, c.brake, 0.3f, 0.2f, true);
    EXPECT_FLOAT_EQ(Last().motorInput, c.motor) << c.throttle << " / " << c.brake;
    EXPECT_FLOAT_EQ(Last().brakeInput, c.brake);
    EXPECT_FLOAT_EQ(Last().steerInput, 0.3f);
    EXPECT_FLOAT_EQ(Last().handbrakeInput, 0.2f);
    EXPECT_TRUE(Last().usingNitro);
  }
}

TEST_F(VehicleTest, ArrowKeysAndWasdBothDriveAndSteer) {
  MakeInputManager();
  MakePlayer(Type::Desktop);
  struct Case {
    KeyCode drive, steer;
    float steerSign;
  } cases[] = {{KeyCode::UpArrow, KeyCode::LeftArrow, -1}, {KeyCode::W, KeyCode::D, 1}};
  for (const Case& c : cases) {
    ScriptedInput::Press(c.drive);
    ScriptedInput::Press(c.steer);
    // A second is enough for the inputs to reach their full values.
    Simulate(1.0);
    EXPECT_FLOAT_EQ(Last().motorInput, 1);
    EXPECT_FLOAT_EQ(Last().steerInput, c.steerSign);
    // Letting go and waiting returns both inputs to 0, so the left steer of the first case cannot
    // carry over into the right steer of the second.
    ScriptedInput::ReleaseAll();
    Simulate(1.0);
    EXPECT_FLOAT_EQ(Last().motorInput, 0);
    EXPECT_FLOAT_EQ(Last().steerInput, 0);
  }
  ScriptedInput::Press(KeyCode::DownArrow);
  Simulate(1.0);
  EXPECT_FLOAT_EQ(Last().brakeInput, 1);
  EXPECT_FLOAT_EQ(Last().motorInput, 0);
}

// No device is chosen here: the automatic type has to settle on the keyboard itself. Up drives and
// left shift asks for nitro.
TEST_F(VehicleTest, AutomaticModeTakesTheKeyboardOnADesktop) {
  MakeInputManager();
  MakePlayer(Type::Automatic);
  ScriptedInput::Press(KeyCode::UpArrow);
  ScriptedInput::Press(KeyCode::LeftShift);
  Simulate(1.0);
  EXPECT_FLOAT_EQ(Last().motorInput, 1);
  EXPECT_TRUE(Last().usingNitro);
}

TEST_F(VehicleTest, AutomaticThrottleIsFullFromTheFirstFrame) {
  // The setting is the text "True", and it is stored before the manager and the player exist so
  // that they find it when they start.
  Prefs::SetString("AutoAcceleration", "True");
  MakeInputManager();
  PlayerControl* p = MakePlayer(Type::Desktop);
  Frames(1);
  EXPECT_TRUE(p->autoAcceleration);
  // No key is pressed yet, so the full throttle after a single frame comes from the setting alone.
  EXPECT_FLOAT_EQ(Last().motorInput, 1);
  ScriptedInput::Press(KeyCode::DownArrow);
  Simulate(0.5);
  EXPECT_FLOAT_EQ(Last().motorInput, 0) << "the brake still cancels it";
}

TEST_F(VehicleTest, EscapePausesOncePerPressAndReturnRespawnsOncePerPress) {
  MakeInputManager();
  MakePlayer(Type::Automatic);
  ScriptedInput::Tap(KeyCode::Escape);
  Frames(3);
  EXPECT_EQ(link->pauses, 1);
  // The key stays down for many frames and still counts once, unlike the controller's respawn
  // button in the next test.
  ScriptedInput::Hold(KeyCode::Return, 0.5f);
  Simulate(1.0);
  EXPECT_EQ(link->respawns, 1);
}

TEST_F(VehicleTest, AHeldControllerRespawnButtonRespawnsEveryFrame) {
  InputManager* m = MakeInputManager();
  MakePlayer(Type::Desktop);
  // Detection is switched off so that the device set by hand on the next line stays in place.
  m->autoDetectInputDevice = false;
  m->inputDevice = InputManager::InputDevice::XboxController;
  ScriptedInput::SetButton("Y", true);
  Frames(10);
  // Ten frames with the button down give about one respawn each; the bound of 9 leaves room for
  // one frame without.
  EXPECT_GE(link->respawns, 9);
  ScriptedInput::SetButton("Y", false);
  ScriptedInput::SetButton("Start", true);
  Frames(5);
  // Start is held for five frames but pauses once, so the two buttons are read differently:
  // respawn while down, pause on the press.
  EXPECT_EQ(link->pauses, 1) << "the pause button acts when it goes down";
}

TEST_F(VehicleTest, TheControllerDrivesWithTriggersAndStick) {
  InputManager* m = MakeInputManager();
  MakePlayer(Type::Desktop);
  // The device is not set by hand. The trigger and stick values have to bring about the switch,
  // and the three frames cover both the switch and the first inputs read from the controller.
  ScriptedInput::SetAxis("RT", 0.8f);
  ScriptedInput::SetAxis("LeftAnalogHorizontal", -1);
  ScriptedInput::SetButton("B", true);
  Frames(3);
  EXPECT_EQ(m->inputDevice, InputManager::InputDevice::XboxController);
  EXPECT_NEAR(Last().motorInput, 0.8f, 0.05f);
  EXPECT_FLOAT_EQ(Last().steerInput, -1);
  EXPECT_FLOAT_EQ(Last().handbrakeInput, 1);
}

// Needs no player, as the manager alone chooses the device. The first key tap comes with the stick
// at 0.7 and changes nothing; the second comes with the stick at 0 and switches back.
TEST_F(VehicleTest, TheDeviceSwitchesToTheControllerAndBackOnAKey) {
  InputManager* m = MakeInputManager();
  ScriptedInput::SetAxis("LeftAnalogHorizontal", 0.7f);
  Frames(2);
  EXPECT_EQ(m->inputDevice, InputManager::InputDevice::XboxController);
  EXPECT_TRUE(Log::Contains("Switched to Controller input"));
  ScriptedInput::Tap(KeyCode::A);
  Frames(3);
  EXPECT_EQ(m->inputDevice, InputManager::InputDevice::XboxController) << "the stick is still off centre";
  ScriptedInput::SetAxis("LeftAnalogHorizontal", 0);
  ScriptedInput::Tap(KeyCode::A);
  Frames(3);
  EXPECT_EQ(m->inputDevice, InputManager::InputDevice::Keyboard);
  EXPECT_TRUE(Log::Contains("Switched to Keyboard input"));
}

// The input manager is left out on purpose. The control must log the problem, disable itself and
// send nothing, so Last() cannot be used here.
TEST_F(VehicleTest, WithoutAnInputManagerThePlayerControlSwitchesOff) {
  PlayerControl* p = MakePlayer(Type::Desktop);
  Frames(2);
  EXPECT_FALSE(p->enabled());
  EXPECT_TRUE(Log::Contains("No Input Manager Found! Please Create an Input Manager by going to Window/Veloraworks/RaceComponents"));
  EXPECT_TRUE(link->sent.empty());
}

}  // namespace
}  // namespace dm::test

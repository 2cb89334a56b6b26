// PlayerControl: the player's driver of a vehicle. Every frame it turns the keyboard, the
// game controller or the on-screen controls into the vehicle controller's five inputs, and
// handles the pause and respawn commands.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "vehicle/race_link.h"

namespace dm {

class GameObject;

class PlayerControl : public Component {
 public:
  // Desktop: keyboard and game controller. Mobile: the on-screen controls. Automatic: the
  // on-screen controls, and on a desktop the keyboard and controller too whenever they are used.
  enum class InputTypes { Desktop = 0, Mobile = 1, Automatic = 2 };
  enum class MobileSteerType { TiltToSteer = 0, TouchSteer = 1, SteerToSteer = 2 };

  PlayerControl() = default;
  PlayerControl(const PlayerControl&) = default;

  InputTypes inputType = InputTypes::Automatic;
  MobileSteerType mobileSteerType = MobileSteerType::TouchSteer;
  bool autoAcceleration = false;  // full throttle without touching the accelerator; read at start
  Ref<GameObject> SteerValText;   // the diagnostic "Steerval" object, found, never written
  float steer = 0;                // sent to the vehicle, -1 (left) to 1 (right)
  float steerAmount = 0;          // last value read from the steering wheel
  // What was sent last; kept for the display and for tests.
  DriveInputs lastInputs;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Hands the inputs to the vehicle controller; braking cancels the throttle.
  void SendInputs(float throttle, float brake, float steerValue, float handbrake, bool nitro);
  // Asks the race director to put the vehicle back on the track.
  void Respawn();

  void DesktopControl();
  void TouchControl();

 private:
  // Keyboard or controller driving input this frame (Automatic lets them take over).
  bool DesktopInputUsed() const;
  void DesktopCommands();
  void LogSteer(const char* what);

  float loggedSteer_ = 0;  // the steer value of the last diagnostic line
};

}  // namespace dm

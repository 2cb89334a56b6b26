// VehicleInput: the one small record every driver writes (player controls, computer driver,
// replay playback) and the only thing the vehicle controller reads of its driver.
#pragma once

namespace dm {

struct VehicleInput {
  float motorInput = 0;      // throttle, 0..1
  float brakeInput = 0;      // brake, 0..1; backs the vehicle up when it is not moving forwards
  float steerInput = 0;      // steering, -1 (left) to 1 (right)
  float handbrakeInput = 0;  // handbrake, 0..1; 0.1 or more turns the service brake off
  bool usingNitro = false;   // nitro requested

  bool operator==(const VehicleInput&) const = default;
};

}  // namespace dm

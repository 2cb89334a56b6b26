// DriftHandling: a drift race's own handling of the player's truck. While the tail is out (or
// the handbrake is on) the rear tyres hold a little less, so throttle keeps a slide going; a
// slide the driver counter-steers under throttle is held near a set angle, one that is not
// counter-steered spins the truck round as it would anyway.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class Car_Controller;

class DriftHandling final : public Component {
 public:
  DriftHandling() = default;
  DriftHandling(const DriftHandling&) = default;

  // Rear sideways grip while sliding, as the controller's `traction` (added to a stiffness of 1).
  float slideTraction = -0.2f;
  // Share of the rear tyres' own forward grip kept while sliding: wheels that spin up hold less sideways.
  float slideForwardGrip = 0.9f;
  float enterSlip = 0.15f;   // rear-left sideways slip (rad) from which the tail counts as out
  float exitSlip = 0.08f;    // ... below which the slide counts as caught
  float exitSeconds = 0.3f;  // caught for this long gives the tyres their grip back

  // The hold of a counter-steered slide: the angle between heading and travel it keeps
  // (degrees), how hard it pulls a wrong angle back and takes out the angle's swing
  // (per second), and the largest turn rate change it makes (degrees/s²).
  float holdAngle = 30;
  float holdStrength = 4;
  float holdDamping = 6;
  float maxHoldAccel = 240;
  float holdMinSpeed = 5;      // m/s
  float holdMinThrottle = 0.3f;

  bool sliding = false;  // the rear tyres are on their slide grip
  bool holding = false;  // the hold worked on the truck this step

  void FixedUpdate() override;

 private:
  // The drift race's grip, read once the controller has set the race up.
  void CaptureBaseGrip(Car_Controller& car);
  // Turn-rate change (degrees/s²) that holds ANGLE, changing at RATE (degrees/s), near the hold angle.
  float HoldAcceleration(float angle, float rate) const;

  Ref<Car_Controller> car_;
  bool captured_ = false;
  float baseTraction_ = 0;
  float baseForwardGrip_[2] = {1, 1};  // rear left, rear right
  float caughtFor_ = 0;
  float lastAngle_ = 0;
};

}  // namespace dm

// The computer driver's drift line: in a drift race it comes into a bend a little slower,
// kicks the tail out with throttle and lock, and holds the slide with counter-steer.
#pragma once

namespace dm {

struct OpponentDrift {
  enum class Phase { Cruise, Kick, Slide };
  Phase phase = Phase::Cruise;
  float phaseTime = 0;  // s in this phase
  float side = 1;       // +1 a right bend
  float cooldown = 0;   // s before the next kick

  float approachSpeed = 20;  // m/s held between slides, so that a slide fits the road
  float kickAngle = 4;       // degrees the route at the aim point turns from the heading: a bend worth sliding
  float kickSeconds = 0.6f;  // longest kick before the slide must have begun
  float slideSpeed = 22;     // m/s above which the throttle eases off in a slide
  float aimShare = 0.5f;     // share of the angle to the aim point the front wheels add to the slide's
};

}  // namespace dm

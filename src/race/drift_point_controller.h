// DriftPointController: a vehicle's drift scorer. Sliding fast enough earns points and a
// multiplier that grows with the slide's length; a slide is banked a few seconds after it
// ends, and a hard knock during it throws its points away.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class Car_Controller;
class Rigidbody;
class Statistics;

// Drift scoring is for four wheels only; the game has no two-wheeled vehicle to switch it off on.
class DriftPointController : public Component {
 public:
  DriftPointController() = default;
  DriftPointController(const DriftPointController&) = default;

  Ref<Statistics> stats;
  Ref<Car_Controller> controller;  // optional: without one the penalty surface never applies
  Ref<Rigidbody> rigid;

  bool drifting = false;            // set every frame by the vehicle controller
  float minDriftSpeed = 10.0f;      // mph below which a slide scores nothing
  float driftSuccessTime = 3.0f;    // seconds without sliding after which a drift is banked
  float multiplyRate = 5.0f;        // seconds of sliding per multiplier step
  int maxMultiply = 10;
  int driftMultiplier = 1;
  float lastMultiply = 5.0f;        // drift time of the next multiplier step
  float totalDriftPoints = 0;       // the race's banked drift points; the ranking grades them
  float currentDriftPoints = 0;     // the slide in progress, before the multiplier
  float currentDriftTime = 0;
  float bestDrift = 0;              // best banked drift, multiplier applied
  float longestDrift = 0;           // seconds
  float driftSuccessCounter = 0;    // seconds since the slide stopped
  float lastcrash = 0;              // game time before which collisions are ignored
  bool countedLastDrift = true;     // nothing is pending
  bool countedFinalDrift = false;   // the drift pending at the finish has been banked

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  void SuccessfulDrift();
  void FailedDrift();
  void CountDriftMultiplier();

 private:
  void ResetDrift();
  void FinishCheck();
  void ShowInfo(const std::string& text, bool good);
};

}  // namespace dm

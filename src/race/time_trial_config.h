// TimeTrialConfig: the time-trial starter on the player's vehicle. It puts the race in the
// racing state at once and drives (or lets the player drive) up to the start line; the
// first crossing of the line starts the timed lap (a rolling start), then it removes itself.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace dm {

class TimeTrialConfig : public Component {
 public:
  bool started = false;  // the line has been crossed

  // Runs after the vehicle's own start, which takes control away until the race starts.
  void Start() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  Routine RollingStart();
};

}  // namespace dm

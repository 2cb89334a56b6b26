// Running scenario commands against the live game: each command acts or checks, and says
// why when it does not hold. Frames are stepped through a function the caller gives, so the
// same commands run headless and in a window.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <optional>
#include <string>

#include "app/scenario.h"
#include "engine/math/vector.h"

namespace dm::app {

// Runs one frame of DT seconds; false when the run has to end (its window was closed).
using ScenarioFrame = std::function<bool(double dt)>;

class ScenarioCommands {
 public:
  // FRAME empty: Engine::Frame, as a headless run steps.
  explicit ScenarioCommands(ScenarioFrame frame = {});
  // Empty when the command held, else the reason it did not.
  std::optional<std::string> Execute(const ScenarioCommand& c);

 private:
  bool Step();
  // Steps frames while KEEPGOING holds; a reason when game time stalls, the limit of
  // REALLIMIT seconds of frame time passes (0: none) or the run is stopped.
  std::optional<std::string> StepWhile(const std::function<bool()>& keepGoing, double realLimit = 0);
  std::optional<std::string> WaitUntil(const ScenarioCommand& c);
  std::optional<std::string> Screenshot(const ScenarioCommand& c);

  std::optional<std::string> ExpectPose(const ScenarioCommand& c);

  ScenarioFrame frame_;
  bool closed_ = false;  // the frame function said the run is over
  // What note-pose saw, by name: where the object stood and its heading (degrees).
  std::map<std::string, std::pair<Vector3, float>> notedPoses_;
};

}  // namespace dm::app

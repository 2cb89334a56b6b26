// AutopilotSwitch: lives with the race director and installs the autopilot hook, so a tool can
// hand the player's truck to the computer driver (at the race's difficulty) and back.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"

namespace dm {

class AutopilotSwitch : public Component {
 public:
  AutopilotSwitch() = default;
  AutopilotSwitch(const AutopilotSwitch&) = default;

  void Awake() override;
  void OnDestroy() override;

  // Hands the player's truck over (ON) or back; the reason when it cannot be done.
  static std::optional<std::string> Switch(bool on);
};

}  // namespace dm

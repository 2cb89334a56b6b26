// Autopilot: the one hook through which a tool (a scenario's `autopilot on|off`) hands the
// player's truck to the computer driver and back. The race side installs what that does.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace dm {

// The hook belongs to the component that installed it (the race's computer-driver set-up,
// which knows the player's truck) and ends with it, so a race that is gone leaves no handler
// behind. While none is installed, asking is refused with a reason, never ignored. The
// running engine holds the hook (a system with no frame work), so none outlives the engine.
class Autopilot : public EngineSystem {
 public:
  // Puts the player's truck under the computer driver (on) or gives it back to the player
  // (off). Empty when done, else the reason it could not be.
  using Handler = std::function<std::optional<std::string>(bool on)>;

  // Replaces any earlier hook. OWNER must be alive; the hook ends when OWNER is destroyed.
  static void Install(Component* owner, Handler handler);
  // Removes the hook if OWNER installed it (another owner's hook stays).
  static void Uninstall(const Component* owner);
  static bool Installed();
  // Asks the installed hook; the refusal below when there is none.
  static std::optional<std::string> Set(bool on);

  static constexpr const char* kNoDriver =
      "autopilot: no computer driver can take the player's truck (no race is running)";

 private:
  // The handler while its owner lives; a hook whose owner is gone is dropped unasked.
  const Handler* Live();

  Ref<Component> owner_;
  Handler handler_;
};

}  // namespace dm

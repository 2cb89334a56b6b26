// The autopilot hook: one handler and the component it lives with.
#include "race/autopilot.h"

#include <utility>

namespace dm {
namespace {

struct Hook {
  Ref<Component> owner;
  Autopilot::Handler handler;
};

Hook& TheHook() {
  static Hook hook;
  return hook;
}

// Drops a hook whose owner is gone, so its captures are never called.
Hook& LiveHook() {
  Hook& h = TheHook();
  if (h.handler && !h.owner) h = Hook{};
  return h;
}

}  // namespace

void Autopilot::Install(Component* owner, Handler handler) {
  if (!owner || !handler) return;
  TheHook() = Hook{Ref<Component>(owner), std::move(handler)};
}

void Autopilot::Uninstall(const Component* owner) {
  Hook& h = LiveHook();
  if (h.handler && h.owner.Get() == owner) h = Hook{};
}

bool Autopilot::Installed() { return static_cast<bool>(LiveHook().handler); }

std::optional<std::string> Autopilot::Set(bool on) {
  // A copy: the handler may install or remove hooks while it runs.
  Handler handler = LiveHook().handler;
  if (!handler) return std::string(kNoDriver);
  return handler(on);
}

}  // namespace dm

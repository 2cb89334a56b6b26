// The autopilot hook: one handler and the component it lives with, held by the running engine.
#include "race/autopilot.h"

#include <utility>

#include "engine/core/engine.h"

namespace dm {

const Autopilot::Handler* Autopilot::Live() {
  if (handler_ && !owner_) handler_ = nullptr;  // its captures may point into the dead owner
  return handler_ ? &handler_ : nullptr;
}

void Autopilot::Install(Component* owner, Handler handler) {
  if (!owner || !handler) return;
  Autopilot& self = Engine::Get().System<Autopilot>();
  self.owner_ = owner;
  self.handler_ = std::move(handler);
}

void Autopilot::Uninstall(const Component* owner) {
  Autopilot* self = Engine::Current<Autopilot>();
  if (self && self->Live() && self->owner_.Get() == owner) {
    self->owner_ = nullptr;
    self->handler_ = nullptr;
  }
}

bool Autopilot::Installed() {
  Autopilot* self = Engine::Current<Autopilot>();
  return self && self->Live();
}

std::optional<std::string> Autopilot::Set(bool on) {
  Autopilot* self = Engine::Current<Autopilot>();
  const Handler* live = self ? self->Live() : nullptr;
  if (!live) return std::string(kNoDriver);
  // A copy: the handler may install or remove hooks while it runs.
  Handler handler = *live;
  return handler(on);
}

}  // namespace dm

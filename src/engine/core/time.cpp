// Finds the running engine's clock for the Time front.
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace dm {

GameClock& Time::Clock() {
  Engine& e = Engine::Get();
  return e.clock_ ? *e.clock_ : e.System<GameClock>();
}

void Time::Release() {
  GameClock* c = Engine::Current<GameClock>();
  if (c && c->holds > 0) --c->holds;
}

}  // namespace dm

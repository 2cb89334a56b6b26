// Finds the running engine's clock for the Time front.
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace dm {

GameClock& Time::Clock() { return Engine::Get().System<GameClock>(); }

void Time::Release() {
  GameClock* c = Engine::Current<GameClock>();
  if (c && c->holds > 0) --c->holds;
}

}  // namespace dm

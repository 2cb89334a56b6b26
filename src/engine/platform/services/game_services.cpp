// The game-services front that never signs in.
#include "engine/platform/services/game_services.h"

#include "engine/platform/services/ad_simulation.h"

namespace dm {

void GameServices::Authenticate(const std::function<void(bool)>& onResult) {
  if (onResult) AdSimulation::Get().After(0, [onResult] { onResult(false); });
}

}  // namespace dm

// The menu's 3D showroom: a floor, a lit turntable with the six trucks on it (one shown at a
// time), a backdrop, dust in the air, and the two menu cameras.
#pragma once

#include <vector>

#include "content/truck/truck_builder.h"
#include "content/truck/truck_settings.h"

namespace dm {
class GameObject;
}

namespace dm::content {

struct ShowroomStage {
  GameObject* mainMenuCamera = nullptr;  // the main page's wide view, swaying (an Animation)
  GameObject* secondCamera = nullptr;    // the vehicle page's close-up, hidden at first
  GameObject* particle = nullptr;        // dust shown on the main page only
  std::vector<TruckParts> trucks;        // in showroom order, each with its stored looks on
};

// Where the turntable stands; the main camera dollies towards it along z.
inline constexpr float kTurntableZ = -68;

ShowroomStage BuildShowroomStage(const std::vector<TruckSettings>& trucks);

}  // namespace dm::content

// CinematicCamera: the replay camera. It jumps to the track's camera spot closest to the
// player's truck, looks at it, and zooms in as the truck gets near.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

class CinematicCamera : public Component {
 public:
  CinematicCamera() = default;
  CinematicCamera(const CinematicCamera&) = default;

  Ref<GameObject> target;  // the player's truck
  Ref<GameObject> CameraPositionsParent;
  std::vector<Ref<GameObject>> cameraPositions;
  std::string NowInindex;  // name of the spot in use
  Ref<GameObject> closestPosition;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
};

}  // namespace dm

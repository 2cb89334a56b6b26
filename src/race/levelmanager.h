// Levelmanager: the level set-up of a race scene, published in `mee`. It activates the
// chosen level's track, hands its containers to the race director, sets the minimap camera
// and the sky, shows the speed traps or the checkpoints, and last activates the main
// container that holds the race itself. It also runs the level-start step (help, countdown).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace dm {

class Camera;
class GameObject;
class RaceManager;
class TrackManager;

class Levelmanager : public Component {
 public:
  // The scene's sky: zenith, horizon and ground colours.
  struct SkyBox {
    Color top, horizon, ground;
  };

  static inline Ref<Levelmanager> mee;
  // Level of the race being run; outlives the scene (retry, next level).
  static inline int RetryLevelNum = 0;

  Ref<GameObject> MainContainer;  // inactive until the set-up is done
  Ref<RaceManager> RaceMObj;
  Ref<Camera> MiniCamera;
  std::vector<Ref<TrackManager>> AllMyTracks;  // level n at n - 1
  std::vector<SkyBox> skyBoxes;

  void Start() override;
  void Enablelevelengine();
  // After the start-of-race nitro offer: help on the first level, a countdown from level 6.
  void EnableHelpPopups();
  void AdsCalling();
};

}  // namespace dm

// CameraManager: the camera switcher of a race scene, published in `instance`. Enables one
// of the grid, player and cinematic cameras at a time and carries the scene's one audio
// listener along with the active camera; the minimap camera draws only while racing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class AudioListener;
class Camera;

class CameraManager : public Component {
 public:
  static inline Ref<CameraManager> instance;

  CameraManager() = default;
  CameraManager(const CameraManager&) = default;

  std::vector<Ref<Camera>> cameraList;  // the cameras that take turns, filled at creation
  Ref<AudioListener> audioListener;     // the scene's only listener
  Ref<Camera> startingGridCamera, playerCamera, cinematicCamera;
  Ref<Camera> minimapCamera;
  Ref<Camera> StartingGridCamera2, StartingGridCamera3;

  void Awake() override;
  void Update() override;

  void ActivateStartingGridCamera() { Activate(startingGridCamera.Get()); }
  void ActivateSecondStartingGridCamera();
  void ActivateThirdStartingGridCamera();
  void ActivatePlayerCamera() { Activate(playerCamera.Get()); }
  void ActivateCinematicCamera() { Activate(cinematicCamera.Get()); }
  // The replay panel's camera button: from the cinematic camera back to the player camera,
  // or the player camera's next view.
  void SwicthBetweenReplayCameras();

 private:
  // Enables CAMERA, disables the other listed cameras and moves the listener under it.
  void Activate(Camera* camera);
};

}  // namespace dm

// The camera switcher: activation, the listener hand-over and the minimap switch.
#include "vehicle/camera_manager.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "vehicle/player_camera.h"
#include "vehicle/race_link.h"

namespace dm {

// Keeps the race scene's cameras and its one listener in step. Awake makes the listener and
// completes cameraList; Activate then walks that list, so a camera outside it is left untouched.
// The second and third grid cameras have their own methods, which switch them directly and do not
// move the listener. Update only ties the minimap camera to the race state.
void CameraManager::Awake() {
  instance = this;
  GameObject* ears = GameObject::Create("AudioListener");
  auto* listener = ears->AddComponent<AudioListener>();
  audioListener = listener;
  for (AudioListener* other : GameObject::FindObjectsOfType<AudioListener>(true)) {
    if (other != listener) Destroy(other);
  }
  for (const Ref<Camera>& camera : {startingGridCamera, playerCamera, cinematicCamera}) {
    if (camera && std::find(cameraList.begin(), cameraList.end(), camera) == cameraList.end()) cameraList.push_back(camera);
  }
}

void CameraManager::Update() {
  // Without a race director the minimap camera keeps whatever state it has.
  if (minimapCamera && RaceLink::instance && RaceLink::instance->HasRaceDirector()) {
    const bool racing = RaceLink::instance->RaceStateIs(RaceState::Racing);
    if (minimapCamera->enabled() != racing) minimapCamera->SetEnabled(racing);
  }
}

void CameraManager::Activate(Camera* camera) {
  for (const Ref<Camera>& c : cameraList) {
    if (!c) continue;
    // A null CAMERA matches no entry, so every listed camera goes off and the listener stays where
    // it was.
    const bool on = c.Get() == camera;
    c->SetEnabled(on);
    if (on && audioListener) {
      Transform* ears = audioListener->transform();
      ears->SetParent(c->transform(), false);
      ears->SetLocalPosition(Vector3(0));
      ears->SetLocalRotation(Quat::identity);
    }
  }
}

void CameraManager::ActivateSecondStartingGridCamera() {
  if (startingGridCamera) startingGridCamera->SetEnabled(false);
  if (StartingGridCamera2) StartingGridCamera2->SetEnabled(true);
}

// Follows the second grid camera: only that one is switched off, so the first must already be off.
void CameraManager::ActivateThirdStartingGridCamera() {
  if (StartingGridCamera2) StartingGridCamera2->SetEnabled(false);
  if (StartingGridCamera3) StartingGridCamera3->SetEnabled(true);
}

void CameraManager::SwicthBetweenReplayCameras() {
  if (cinematicCamera && cinematicCamera->enabled()) {
    ActivatePlayerCamera();
  } else if (playerCamera && playerCamera->enabled()) {
    if (auto* view = playerCamera->GetComponent<PlayerCamera>()) view->SwitchCameras();
  }
}

}  // namespace dm

// The race scene's driving rig: controls, cameras, listener and music.
#include "content/track/race_driving.h"

#include "content/sound/game_sounds.h"
#include "content/track/race_controls.h"
#include "content/track/track_scene_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "race/player_race_link.h"
#include "race/track_manager.h"
#include "vehicle/camera_manager.h"
#include "vehicle/cinematic_camera.h"
#include "vehicle/input_manager.h"
#include "vehicle/player_camera.h"
#include "vehicle/sound_manager.h"

namespace dm::content {
namespace {

// Gold and white sparks rising round the view when the player wins.
GameObject* WinParticles(Transform* camera) {
  GameObject* go = GameObject::Create("WinParticle", camera);
  go->transform()->SetLocalPosition({0, -1.0f, 4.0f});
  go->transform()->SetLocalEulerAngles({-90, 0, 0});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->startLifetime = {1.2f, 2.0f};
  ps->startSpeed = {3, 6};
  ps->startSize = {0.08f, 0.16f};
  ps->startColor = Color::Bytes(255, 210, 70);
  ps->endColor = {1, 1, 1, 0};
  ps->emissionRate = 60;
  ps->gravityModifier = 0.3f;
  ps->coneAngle = 35;
  ps->shapeRadius = 1.5f;
  ps->maxParticles = 200;
  ps->simulationSpace = ParticleSystem::Space::Local;
  go->SetActive(false);
  return go;
}

}  // namespace

void FillRaceSounds(SoundManager& sounds) {
  sounds.backgroundMusic = {LoadGameSound("music_race")};
  sounds.playMode = SoundManager::PlayMode::Order;
  sounds.additionalGameSounds = {{"Button", LoadGameSound("button_click")}};
}

void BuildRaceDriving(const TrackScene& scene, Camera* grid, Camera* minimap) {
  GameObject::Create("RaceLink")->AddComponent<PlayerRaceLink>();
  GameObject::Create("InputManager")->AddComponent<InputManager>();

  GameObject* chase = GameObject::Create("PlayerCamera");
  chase->SetTag("MainCamera");
  auto* chaseCamera = chase->AddComponent<Camera>();
  chaseCamera->nearClipPlane = 0.1f;  // the cab and bonnet views sit close to the truck's parts
  chaseCamera->SetEnabled(false);
  auto* view = chase->AddComponent<PlayerCamera>();
  // A truck stands tall and long: the view sits farther back and higher than a car's, so
  // the road ahead shows over the cab.
  view->distance = 8.5f;
  view->height = 3.4f;
  view->lookAtHeight = 1.8f;
  view->WinParticle = WinParticles(chase->transform());

  GameObject* replay = GameObject::Create("CinematicCamera");
  replay->SetTag("MainCamera");
  auto* replayCamera = replay->AddComponent<Camera>();
  replayCamera->SetEnabled(false);
  auto* cinematic = replay->AddComponent<CinematicCamera>();
  if (scene.record) cinematic->CameraPositionsParent = scene.record->CinematicCamParent;

  // The minimap draws into a picture for the race display, never over the view.
  if (minimap && !minimap->targetTexture) minimap->targetTexture = Texture::CreateRenderTarget(256, 256);

  // Inactive until its cameras are set: the switcher lists them when it wakes.
  GameObject* switcher = GameObject::Create("CameraManager");
  switcher->SetActive(false);
  auto* cameras = switcher->AddComponent<CameraManager>();
  cameras->startingGridCamera = grid;
  cameras->playerCamera = chaseCamera;
  cameras->cinematicCamera = replayCamera;
  cameras->minimapCamera = minimap;
  switcher->SetActive(true);
  if (grid) {
    cameras->ActivateStartingGridCamera();
  } else {
    cameras->ActivatePlayerCamera();
  }

  BuildRaceControls();
}

}  // namespace dm::content

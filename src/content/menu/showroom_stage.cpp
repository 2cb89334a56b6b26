// The showroom stage: floor and turntable from primitive meshes, a warm key light, trucks made
// by the truck builder (held still: kinematic, their controllers off) and the menu cameras.
#include "content/menu/showroom_stage.h"

#include <cmath>

#include "content/menu/truck_catalogue.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/animation.h"
#include "frontend/truck_looks.h"
#include "race/car_controller.h"

namespace dm::content {
namespace {

// Builds the menu's 3D scene in one call and returns pointers to the parts that other code will
// switch or move. Render settings come first, then the scenery under one room object, the trucks,
// two cameras and the dust. Scenery and trucks are placed relative to the room, while cameras and
// dust use world positions with kTurntableZ added, so changing that constant shifts them all
// together.
GameObject* Solid(const std::string& name, Transform* parent, MeshPtr mesh, const Color& color, Vector3 position,
                  Color emission = Color::Black()) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  MaterialPtr m = Material::Create(color);
  m->emissionColor = emission;
  go->AddComponent<MeshRenderer>(std::move(mesh), m);
  return go;
}

// The position is set before LookAt, because the aim depends on where the camera stands. Both menu
// cameras get the same tag, so the caller switches the second one off.
GameObject* MenuCamera(const std::string& name, Vector3 position, Vector3 lookAt, float fov) {
  GameObject* go = GameObject::Create(name);
  go->SetTag("MainCamera");
  go->transform()->SetPosition(position);
  go->transform()->LookAt(lookAt);
  Camera* camera = go->AddComponent<Camera>();
  camera->fieldOfView = fov;
  camera->nearClipPlane = 0.2f;
  camera->farClipPlane = 400;
  return go;
}

}  // namespace

ShowroomStage BuildShowroomStage(const std::vector<TruckSettings>& trucks) {
  ShowroomStage stage;
  RenderSettings::Current().skyTopColor = Color::Bytes(18, 22, 34);
  RenderSettings::Current().skyHorizonColor = Color::Bytes(92, 64, 48);
  RenderSettings::Current().skyGroundColor = Color::Bytes(20, 18, 18);
  RenderSettings::Current().ambientLight = Color::Bytes(84, 88, 104);
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogColor = Color::Bytes(40, 34, 36);
  RenderSettings::Current().fogMode = RenderSettings::FogMode::Linear;
  // The main camera stands 14 units before the turntable and the wall's centre lies 16 behind it,
  // so the truck stays clear and the haze begins about at the wall.
  RenderSettings::Current().fogStartDistance = 30;
  RenderSettings::Current().fogEndDistance = 140;

  GameObject* sun = GameObject::Create("KeyLight");
  sun->transform()->SetEulerAngles({42, 35, 0});
  Light* light = sun->AddComponent<Light>();
  light->intensity = 1.15f;
  light->color = Color::Bytes(255, 236, 210);

  GameObject* room = GameObject::Create("Showroom");
  room->transform()->SetPosition({0, 0, kTurntableZ});
  Solid("Floor", room->transform(), Primitives::Plane(220, 220), Color::Bytes(46, 44, 48), {0, 0, 0});
  // The three cylinders sit at half their height, so they share the floor and their tops step up
  // at 0.2, 0.26 and 0.3. The ring shows as a lit band between radius 4.9 and 5.1.
  Solid("TurntableBase", room->transform(), Primitives::Cylinder(5.4f, 0.2f, 64), Color::Bytes(28, 28, 32), {0, 0.1f, 0});
  Solid("TurntableRing", room->transform(), Primitives::Cylinder(5.1f, 0.26f, 64), Color::Bytes(242, 163, 58), {0, 0.13f, 0},
        Color::Bytes(150, 90, 20));
  Solid("Turntable", room->transform(), Primitives::Cylinder(4.9f, 0.3f, 64), Color::Bytes(86, 90, 100), {0, 0.15f, 0});
  // The back wall with lit slats, and two pillars framing the bay.
  Solid("BackWall", room->transform(), Primitives::Cube({60, 16, 1}), Color::Bytes(34, 36, 44), {0, 8, 16});
  for (int i = -4; i <= 4; ++i) {
    // Nine slats run from x = -12.8 to 12.8. Their backs, at z 15.5, just touch the wall's front
    // face.
    Solid("Slat", room->transform(), Primitives::Cube({0.3f, 9, 0.2f}), Color::Bytes(255, 210, 150),
          {static_cast<float>(i) * 3.2f, 6, 15.4f}, Color::Bytes(255, 190, 120));
  }
  for (float x : {-11.0f, 11.0f}) {
    Solid("Pillar", room->transform(), Primitives::Cube({1.2f, 14, 1.2f}), Color::Bytes(54, 58, 70), {x, 7, 8});
  }

  GameObject* vehicles = GameObject::Create("Vehicles", room->transform());
  // This is the height of the turntable's top, so the two must change together.
  vehicles->transform()->SetLocalPosition({0, 0.3f, 0});
  for (const TruckSettings& row : trucks) {
    // The kit goes in before the build, since it changes the figures the truck is built from.
    // Paint and rims can wait, as they only swap textures on finished materials.
    const TruckLooks looks = TruckLooks::Load(row.resourceName);
    TruckBuildOptions options;
    options.controllable = false;
    options.sounds = false;
    TruckParts parts = BuildTruck(WithKit(row, looks.upgrade), Vector3(0), Quat::Euler({0, 150, 0}), options);
    ApplyLooks(parts, row, looks);
    // Passing false keeps the local rotation, so the truck holds its 150 degree heading under the
    // new parent.
    parts.root->transform()->SetParent(vehicles->transform(), false);
    parts.root->transform()->SetLocalPosition({0, 0, 0});
    // A showroom piece: it neither falls nor drives.
    if (parts.body) {
      parts.body->SetIsKinematic(true);
      parts.body->SetUseGravity(false);
    }
    if (parts.controller) parts.controller->SetEnabled(false);
    // The trucks all stand on the same spot, so they start hidden and just one should be active at
    // a time.
    parts.root->SetActive(false);
    stage.trucks.push_back(parts);
  }

  // The main page's view: wide, the truck right of the menu; it sways slowly about its place.
  const Vector3 home(-3.0f, 3.2f, kTurntableZ - 14);
  stage.mainMenuCamera = MenuCamera("MainMenuCamera", home, {-1.6f, 1.1f, kTurntableZ}, 42);
  auto* sway = stage.mainMenuCamera->AddComponent<Animation>();
  AnimationClip clip;
  clip.name = "Sway";
  clip.length = 24;
  clip.sample = [home](GameObject& camera, float time, float) {
    // One turn takes the clip's 24 seconds, and both sines end where they began, so a repeat joins
    // without a jump. At 3 s the camera is about 0.57 right and 0.25 up; at 6 s it is 0.8 right
    // and level, which traces a figure of eight. The position is set outright from home, so any
    // other move of this camera is overwritten while the clip plays.
    const float a = time / 24.0f * 6.2831853f;
    camera.transform()->SetPosition(home + Vector3(0.8f * std::sin(a), 0.25f * std::sin(2 * a), 0));
    camera.transform()->LookAt({-1.6f, 1.1f, kTurntableZ});
  };
  sway->AddClip(clip);
  sway->Play("Sway");
  // The vehicle page's close-up: the truck a little right of centre, the bars on its left.
  stage.secondCamera = MenuCamera("SecondCamera", {-3.0f, 2.7f, kTurntableZ - 11.5f}, {-0.9f, 0.7f, kTurntableZ}, 40);
  stage.secondCamera->SetActive(false);
  // The listener has its own object, so hiding either camera does not take it away.
  GameObject::Create("AudioListener")->AddComponent<AudioListener>();

  // Dust drifting through the light over the turntable.
  stage.particle = GameObject::Create("particle");
  stage.particle->transform()->SetPosition({0, 0.5f, kTurntableZ});
  stage.particle->transform()->SetEulerAngles({-90, 0, 0});
  auto* dust = stage.particle->AddComponent<ParticleSystem>();
  dust->shape = ParticleSystem::Shape::Sphere;
  dust->shapeRadius = 7;
  dust->startLifetime = {5, 8};
  dust->startSpeed = {0.1f, 0.35f};
  dust->startSize = {0.05f, 0.12f};
  dust->startColor = Color::Bytes(255, 220, 170, 150);
  // Only the alpha differs from the start colour, so a mote fades out instead of vanishing.
  dust->endColor = Color::Bytes(255, 220, 170, 0);
  dust->emissionRate = 14;
  dust->gravityModifier = -0.002f;
  return stage;
}

}  // namespace dm::content

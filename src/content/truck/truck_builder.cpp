// Truck assembly. Visual parts and physics parts are separate objects: the wheel models are
// placed on their wheel colliders every frame by the controller, and the body's colliders
// sit on children so a layer change of the racer's descendants takes them along.
#include "content/truck/truck_builder.h"

#include <cstdio>

#include "content/sound/game_sounds.h"
#include "content/track/mesh_convert.h"
#include "content/truck/truck_shapes.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "race/car_controller.h"
#include "vehicle/child_camera_position.h"
#include "race/wheels.h"

namespace dm::content {
namespace {

constexpr float kTravel = 0.3f;  // suspension travel (m); rests at half of it

GameObject* Child(GameObject* parent, const std::string& name, const Vector3& local = Vector3(0)) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->transform()->SetLocalPosition(local);
  return go;
}

void Draw(GameObject* go, const MeshData& mesh, const MaterialPtr& material) {
  go->AddComponent<MeshRenderer>(ToMesh({&mesh}, go->name()), material);
}

MaterialPtr Lit(const Color& c, const std::string& name) {
  MaterialPtr m = Material::Create(c);
  m->name = name;
  return m;
}

ParticleSystem* Smoke(GameObject* go) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = true;
  ps->emissionEnabled = false;  // the wheel emits one particle per frame while it slides
  ps->startLifetime = {0.8f, 1.4f};
  ps->startSpeed = {0.5f, 1.5f};
  ps->startSize = {0.6f, 1.0f};
  ps->endSizeScale = 3;
  ps->startColor = {0.85f, 0.82f, 0.78f, 0.5f};
  ps->endColor = {0.85f, 0.82f, 0.78f, 0};
  ps->shape = ParticleSystem::Shape::Sphere;
  ps->shapeRadius = 0.3f;
  ps->maxParticles = 80;
  MaterialPtr m = Material::Create(Color::White(), Material::Shading::Unlit, Material::Blend::Transparent);
  m->name = "TyreSmoke";
  ps->material = m;
  return ps;
}

ParticleSystem* Flame(GameObject* go) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->emissionEnabled = false;  // the nitro burn emits one particle per step
  ps->startLifetime = {0.15f, 0.3f};
  ps->startSpeed = {5, 8};
  ps->startSize = {0.35f, 0.5f};
  ps->endSizeScale = 0.2f;
  ps->startColor = Color::Bytes(120, 180, 255);
  ps->endColor = {1.0f, 0.45f, 0.1f, 0};
  ps->coneAngle = 8;
  ps->maxParticles = 60;
  MaterialPtr m = Material::Create(Color::White(), Material::Shading::Unlit, Material::Blend::Additive);
  m->name = "NitroFlame";
  ps->material = m;
  return ps;
}

}  // namespace

// The livery: the body colour with a darker band and a pale pin stripe, so a swapped texture
// on the customisation page is easy to see.
TexturePtr MakeLivery(const Color& base) {
  const int w = 64, h = 64;
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color c = base;
      if (y > 26 && y < 38) c = Color::Lerp(base, Color::Black(), 0.35f);
      if (y == 24 || y == 25) c = Color::Lerp(base, Color::White(), 0.7f);
      std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(c.r * 255), p[1] = static_cast<std::uint8_t>(c.g * 255);
      p[2] = static_cast<std::uint8_t>(c.b * 255), p[3] = 255;
    }
  }
  return Texture::FromPixels(w, h, std::move(px));
}

float WheelMountHeight(const TruckSettings& truck) { return truck.wheelRadius + kTravel * 0.5f; }

TruckParts BuildTruck(const TruckSettings& truck, const Vector3& position, const Quaternion& rotation,
                      const TruckBuildOptions& options) {
  TruckParts out;
  GameObject* root = GameObject::Create(truck.resourceName);
  root->transform()->SetPositionAndRotation(position, rotation);
  if (options.player) root->SetTag("Player");
  out.root = root;
  out.body = root->AddComponent<Rigidbody>();
  out.body->SetMass(truck.mass);

  const float r = truck.wheelRadius;
  const float chassis = r + 0.12f;  // underside of the body above the ground at rest
  TruckBodyMeshes shape = MakeTruckBody(truck, chassis);

  // Looks: body paint takes the livery texture, rims their own material.
  out.bodyMaterial = Lit(Color::White(), truck.resourceName + "Body");
  out.bodyMaterial->mainTexture = MakeLivery(truck.bodyColor);
  out.bodyMaterial->vertexColors = false;
  out.rimMaterial = Lit(truck.rimColor, truck.resourceName + "Rims");
  out.rimMaterial->vertexColors = false;
  MaterialPtr trim = Lit(Color::White(), "Trim");
  MaterialPtr glass = Lit(Color::White(), "Glass");
  MaterialPtr lamps = Lit(Color::White(), "Lamps");
  lamps->emissionColor = Color::Bytes(120, 120, 100);
  GameObject* bodyModel = Child(root, "Body");
  bodyModel->AddComponent<MeshRenderer>(ToMesh({&shape.paint, &shape.trim, &shape.glass, &shape.lamps}, "Body"))
      ->materials = {out.bodyMaterial, trim, glass, lamps};

  // Collision: the body block and the cab, on children.
  const float hw = truck.width * 0.5f, hl = truck.length * 0.5f;
  Child(root, "BodyCollider", {0, chassis + truck.bodyHeight * 0.5f, 0})
      ->AddComponent<BoxCollider>(Vector3(truck.width, truck.bodyHeight, truck.length));
  Child(root, "CabCollider", {0, chassis + truck.bodyHeight + truck.cabHeight * 0.5f, shape.cabCentre.z})
      ->AddComponent<BoxCollider>(Vector3(truck.width * 0.95f, truck.cabHeight, truck.cabLength));

  // Wheels: colliders with their skid sound and smoke, and separate models with rims.
  auto* car = root->AddComponent<Car_Controller>();
  out.controller = car;
  const char* names[4] = {"FL", "FR", "RL", "RR"};
  const float tyreWidth = 0.32f + r * 0.2f;
  MeshData tyre = MakeTyre(r, tyreWidth), rim = MakeRim(r * 0.62f, tyreWidth);
  MaterialPtr rubber = Lit(Color::White(), "Tyre");
  for (int i = 0; i < 4; ++i) {
    float x = (i % 2 == 0 ? -0.5f : 0.5f) * truck.trackWidth;
    float z = (i < 2 ? 0.5f : -0.5f) * truck.wheelbase;
    GameObject* wcObj = Child(root, std::string(names[i]) + "_WheelCollider", {x, WheelMountHeight(truck), z});
    auto* wc = wcObj->AddComponent<WheelCollider>();
    wc->radius = r;
    wc->suspensionDistance = kTravel;
    wc->suspensionSpring.targetPosition = 0.5f;
    wc->forwardFriction.stiffness = truck.grip;
    wc->sidewaysFriction.stiffness = truck.grip;
    wcObj->AddComponent<Wheels>();
    if (options.sounds) {
      auto* skid = wcObj->AddComponent<AudioSource>();
      skid->clip = LoadGameSound("skid_loop");
      skid->loop = true;
      skid->volume = 0;
      skid->playOnAwake = false;
      skid->spatialBlend = 1;
    }
    Smoke(Child(wcObj, "Smoke"));

    GameObject* model = Child(root, std::string(names[i]) + "_Wheel", {x, r, z});
    Draw(Child(model, "Tyre"), tyre, rubber);
    // The rim faces outwards on both sides of the truck.
    GameObject* rimObj = Child(model, "Rim");
    if (x < 0) rimObj->transform()->SetLocalEulerAngles({0, 180, 0});
    Draw(rimObj, rim, out.rimMaterial);

    Ref<GameObject> modelRef = model;
    Ref<WheelCollider> wcRef = wc;
    switch (i) {
      case 0: car->FL_Wheel = modelRef, car->FL_WheelCollider = wcRef; break;
      case 1: car->FR_Wheel = modelRef, car->FR_WheelCollider = wcRef; break;
      case 2: car->RL_Wheel = modelRef, car->RL_WheelCollider = wcRef; break;
      default: car->RR_Wheel = modelRef, car->RR_WheelCollider = wcRef; break;
    }
  }

  // Brake lights and exhaust flames at the back.
  GameObject* brake = Child(root, "BrakeLights");
  MeshData lightBox;
  MaterialPtr red = Material::Create(Color::Bytes(255, 40, 30), Material::Shading::Unlit);
  red->name = "BrakeLight";
  red->emissionColor = Color::Bytes(255, 40, 30);
  lightBox.AddBox(Vector3(0), Vector3(0.16f, 0.09f, 0.04f), Color::White());
  for (float sx : {-1.0f, 1.0f}) {
    Draw(Child(brake, sx < 0 ? "BrakeLightL" : "BrakeLightR", {sx * (hw - 0.25f), chassis + 0.3f, -hl - 0.12f}),
         lightBox, red);
  }
  GameObject* nitro = Child(root, "NitroFlames");
  for (float sx : {-1.0f, 1.0f}) {
    GameObject* f = Child(nitro, sx < 0 ? "FlameL" : "FlameR", {sx * hw * 0.45f, chassis - 0.05f, -hl - 0.2f});
    f->transform()->SetLocalEulerAngles({0, 180, 0});  // the cone blows backwards
    Flame(f);
    MeshData pipe;
    pipe.AddBox(Vector3(0, 0, -0.1f), Vector3(0.07f, 0.07f, 0.15f), Color::Bytes(150, 150, 155));
    Draw(Child(f, "Pipe"), pipe, trim);
  }

  // The driver, and the steering wheel in front of him.
  out.personMaterial = Lit(Color::Bytes(230, 120, 40), truck.resourceName + "Driver");
  MeshData person;
  person.AddBox(shape.cabCentre + Vector3(0, 0.15f, -0.2f), Vector3(0.22f, 0.25f, 0.15f), Color::White());
  person.AddBox(shape.cabCentre + Vector3(0, 0.55f, -0.2f), Vector3(0.12f, 0.13f, 0.12f), Color::Bytes(240, 200, 160));
  Draw(Child(root, "Driver"), person, out.personMaterial);
  // Steering wheel in the cab, facing the driver.
  GameObject* steer = Child(root, "SteeringWheel", shape.cabCentre + Vector3(0, 0.05f, 0.35f));
  Draw(steer, MakeSteeringWheel(0.19f), trim);

  // Fixed views, in the order the camera button steps through them.
  GameObject* mounts = Child(root, "CameraMounts");
  struct Mount {
    const char* name;
    Vector3 at;
    float pitch;
  };
  const Mount views[] = {
      {"Bonnet", {0, chassis + truck.bodyHeight + 0.35f, hl - 0.9f}, 4},
      {"Roof", {0, shape.cabTop + 0.6f, shape.cabCentre.z}, 8},
      {"Cab", shape.cabCentre + Vector3(0, 0.45f, 0.05f), 3},
      {"HighRear", {0, shape.cabTop + 2.6f, -hl - 5.5f}, 15},
  };
  for (const Mount& m : views) {
    GameObject* mount = Child(mounts, m.name, m.at);
    mount->transform()->SetLocalEulerAngles({m.pitch, 0, 0});
    mount->AddComponent<ChildCameraPosition>();
  }

  // Sounds.
  if (options.sounds) {
    auto* engine = Child(root, "EngineSound")->AddComponent<AudioSource>();
    auto* nitroSound = Child(root, "NitroSound")->AddComponent<AudioSource>();
    nitroSound->playOnAwake = false;
    car->engineAudioSource = engine;
    car->nitroAudioSource = nitroSound;
    car->engineSound = LoadGameSound("engine_loop");
    car->nitroSound = LoadGameSound("nitro_loop");
    car->crashSounds = {LoadGameSound("crash_1"), LoadGameSound("crash_2"), LoadGameSound("crash_3")};
  }

  // The truck's figures.
  car->engineTorque = truck.engineTorque;
  car->brakeTorque = truck.brakeTorque;
  car->topSpeed = truck.topSpeed;
  car->numberOfGears = truck.numberOfGears;
  car->maxSteerAngle = truck.maxSteerAngle;
  car->boost = truck.boost;
  // The controller sets the driven wheels' sideways stiffness to 1 + traction every step:
  // scale it by the truck's grip so the rear tyres differ between trucks as the front do.
  car->traction = 1.5f * truck.grip - 1;
  car->centerOfMass = Vector3(0, chassis + 0.15f, 0.1f);
  car->brakelightGroup = brake;
  car->nitroGroup = nitro;
  car->steeringWheel = steer;
  car->IsAi = !options.player;
  car->controllable = options.controllable;
  car->enableNitro = true;
  car->enableSlipstream = true;
  car->slipstreamRayHeight = chassis + truck.bodyHeight * 0.5f;
  return out;
}

}  // namespace dm::content

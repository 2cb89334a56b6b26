// Scene queries and world settings: the static face of the physics world.
#include "engine/physics/physics.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"

#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"

namespace dm {
namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// Gravity and the collision matrix are set by the scene that needs them; the next scene
// starts from the defaults. Registered here, where they are changed, so every changer links it.
void ResetSceneSettings() {
  PhysicsSettings::Get().ResetSceneSettings();
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(PhysicsSettings::Get().gravity);
}
[[maybe_unused]] const bool kResetWithEachScene = SceneManager::AddSceneSettingsReset(&ResetSceneSettings);
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  hit = RaycastHit{};
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->Raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

Vector3 Physics::gravity() { return PhysicsSettings::Get().gravity; }

void Physics::SetGravity(const Vector3& g) {
  PhysicsSettings::Get().gravity = g;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  auto& s = PhysicsSettings::Get();
  for (auto [a, b] : {std::pair{layerA, layerB}, std::pair{layerB, layerA}}) {
    if (ignore) {
      s.collides[a] &= ~(1u << b);
    } else {
      s.collides[a] |= 1u << b;
    }
  }
  ++s.version;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return (PhysicsSettings::Get().collides[layerA] & (1u << layerB)) == 0;
}

int Physics::CollisionMask(int layer) {
  if (!ValidLayer(layer)) return 0;
  return static_cast<int>(PhysicsSettings::Get().collides[layer]);
}

void Physics::ResetSettings() {
  if (!Engine::Running()) return;  // the next engine starts from the defaults anyway
  PhysicsSettings::Get().Reset();
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(PhysicsSettings::Get().gravity);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Sync();
}

}  // namespace dm

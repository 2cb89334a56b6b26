// Gravity and the collision matrix belong to the scene that set them; layer names stay.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace dm::test {
namespace {

// Changes gravity and one layer pair, then checks that a scene load or a fresh Engine::Init brings
// the defaults back. Scenes are callbacks registered by name; a test loads one and runs a tick
// before it judges the result. Custom layer names outlive a scene load but not Engine::Init.
// Registrations are cleared before and after each test, so none carries over.
class SceneSettingsTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    SceneManager::ClearRegistrations();
  }
  void TearDown() override {
    SceneManager::ClearRegistrations();
    PhysicsTest::TearDown();
  }
};

TEST_F(SceneSettingsTest, GravityAndTheCollisionMatrixAreBackToTheirDefaultsInTheNextScene) {
  constexpr int kTrack = LayerMask::kTrack;
  ASSERT_TRUE(LayerMask::SetLayerName(12, "Crates"));
  SceneManager::Register("Moon", 0, [] {
    Physics::SetGravity({0, -1.62f, 0});
    Physics::IgnoreLayerCollision(LayerMask::kDefault, kTrack);
  });
  Ref<Rigidbody> ball;
  // Captures ball by reference to hand the body out of the scene; TearDown drops this callback
  // once that local is gone.
  SceneManager::Register("Menu", 1, [&] {
    GameObject* go = GameObject::Create("Ball");
    ball = go->AddComponent<Rigidbody>();
    go->AddComponent<SphereCollider>(0.5f);
  });

  SceneManager::LoadScene("Moon");
  Ticks(1);
  // Shows that Moon's settings took hold; otherwise the default checks after Menu would prove
  // nothing.
  ASSERT_EQ(Physics::gravity(), Vector3(0, -1.62f, 0));
  SceneManager::LoadScene("Menu");
  Ticks(1);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerMask::kDefault, kTrack));
  EXPECT_EQ(LayerMask::NameToLayer("Crates"), 12) << "layer names are the game's, not the scene's";

  ASSERT_TRUE(ball);
  Seconds(1);
  // One second of free fall gives about -9.81, where Moon's gravity would leave about -1.62, far
  // outside the tolerance.
  EXPECT_NEAR(ball->velocity().y, -9.81f, 0.3f) << "the world itself falls back to the default gravity";
}

TEST_F(SceneSettingsTest, ANewEngineStartsFromTheDefaultPhysicsSettings) {
  Physics::SetGravity({0, -1.62f, 0});
  Physics::IgnoreLayerCollision(LayerMask::kDefault, LayerMask::kTrack);
  ASSERT_TRUE(LayerMask::SetLayerName(12, "Crates"));
  Engine::Init();  // no scene load in between: only the engine's ownership puts them back
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerMask::kDefault, LayerMask::kTrack));
  EXPECT_EQ(LayerMask::NameToLayer("Crates"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Track"), LayerMask::kTrack);
}

}  // namespace
}  // namespace dm::test

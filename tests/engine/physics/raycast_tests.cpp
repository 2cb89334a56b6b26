// Ray casts: layer masks, triggers skipped, and what a hit tells.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"
#include "test_world.h"

namespace dm::test {
namespace {

// Fires rays along +z and straight down and checks what they hit, how far off it is and which
// objects the hit names. SetUp lays out boxes two units wide before each test: a trigger at z 5, a
// solid one at z 10 and one on the ignore-collision layer at z 20, over a ground whose top is at y
// 0. The tests then move a box or add bodies, and their expected distances follow from these
// positions: a near face lies one unit before its centre.
class RaycastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ground = TestWorld::CreateGround();
    wall = Static("Wall", {0, 1, 10}, LayerMask::kDefault);
    ghost = Static("Ghost", {0, 1, 20}, LayerMask::kIgnoreCollision);
    GameObject* gate = Static("Gate", {0, 1, 5}, LayerMask::kDefault);
    // Gate spans z 4 to 6, across the forward ray to Wall, so a ray that stopped at triggers would
    // report 4 instead of 9.
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
  }
  // Adds no Rigidbody. Size 2 around a centre at y 1 puts the underside at y 0, and a level ray at
  // y 1 runs through the middle.
  GameObject* Static(const std::string& name, const Vector3& at, int layer) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>(Vector3(2));
    return go;
  }
  GameObject* ground = nullptr;
  GameObject* wall = nullptr;
  GameObject* ghost = nullptr;
};

TEST_F(RaycastTest, MasksChooseWhatARayCanHitAndTriggersAreNeverHit) {
  const int all = Physics::kDefaultRaycastLayers;
  const int sensors = all & ~(1 << LayerMask::kIgnoreCollision);
  const int onlyGhosts = 1 << LayerMask::kIgnoreCollision;
  struct Case {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    int mask;
    const char* expected;  // object hit, or "" for none
    // In world units whatever the length of direction: the ray along {0, -2, 0} drops from y 5 to
    // y 0 and must report 5, not 2.5.
    float distance;
  } cases[] = {
      {"forward ray stops at the wall, not the trigger before it", {0, 1, 0}, {0, 0, 1}, 100, all, "Wall", 9},
      {"a short ray falls short of the wall", {0, 1, 0}, {0, 0, 1}, 8, all, "", 0},
      {"past the wall, every layer sees the ghost", {0, 1, 12}, {0, 0, 1}, 100, all, "Ghost", 7},
      {"past the wall, sensors skip the ghost", {0, 1, 12}, {0, 0, 1}, 100, sensors, "", 0},
      {"a ghost-only mask looks through the wall", {0, 1, 0}, {0, 0, 1}, 100, onlyGhosts, "Ghost", 19},
      {"down onto the track", {3, 5, 0}, {0, -2, 0}, 100, all, "Ground", 5},
      {"no track layer, no ground", {3, 5, 0}, {0, -1, 0}, 100, all & ~(1 << LayerMask::kTrack), "", 0},
      {"a zero direction hits nothing", {3, 5, 0}, {0, 0, 0}, 100, all, "", 0},
  };
  Ticks(1);
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
    EXPECT_EQ(got, c.expected[0] != 0) << c.name;
    // The overload without a RaycastHit must agree for the same ray, range and mask.
    EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask), got) << c.name;
    if (!got) continue;
    EXPECT_EQ(hit.gameObject->name(), c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
  }
}

TEST_F(RaycastTest, AHitCarriesPointNormalColliderObjectAndBody) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 0}, Vec3::down, hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  EXPECT_NEAR(hit.point.x, 3, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, ground->transform());

  // A body whose box sits on a child: the collider is the child's, the transform the body's.
  GameObject* root = GameObject::Create("Truck");
  root->transform()->SetPosition({-10, 3, 0});
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  GameObject* box = GameObject::Create("Cab", root->transform());
  box->AddComponent<BoxCollider>(Vector3(2));
  // Cab sits at Truck's origin, so its top is at y 4 and a ray from y 10 travels 6.
  ASSERT_TRUE(Physics::Raycast({-10, 10, 0}, Vec3::down, hit)) << "a new collider is seen before any step";
  EXPECT_EQ(hit.gameObject, box);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, root->transform());
  EXPECT_NEAR(hit.distance, 6, 1e-3f);
}

TEST_F(RaycastTest, AStaticColliderMovedByItsTransformIsFoundWhereItNowIs) {
  wall->transform()->SetPosition({0, 1, 30});
  Ticks(1);
  RaycastHit hit;
  // Ghost at z 20 stands before the wall's new near face at z 29, so the mask leaves its layer
  // out.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vec3::forward, hit, 100, ~(1 << LayerMask::kIgnoreCollision)));
  EXPECT_NEAR(hit.distance, 29, 1e-3f);
}


TEST_F(RaycastTest, AHitOnABodyNamesTheColliderHitEvenBesideOneThatFailedToBuild) {
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->SetPosition({30, 1, 0});
  auto* body = crate->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetIsKinematic(true);
  // A mesh without triangles builds no shape; the box beside it is the body's only child.
  GameObject* broken = GameObject::Create("Broken", crate->transform());
  // Added before Lid, so collider order and shape order differ: Lid's box is the second collider
  // but the first shape. Matching a hit to a collider by shape position alone would name this
  // mesh.
  broken->AddComponent<MeshCollider>(std::make_shared<CollisionMesh>());
  GameObject* lid = GameObject::Create("Lid", crate->transform());
  auto* box = lid->AddComponent<BoxCollider>(Vector3(2));
  Ticks(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({30, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.gameObject, lid);
  EXPECT_EQ(hit.rigidbody, body);
}

}  // namespace
}  // namespace dm::test

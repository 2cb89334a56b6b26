// Ray casts answered from the world's own list of what a ray can hit give exactly what Bullet's
// walk of its broadphase tree gives: the same collider, point, normal and distance, ties broken
// the same way, before and after colliders join, move, change or leave the world.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"
#include "test_world.h"

namespace dm::test {
namespace {

// Both answers to one ray, field by field and bit for bit.
void ExpectSameAsTreeWalk(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
                          const std::string& name) {
  PhysicsWorld& world = PhysicsWorld::Get();
  RaycastHit ours, walked;
  const bool got = world.Raycast(origin, direction, maxDistance, mask, &ours);
  const bool expected = world.RaycastByTreeWalk(origin, direction, maxDistance, mask, &walked);
  ASSERT_EQ(got, expected) << name;
  EXPECT_EQ(world.Raycast(origin, direction, maxDistance, mask, nullptr), got) << name << ": the hit-only form";
  if (!got) return;
  EXPECT_EQ(ours.collider, walked.collider) << name;
  EXPECT_EQ(ours.gameObject, walked.gameObject) << name;
  EXPECT_EQ(ours.rigidbody, walked.rigidbody) << name;
  EXPECT_EQ(ours.transform, walked.transform) << name;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ours.point[i], walked.point[i]) << name << " point " << i;
    EXPECT_EQ(ours.normal[i], walked.normal[i]) << name << " normal " << i;
  }
  EXPECT_EQ(ours.distance, walked.distance) << name;
}

class RayTargetsTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    TestWorld::CreateGround();
    wall = Box("Wall", {0, 1, 10}, Vector3(2));
    // Two boxes whose near faces share the plane z = 19: a ray meeting both meets them at
    // the same fraction, and only the tree's order says which one Bullet reports.
    twinA = Box("TwinA", {-1, 1, 20}, Vector3(2));
    twinB = Box("TwinB", {1, 1, 20}, Vector3(2));
    GameObject* gate = Box("Gate", {0, 1, 5}, Vector3(4));
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    truck = GameObject::Create("Truck");
    truck->transform()->SetPosition({-10, 1.5f, 0});
    auto* rb = truck->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* cab = GameObject::Create("Cab", truck->transform());
    cab->AddComponent<BoxCollider>(Vector3(2, 1, 4));
    Ticks(2);
  }
  GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>(size);
    return go;
  }
  GameObject* wall = nullptr;
  GameObject* twinA = nullptr;
  GameObject* twinB = nullptr;
  GameObject* truck = nullptr;
};

TEST_F(RayTargetsTest, EdgeCasesAnswerAsTheTreeWalkDoes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const int all = Physics::kDefaultRaycastLayers;
  const int noTrack = all & ~(1 << LayerMask::kTrack);
  struct Case {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    int mask;
  } cases[] = {
      {"past the trigger to the wall", {0, 1, 0}, {0, 0, 1}, 100, all},
      {"onto the seam of the twins: a tie", {0, 1, 0}, {0, 0, 1}, 100, all & ~1},
      {"slanting onto the twins' shared plane", {0.3f, 1.2f, 12}, {0.05f, 0, 1}, 100, all},
      {"down onto the ground", {3, 5, 0}, {0, -1, 0}, 100, all},
      {"down onto the ground, track masked out", {3, 5, 0}, {0, -1, 0}, 100, noTrack},
      {"starting inside the wall", {0, 1, 10}, {0, 0, 1}, 100, all},
      {"starting inside the truck, as sensors do", {-10, 1.5f, 0}, {0, 0, 1}, 60, all},
      {"starting on the wall's face", {0, 1, 9}, {0, 0, 1}, 100, all},
      {"along the wall's top face", {0, 2, 0}, {0, 0, 1}, 100, all},
      {"along the wall's side face", {1, 1, 0}, {0, 0, 1}, 100, all},
      {"grazing the wall's edge", {1, 2, 0}, {0, 0, 1}, 100, all},
      {"a very short ray", {0, 1, 8.9995f}, {0, 0, 1}, 1e-3f, all},
      {"zero length", {0, 1, 0}, {0, 0, 1}, 0, all},
      {"zero direction", {0, 1, 0}, {0, 0, 0}, 100, all},
      {"not a number in the origin", {nan, 1, 0}, {0, 0, 1}, 100, all},
      {"not a number in the direction", {0, 1, 0}, {0, nan, 1}, 100, all},
      {"not a number for the length", {0, 1, 0}, {0, 0, 1}, nan, all},
      {"an infinite origin", {inf, 1, 0}, {-1, 0, 0}, 100, all},
      {"an endless ray, cut to the longest", {0, 1, -5000}, {0, 0, 1}, inf, all},
      {"far outside the world", {1e6f, 50, 1e6f}, {-1, -0.01f, -1}, 1e5f, all},
      {"from far outside back in", {0, 1, -90000}, {0, 0, 1}, 1e6f, all},
      {"nothing on the mask", {0, 1, 0}, {0, 0, 1}, 100, 0},
      {"straight up, into nothing", {0, 3, 0}, {0, 1, 0}, 100, all},
  };
  for (const Case& c : cases) ExpectSameAsTreeWalk(c.origin, c.direction, c.maxDistance, c.mask, c.name);
}

TEST_F(RayTargetsTest, TiesOnASharedPlaneGoWhereTheTreeWalkPutsThem) {
  // A row of overlapping boxes whose near faces share one plane, made out of order: a ray
  // between two centres meets both at the same fraction, and the tree's order (not the order
  // they were made in) says which one Bullet reports.
  std::vector<GameObject*> row(8);
  for (int k : {3, 6, 0, 5, 1, 7, 2, 4}) row[k] = Box("Row" + std::to_string(k), {30.0f + k, 1, 20}, Vector3(2));
  Ticks(1);
  for (int k = 0; k + 1 < 8; ++k) {
    for (float y : {0.5f, 1.0f, 1.5f}) {
      const Vector3 origin(30.5f + k, y, 12);
      ExpectSameAsTreeWalk(origin, {0, 0, 1}, 50, Physics::kDefaultRaycastLayers, "between row boxes " + std::to_string(k));
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(origin, Vec3::forward, hit));
      EXPECT_EQ(hit.distance, 7);
      ASSERT_TRUE(hit.gameObject == row[k] || hit.gameObject == row[k + 1]);
    }
  }
}

TEST_F(RayTargetsTest, CollidersJoiningMovingChangingAndLeavingAreSeenByTheNextRay) {
  const Vector3 origin(-0.25f, 1.5f, 0);
  auto check = [&](const std::string& name, const char* expected) {
    ExpectSameAsTreeWalk(origin, Vec3::forward, 100, Physics::kDefaultRaycastLayers, name);
    RaycastHit hit;
    const bool got = Physics::Raycast(origin, Vec3::forward, hit);
    EXPECT_EQ(got ? hit.gameObject->name() : std::string(), expected) << name;
  };
  check("at the start", "Wall");
  GameObject* post = Box("Post", {0, 1, 3}, Vector3(1.5f));
  check("a box added before the wall, before any step", "Post");
  post->GetComponent<BoxCollider>()->SetIsTrigger(true);
  check("the box made a trigger", "Wall");
  post->GetComponent<BoxCollider>()->SetIsTrigger(false);
  check("and solid again", "Post");
  post->transform()->SetPosition({0, 1, 40});
  Ticks(1);
  check("the box moved beyond the twins", "Wall");
  wall->GetComponent<BoxCollider>()->SetSize(Vector3(0.5f));
  Ticks(1);
  check("the wall made smaller: the ray passes over it", "TwinA");
  Destroy(twinA);
  Destroy(twinB);
  Ticks(1);
  check("the twins destroyed", "Post");
  post->SetActive(false);
  Ticks(1);
  check("the box switched off", "");
  post->SetActive(true);
  check("and on again", "Post");
  // A body moved between rays, without a step: both answers see it where Bullet has it.
  truck->transform()->SetPosition({0, 1.5f, 30});
  check("a body moved by its transform", "Post");
  Ticks(1);
  check("after the step", "Cab");
}

}  // namespace
}  // namespace dm::test

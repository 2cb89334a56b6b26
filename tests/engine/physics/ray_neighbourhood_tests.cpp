// Rays cast through a neighbourhood answer exactly as lone rays: same hit, point, normal and
// distance to the bit, ties between coincident faces included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/ray_neighbourhood.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"
#include "test_world.h"

namespace dm::test {
namespace {

bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

class RayNeighbourhoodTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    TestWorld::CreateGround(200, 6);
    TestWorld::CreateSlope(12, 30, 12, {-20, 0, 5});
    TestWorld::CreateWall({0, 1.5f, 14}, {20, 3, 1});
    TestWorld::CreateWall({9, 1.5f, 0}, {1, 3, 20}, 25);
    // Coincident boxes: two fixed ones, and a body gone to sleep, which the broadphase keeps
    // apart from everything else (a lone ray walks those last). Of equally near faces the first
    // the lone ray meets keeps the hit, so the order of the tests shows. The body rides on
    // the layer that collides with the track alone: the fixed twins do not push it away.
    Box("Twin A", {-6, 1.5f, -6}, LayerMask::kDefault, false);
    Box("Twin B", {-6, 1.5f, -6}, LayerMask::kDefault, false);
    Box("Twin C", {-6, 1.5f, -6}, LayerMask::kIgnoreCollision, true);
    Box("Ghost", {4, 1, -8}, LayerMask::kIgnoreCollision, false);
    Box("Gate", {0, 1, 6}, LayerMask::kDefault, false)->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({-3, 1, 3});
    ball->AddComponent<SphereCollider>(1.2f);
    GameObject* post = GameObject::Create("Post");
    post->transform()->SetPosition({5, 1.5f, 5});
    post->AddComponent<CapsuleCollider>();
    for (int k = 0; k < 4; ++k) TestWorld::CreateTruck({-8.0f + 5.0f * k, 1, -2.0f + 2.5f * k}, 40.0f * k);
  }
  GameObject* Box(const char* name, const Vector3& at, int layer, bool onBody) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>(Vector3(2));
    if (onBody) go->AddComponent<Rigidbody>()->SetUseGravity(false);
    return go;
  }
  // The two answers agree in every field.
  static void ExpectSame(bool lone, const RaycastHit& a, bool near, const RaycastHit& b, const char* what) {
    ASSERT_EQ(lone, near) << what;
    EXPECT_EQ(a.collider, b.collider) << what;
    EXPECT_EQ(a.rigidbody, b.rigidbody) << what;
    EXPECT_EQ(a.transform, b.transform) << what;
    EXPECT_TRUE(SameBits(a.point, b.point)) << what;
    EXPECT_TRUE(SameBits(a.normal, b.normal)) << what;
    EXPECT_EQ(std::memcmp(&a.distance, &b.distance, sizeof(float)), 0) << what;
  }
};

TEST_F(RayNeighbourhoodTest, FansOfRaysAnswerAsLoneRaysDo) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> unit(-1, 1);
  const int sensors = Physics::kDefaultRaycastLayers & ~(1 << LayerMask::kIgnoreCollision);
  const int masks[] = {Physics::kDefaultRaycastLayers, sensors, 1 << LayerMask::kTrack};
  int hits = 0, twinHits = 0;
  for (int fan = 0; fan < 300; ++fan) {
    if (fan == 0) Seconds(3);       // the body falls asleep
    if (fan % 50 == 0) Ticks(15);  // the trucks settle and roll: the moving objects' tree changes
    const Vector3 origin(12 * unit(random), 0.3f + 2 * (unit(random) + 1), 12 * unit(random));
    struct Ray {
      Vector3 from, direction;
      float length;
    };
    std::vector<Ray> rays;
    Vector3 lo = origin, hi = origin;
    for (int k = 0; k < 8; ++k) {
      Ray r{origin + Vector3(unit(random), 0, unit(random)), Vector3(unit(random), 0.4f * unit(random), unit(random)),
            3 + 15 * (unit(random) + 1)};
      if (k == 0) r.direction = Vec3::Normalized(Vector3(-6, 1.5f, -6) - r.from);  // at the twins
      rays.push_back(r);
      const Vector3 end = r.from + Vec3::Normalized(r.direction) * r.length;
      lo = glm::min(lo, glm::min(r.from, end));
      hi = glm::max(hi, glm::max(r.from, end));
    }
    RayNeighbourhood near(lo, hi);
    for (const Ray& r : rays) {
      for (int mask : masks) {
        RaycastHit a, b;
        const bool lone = Physics::Raycast(r.from, r.direction, a, r.length, mask);
        const bool found = near.Raycast(r.from, r.direction, b, r.length, mask);
        ExpectSame(lone, a, found, b, "a ray within the box");
        hits += lone;
        twinHits += lone && a.gameObject->name().rfind("Twin", 0) == 0;
      }
    }
  }
  // The fans met things, the twins among them, or the comparison showed little.
  EXPECT_GT(hits, 2000);
  EXPECT_GT(twinHits, 100);
}

TEST_F(RayNeighbourhoodTest, RaysOutsideTheBoxAndOddRaysAnswerAsLoneRaysDo) {
  Ticks(5);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct Case {
    const char* name;
    Vector3 lo, hi, origin, direction;
    float length;
  } cases[] = {
      {"a ray leaving the box", {-1, 0, -1}, {1, 2, 1}, {0, 1, 0}, {0, 0, 1}, 30},
      {"a ray starting outside it", {-1, 0, -1}, {1, 2, 1}, {-6, 1, 0}, {0, 0, 1}, 20},
      {"an endless ray", {-30, -1, -30}, {30, 5, 30}, {0, 1, 0}, {0, 0, 1}, inf},
      {"straight down onto the ground", {-1, -1, -1}, {1, 5, 1}, {0.5f, 4, 0.5f}, {0, -1, 0}, 5},
      {"a zero direction", {-5, -5, -5}, {5, 5, 5}, {0, 1, 0}, {0, 0, 0}, 3},
      {"a NaN origin", {-5, -5, -5}, {5, 5, 5}, {nan, 1, 0}, {0, 0, 1}, 3},
      {"a NaN box", {nan, -5, -5}, {5, 5, 5}, {0, 1, 0}, {0, 0, 1}, 3},
      {"an inside-out box", {5, 5, 5}, {-5, -5, -5}, {0, 1, 0}, {0, 0, 1}, 3},
      {"no length", {-5, -5, -5}, {5, 5, 5}, {0, 1, 0}, {0, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    RayNeighbourhood near(c.lo, c.hi);
    RaycastHit a, b;
    const bool lone = Physics::Raycast(c.origin, c.direction, a, c.length);
    ExpectSame(lone, a, near.Raycast(c.origin, c.direction, b, c.length), b, c.name);
  }
}

// A ray that crosses the box of nothing marked never hits a marked thing, whatever stands
// before or beyond it; rays out of the box are always left to be cast.
TEST_F(RayNeighbourhoodTest, ARayThatMayHitNothingMarkedHitsNothingMarked) {
  std::mt19937 random(777);
  std::uniform_real_distribution<float> unit(-1, 1);
  const auto onBody = [](Transform* t) { return t->root()->gameObject()->GetComponent<Rigidbody>() != nullptr; };
  int cleared = 0, bodiesHit = 0;
  for (int fan = 0; fan < 300; ++fan) {
    if (fan % 50 == 0) Ticks(15);
    const Vector3 origin(12 * unit(random), 0.3f + 2 * (unit(random) + 1), 12 * unit(random));
    RayNeighbourhood near(origin - Vector3(9), origin + Vector3(9));
    near.Mark(onBody);
    for (int k = 0; k < 8; ++k) {
      const Vector3 direction(unit(random), 0.3f * unit(random), unit(random));
      const float length = 8 * (unit(random) + 1.1f);  // some leave the box
      RaycastHit hit;
      const bool met = Physics::Raycast(origin, direction, hit, length);
      const bool body = met && onBody(hit.transform);
      bodiesHit += body;
      if (near.MayHitMarked(origin, direction, length)) continue;
      ++cleared;
      EXPECT_FALSE(body) << "fan " << fan << " ray " << k;
    }
  }
  EXPECT_GT(cleared, 500);
  EXPECT_GT(bodiesHit, 100);
  // Out of the box, and with nothing marked.
  RayNeighbourhood near(Vector3(-1), Vector3(1));
  near.Mark(onBody);
  EXPECT_TRUE(near.MayHitMarked({0, 1, 0}, {0, 0, 1}, 30)) << "a ray leaving the box";
  near.Mark([](Transform*) { return false; });
  EXPECT_FALSE(near.MayHitMarked({0, 0.5f, 0}, {0, 0, 1}, 0.5f)) << "nothing marked";
}

// What touches a box, triggers included, as the walk found it; a box beyond the walk is
// always answered yes.
TEST_F(RayNeighbourhoodTest, AnyTouchingFindsTriggersAndSolidsByTheirBoxes) {
  Ticks(1);
  const auto named = [](const char* name) { return [name](Transform* t) { return t->gameObject()->name() == name; }; };
  RayNeighbourhood near(Vector3(-10, -1, -10), Vector3(10, 5, 10));
  const struct Case {
    const char* name;
    Vector3 lo, hi;
    const char* pick;
    bool touching;
  } cases[] = {
      {"the gate, a trigger, in the box", {-1, 0, 5.5f}, {1, 2, 6.5f}, "Gate", true},
      {"the gate, the box beside it", {3, 0, 5.5f}, {4, 2, 6.5f}, "Gate", false},
      {"the ball, a solid", {-3.5f, 0.5f, 2.5f}, {-2.5f, 1.5f, 3.5f}, "Ball", true},
      {"a box where nothing picked is", {-1, 0, 5.5f}, {1, 2, 6.5f}, "Ball", false},
      {"a box past the walk", {8, 0, 8}, {12, 2, 12}, "Ball", true},
  };
  for (const Case& c : cases) EXPECT_EQ(near.AnyTouching(c.lo, c.hi, named(c.pick)), c.touching) << c.name;
}

}  // namespace
}  // namespace dm::test

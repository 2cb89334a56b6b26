// The ground under a body's wheel rays: triangles kept from one cast to the next must give
// exactly the hits a query that keeps nothing gives, wherever the rays go and whatever
// happens to the mesh in between.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_ground_query.h"
#include "physics_fixture.h"
#include "test_world.h"

namespace dm::test {
namespace {

using Rays = std::vector<WheelGroundQuery::Ray>;
using Hits = std::vector<WheelGroundQuery::Hit>;

float Bumps(float x, float z) { return 0.3f * std::sin(x * 0.9f) * std::cos(z * 0.7f) + 0.02f * x; }
float Ridges(float x, float z) { return 0.5f + 0.4f * std::sin(x * 2.1f + z * 1.3f); }

// Four rays at the corners of a truck's wheelbase about CENTRE, turned YAW degrees, each
// LENGTH straight down.
Rays WheelRays(const Vector3& centre, float yaw, float length = 0.8f) {
  Rays rays;
  const float c = std::cos(yaw * 0.0174533f), s = std::sin(yaw * 0.0174533f);
  for (const Vector3 corner : {Vector3(-0.9f, 0, 1.6f), Vector3(0.9f, 0, 1.6f), Vector3(-0.9f, 0, -1.6f),
                               Vector3(0.9f, 0, -1.6f)}) {
    WheelGroundQuery::Ray r;
    r.from = centre + Vector3(c * corner.x + s * corner.z, 0, -s * corner.x + c * corner.z);
    r.to = r.from - Vector3(0, length, 0);
    r.minUpDot = 0.5f;
    rays.push_back(r);
  }
  return rays;
}

class WheelGround : public PhysicsTest {
 protected:
  // Casts RAYS with the query that keeps its triangles and with a fresh one; they must agree
  // bit for bit. Returns the kept query's hits.
  Hits CastBoth(const Rays& rays, const std::string& where) {
    PhysicsWorld& world = PhysicsWorld::Get();
    Hits kept, fresh;
    keeping_.Cast(world.broadphase(), nullptr, rays, Vec3::up, kept);
    WheelGroundQuery().Cast(world.broadphase(), nullptr, rays, Vec3::up, fresh);
    EXPECT_EQ(kept.size(), fresh.size()) << where;
    for (size_t i = 0; i < kept.size() && i < fresh.size(); ++i) {
      EXPECT_EQ(kept[i].found, fresh[i].found) << where << ", ray " << i;
      EXPECT_EQ(kept[i].collider, fresh[i].collider) << where << ", ray " << i;
      EXPECT_EQ(kept[i].fraction, fresh[i].fraction) << where << ", ray " << i;
      EXPECT_EQ(kept[i].normal, fresh[i].normal) << where << ", ray " << i;
      EXPECT_EQ(kept[i].point, fresh[i].point) << where << ", ray " << i;
    }
    return kept;
  }
  // A bumpy mesh of small triangles, turned and raised so its own frame is not the world's.
  GameObject* Ground(float (*height)(float, float), float yaw = 17) {
    GameObject* go = GameObject::Create("Ground");
    go->SetLayer(LayerMask::kTrack);
    go->transform()->SetPositionAndRotation({3, 0.25f, -2}, Quat::Euler(0, yaw, 0));
    go->AddComponent<MeshCollider>(TestWorld::GridMesh(80, 80, 100, 100, height));
    return go;
  }
  WheelGroundQuery keeping_;
};

TEST_F(WheelGround, KeptTrianglesGiveTheHitsOfAFreshQueryWhereverTheRaysGo) {
  Ground(Bumps);
  // A second mesh overlapping the first, so rays choose the nearer of two.
  GameObject* ridges = GameObject::Create("Ridges");
  ridges->SetLayer(LayerMask::kTrack);
  ridges->transform()->SetPosition({10, -0.2f, 5});
  ridges->AddComponent<MeshCollider>(TestWorld::GridMesh(12, 30, 24, 60, Ridges));
  Ticks(1);

  struct Move {
    const char* name;
    Vector3 step;     // per cast (m)
    float turn;       // per cast (degrees)
    int casts;
  } moves[] = {
      {"creeping inside the kept box", {0.01f, 0, 0.03f}, 0.1f, 60},
      {"at racing speed, out of the box every few steps", {0.3f, 0, 0.8f}, 0.5f, 60},
      {"reversing out of a box reaching ahead", {-0.3f, -0.01f, -0.8f}, -0.5f, 30},
      {"sliding sideways down a slope", {0.6f, -0.02f, 0.05f}, 2, 20},
      {"turning on the spot", {0, 0, 0}, 9, 40},
      {"climbing out of reach and back", {0, 0.15f, 0}, 0, 12},
      {"dropping back", {0, -0.15f, 0}, 0, 12},
      {"jumping across the field", {7, 0, -5}, 31, 8},
      {"beyond the mesh's edge and back", {12, 0, 0}, 0, 6},
      {"back from the far side", {-14, 0, 1}, 0, 6},
  };
  Vector3 centre(0, 0.6f, 0);
  float yaw = 0;
  int grounded = 0;
  for (const Move& m : moves) {
    for (int i = 0; i < m.casts; ++i) {
      centre += m.step;
      yaw += m.turn;
      for (const auto& hit : CastBoth(WheelRays(centre, yaw), std::string(m.name) + " #" + std::to_string(i))) {
        grounded += hit.found;
      }
    }
  }
  // Most rays met ground, so the comparison was about hits, not about empty answers.
  EXPECT_GT(grounded, 400);
}

TEST_F(WheelGround, AMeshThatMovedOrChangedIsReadAfresh) {
  GameObject* ground = Ground(Bumps);
  Ticks(1);
  // Long enough to reach either mesh wherever it is moved.
  const Rays rays = WheelRays({2, 1.8f, 1}, 10, 2);
  const float before = CastBoth(rays, "first cast")[0].fraction;

  struct Change {
    const char* name;
    void (*apply)(GameObject* ground);
  } changes[] = {
      {"raised", [](GameObject* g) { g->transform()->SetPosition(g->transform()->position() + Vector3(0, 0.1f, 0)); }},
      {"turned", [](GameObject* g) { g->transform()->SetRotation(Quat::Euler(0, 40, 0)); }},
      {"given other triangles",
       [](GameObject* g) { g->GetComponent<MeshCollider>()->SetSharedMesh(TestWorld::GridMesh(80, 80, 90, 90, Ridges)); }},
      {"given the first triangles back",
       [](GameObject* g) { g->GetComponent<MeshCollider>()->SetSharedMesh(TestWorld::GridMesh(80, 80, 100, 100, Bumps)); }},
  };
  float last = before;
  for (const Change& c : changes) {
    c.apply(ground);
    Ticks(1);
    const Hits hits = CastBoth(rays, c.name);
    ASSERT_TRUE(hits[0].found) << c.name;
    EXPECT_NE(hits[0].fraction, last) << c.name << ": the ground under the ray should have changed";
    last = hits[0].fraction;
  }

  // Gone, and another mesh where it was: the new one is the ground.
  Destroy(ground);
  Ticks(1);
  for (const auto& hit : CastBoth(rays, "mesh removed")) EXPECT_FALSE(hit.found);
  GameObject* other = Ground(Ridges, 0);
  Ticks(1);
  const Hits hits = CastBoth(rays, "another mesh in its place");
  ASSERT_TRUE(hits[0].found);
  EXPECT_EQ(hits[0].collider->owner, other->GetComponent<MeshCollider>());
}

}  // namespace
}  // namespace dm::test

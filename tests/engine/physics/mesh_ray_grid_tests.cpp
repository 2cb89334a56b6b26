// The height grid of a static mesh: rays it turns away are rays Bullet's walk of the mesh
// finds nothing on, so every answer stays Bullet's own, bit for bit.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/mesh_ray_grid.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/ray_shapes.h"
#include "engine/physics/shape_builder.h"

namespace dm::test {
namespace {

constexpr float kSide = 100;  // m
constexpr float kStep = 2;    // m between grid points
constexpr float kHoleLo = 38, kHoleHi = 66;  // a square with no triangles (x and z)

float Bump(float x, float z) { return 1.5f * std::sin(x * 0.21f) * std::cos(z * 0.17f); }

// Hilly ground with a square hole in it, and a 3 m wall across one corner: the shapes of a
// track's road, terrain and barriers.
class MeshRayGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    const int n = static_cast<int>(kSide / kStep) + 1;
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) vertices.emplace_back(i * kStep, Bump(i * kStep, j * kStep), j * kStep);
    }
    for (int j = 0; j + 1 < n; ++j) {
      for (int i = 0; i + 1 < n; ++i) {
        const float x = i * kStep, z = j * kStep;
        if (x >= kHoleLo && x < kHoleHi && z >= kHoleLo && z < kHoleHi) continue;
        const int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
        indices.insert(indices.end(), {a, c, b, b, c, d});
      }
    }
    const int w = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {{80, 0, 95}, {95, 0, 80}, {80, 3, 95}, {95, 3, 80}});
    indices.insert(indices.end(), {w, w + 1, w + 2, w + 1, w + 3, w + 2});

    part = dm::IndexedPart(vertices, indices);
    arrays.addIndexedMesh(part, PHY_INTEGER);
    withGrid = std::make_unique<btBvhTriangleMeshShape>(&arrays, true);
    without = std::make_unique<btBvhTriangleMeshShape>(&arrays, true);
    grid = dm::MeshRayGrid::Build(vertices, indices);
    withGrid->setUserPointer(grid.get());
  }
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  btIndexedMesh part;
  btTriangleIndexVertexArray arrays;
  std::unique_ptr<btBvhTriangleMeshShape> withGrid, without;
  std::unique_ptr<dm::MeshRayGrid> grid;
};

TEST_F(MeshRayGrid, EveryRayGetsTheAnswerOfBulletsOwnWalk) {
  // The mesh turned and moved, as a track part placed in its scene may be.
  btQuaternion q(btVector3(0, 1, 0), 0.6f);
  const btTransform pose(q, btVector3(-30, 2, 15));
  btCollisionObject fast, plain;
  fast.setCollisionShape(withGrid.get());
  plain.setCollisionShape(without.get());
  fast.setWorldTransform(pose);
  plain.setWorldTransform(pose);
  unsigned state = 777;
  auto next = [&state](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  int hits = 0, turnedAway = 0;
  for (int i = 0; i < 6000; ++i) {
    // Mostly level sensor-like rays from just under to a few metres over the ground, some
    // steep ones, some from off the mesh, a few long ones; a fifth already found something.
    const btVector3 at(next(-10, kSide + 10), 0, next(-10, kSide + 10));
    const float height = Bump(at.x(), at.z()) + next(-0.3f, 4);
    const btVector3 from(at.x(), height, at.z());
    const float heading = next(0, 6.2832f), length = i % 50 == 0 ? next(60, 150) : next(1, 25);
    const float climb = i % 4 == 0 ? next(-1, 1) : next(-0.08f, 0.08f);
    const btVector3 to = from + btVector3(std::sin(heading), climb, std::cos(heading)).normalized() * length;
    const float closest = i % 5 == 0 ? next(0.1f, 1) : 1;
    ShapeRayHit a, b;
    const bool gotA = RayTestObject(&fast, pose * from, pose * to, closest, RayFaceFilter{}, a);
    const bool gotB = RayTestObject(&plain, pose * from, pose * to, closest, RayFaceFilter{}, b);
    ASSERT_EQ(gotA, gotB) << "ray " << i;
    if (!grid->MayHit(from, from.lerp(to, closest))) ++turnedAway;
    if (!gotA) continue;
    ++hits;
    EXPECT_EQ(a.fraction, b.fraction) << "ray " << i;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(a.point[k], b.point[k]) << "ray " << i;
      EXPECT_EQ(a.normal[k], b.normal[k]) << "ray " << i;
    }
    EXPECT_EQ(a.child, b.child) << "ray " << i;
  }
  EXPECT_GT(hits, 800);
  EXPECT_GT(turnedAway, 1500);
}

TEST_F(MeshRayGrid, TurnsAwayOnlyRaysClearOfEverythingInTheCellsTheyCross) {
  // On flat ground the grid's heights are the ground's: lay the bumps flat in one corner.
  for (btVector3& v : vertices) {
    if (v.x() <= 24 && v.z() <= 24) v.setY(0);
  }
  grid = dm::MeshRayGrid::Build(vertices, indices);
  struct Case {
    const char* name;
    btVector3 from, to;
    bool mayHit;
  } cases[] = {
      {"level, 10 cm over flat ground", {2, 0.1f, 2}, {14, 0.1f, 2}, false},
      {"level, 1 cm over flat ground", {2, 0.01f, 2}, {14, 0.01f, 2}, true},
      {"level, 1 cm under flat ground", {2, -0.01f, 2}, {14, -0.01f, 2}, true},
      {"level, 10 cm under flat ground", {2, -0.1f, 2}, {14, -0.1f, 2}, false},
      {"level, over the bumps", {30, 1.8f, 10}, {30, 1.8f, 28}, false},
      {"level, through the bumps", {30, 0.5f, 10}, {30, 0.5f, 28}, true},
      {"down onto flat ground", {5, 10, 5}, {5, -1, 5}, true},
      {"level across the hole, at the ground's height", {42, 0, 42}, {62, 0, 62}, false},
      {"into the hole from its edge, low over the ground", {34, 2, 50}, {44, -1.5f, 50}, true},
      {"level into the wall's corner", {70, 1, 70}, {90, 1, 90}, true},
      {"over the wall", {70, 3.2f, 70}, {90, 3.2f, 90}, false},
      {"beside the mesh", {-20, 0, -20}, {-5, 0, -5}, false},
      {"from beside the mesh onto its edge", {-5, 0.01f, 2}, {3, 0.01f, 2}, true},
      {"of no length, a hair over the ground", {2, 0.01f, 2}, {2, 0.01f, 2}, true},
      {"level between the bumps and the wall's top, past the wall's corner", {96, 2, 60}, {60, 2, 96}, false},
      {"the same, a little nearer: over the wall's cells", {97, 2, 64}, {64, 2, 97}, true},
      {"over many cells: left to Bullet", {0, 50, 0}, {100, 50, 100}, true},
      {"not numbers: left to Bullet", {NAN, 0, 2}, {14, 0.1f, 2}, true},
      {"from far beyond any cell: left to Bullet", {2, 0.1f, 1e30f}, {14, 0.1f, 2}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(grid->MayHit(c.from, c.to), c.mayHit) << c.name;
}

// Whether Bullet's walk of the mesh for a body in box LO-HI would take any triangle: the
// test it makes of each triangle before anything else.
bool AnyTriangleMeets(const std::vector<btVector3>& vertices, const std::vector<int>& indices, const btVector3& lo,
                      const btVector3& hi) {
  for (size_t k = 0; k + 2 < indices.size(); k += 3) {
    btVector3 t[3] = {vertices[indices[k]], vertices[indices[k + 1]], vertices[indices[k + 2]]};
    if (TestTriangleAgainstAabb2(t, lo, hi)) return true;
  }
  return false;
}

TEST_F(MeshRayGrid, TurnsAwayOnlyBoxesNoTriangleMeets) {
  for (btVector3& v : vertices) {
    if (v.x() <= 24 && v.z() <= 24) v.setY(0);
  }
  grid = dm::MeshRayGrid::Build(vertices, indices);
  struct Case {
    const char* name;
    btVector3 lo, hi;
    bool mayTouch;
  } cases[] = {
      {"10 cm over flat ground", {2, 0.1f, 2}, {6, 1.5f, 7}, false},
      {"1 cm over flat ground", {2, 0.01f, 2}, {6, 1.5f, 7}, true},
      {"resting on flat ground", {2, 0, 2}, {6, 1.5f, 7}, true},
      {"sunk into flat ground", {2, -0.5f, 2}, {6, 1, 7}, true},
      {"10 cm under flat ground", {2, -2, 2}, {6, -0.1f, 7}, false},
      {"over the top of the bumps", {28, 1.6f, 8}, {34, 3, 14}, false},
      {"among the bumps", {28, 0.5f, 8}, {34, 2, 14}, true},
      {"inside the hole, at the ground's height", {44, -1, 44}, {58, 1, 58}, false},
      {"straddling the hole's edge", {34, -1, 48}, {42, 1, 52}, true},
      {"against the wall, above the ground", {84, 1.6f, 84}, {90, 2.5f, 90}, true},
      {"over the wall", {84, 3.1f, 84}, {90, 4, 90}, false},
      {"beside the mesh", {-20, -1, -20}, {-5, 1, -5}, false},
      {"a hair off the mesh's edge", {-4, 0, 2}, {-0.01f, 1, 6}, true},
      {"over many cells: left to Bullet", {0, 50, 0}, {100, 60, 100}, true},
      {"not numbers: left to Bullet", {NAN, 0, 2}, {6, 1, 7}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid->MayTouch(c.lo, c.hi), c.mayTouch) << c.name;
    if (AnyTriangleMeets(vertices, indices, c.lo, c.hi)) {
      EXPECT_TRUE(c.mayTouch) << c.name << ": a triangle meets this box";
    }
  }
}

TEST_F(MeshRayGrid, EveryBoxATriangleMeetsMayTouch) {
  unsigned state = 4242;
  auto next = [&state](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  int met = 0, turnedAway = 0;
  for (int i = 0; i < 4000; ++i) {
    // Truck-sized boxes from under the ground to a few metres over it, some off the mesh.
    const btVector3 size(next(0.2f, 6), next(0.2f, 3), next(0.2f, 6));
    const float x = next(-8, kSide + 2), z = next(-8, kSide + 2);
    const btVector3 lo(x, Bump(x, z) + next(-2, 4), z);
    const btVector3 hi = lo + size;
    const bool meets = AnyTriangleMeets(vertices, indices, lo, hi);
    const bool mayTouch = grid->MayTouch(lo, hi);
    if (meets) {
      ++met;
      ASSERT_TRUE(mayTouch) << "box " << i;
    } else if (!mayTouch) {
      ++turnedAway;
    }
  }
  EXPECT_GT(met, 1000);
  EXPECT_GT(turnedAway, 1000);
}

}  // namespace
}  // namespace dm::test

// A static mesh's shape is handed its box instead of Bullet walking every triangle six times to
// find it: the box and the tree come out exactly as Bullet's own, bit for bit.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/shape_builder.h"

namespace dm::test {
namespace {

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0; }

// Bullet's shape on the same arrays, left to find its box itself.
struct BulletsOwn {
  explicit BulletsOwn(const ShapeHolder& h) : vertices(h.vertices), indices(h.indices) {
    const btIndexedMesh part = IndexedPart(vertices, indices);
    arrays.addIndexedMesh(part, PHY_INTEGER);
    shape = std::make_unique<btBvhTriangleMeshShape>(&arrays, true);
  }
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray arrays;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

std::shared_ptr<CollisionMesh> RandomMesh(std::mt19937& random, int triangles, float spread, const Vector3& offset) {
  std::uniform_real_distribution<float> unit(-1, 1);
  auto mesh = std::make_shared<CollisionMesh>();
  for (int i = 0; i < triangles * 2; ++i) mesh->vertices.push_back(offset + spread * Vector3(unit(random), unit(random), unit(random)));
  std::uniform_int_distribution<int> pick(0, triangles * 2 - 1);
  for (int i = 0; i < triangles * 3; ++i) mesh->triangles.push_back(pick(random));
  return mesh;
}

TEST(MeshShapeBoxTest, TheBoxAndTreeAreBulletsOwn) {
  std::mt19937 random(5);
  struct Case {
    const char* what;
    std::shared_ptr<CollisionMesh> mesh;
    Vector3 scale;
  };
  // Zeros of both signs at the edges of the box, and a vertex far off that no triangle uses.
  auto zeros = std::make_shared<CollisionMesh>();
  zeros->vertices = {{-0.0f, 0, 0}, {0, -0.0f, 1}, {1, 0, -0.0f}, {0.0f, 1, 0}, {5000, 5000, 5000}};
  zeros->triangles = {0, 1, 2, 3, 1, 0, 2, 3, 0};
  const Case cases[] = {
      {"one triangle", RandomMesh(random, 1, 3, Vector3(0)), Vector3(1)},
      {"a small mesh", RandomMesh(random, 40, 10, Vector3(0)), Vector3(1)},
      {"a track-sized mesh far from the origin", RandomMesh(random, 3000, 400, Vector3(2500, -30, -4000)), Vector3(1)},
      {"scaled and mirrored", RandomMesh(random, 200, 20, Vector3(5, 0, 0)), Vector3(2, 0.5f, -1)},
      {"zeros of both signs, and a vertex no triangle uses", zeros, Vector3(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShapeDesc desc;
    desc.kind = ShapeDesc::Kind::TriangleMesh;
    desc.mesh = c.mesh;
    std::unique_ptr<ShapeHolder> ours = BuildShape(desc, c.scale, false, "Mesh");
    ASSERT_TRUE(ours);
    ASSERT_TRUE(ours->meshInterface->hasPremadeAabb()) << "the case should take the shortcut";
    BulletsOwn bullet(*ours);
    auto* shape = static_cast<btBvhTriangleMeshShape*>(ours->shape.get());
    EXPECT_TRUE(SameBits(shape->getLocalAabbMin(), bullet.shape->getLocalAabbMin()));
    EXPECT_TRUE(SameBits(shape->getLocalAabbMax(), bullet.shape->getLocalAabbMax()));
    const QuantizedNodeArray& nodes = shape->getOptimizedBvh()->getQuantizedNodeArray();
    const QuantizedNodeArray& theirs = bullet.shape->getOptimizedBvh()->getQuantizedNodeArray();
    ASSERT_EQ(nodes.size(), theirs.size());
    EXPECT_EQ(std::memcmp(&nodes[0], &theirs[0], sizeof(btQuantizedBvhNode) * nodes.size()), 0) << "the same tree";
  }
}

}  // namespace
}  // namespace dm::test

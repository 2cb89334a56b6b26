// Static mesh shapes are built once per mesh and scale: a scene made again on the same meshes
// takes the built trees, and each collider on a shared tree is still hit as itself.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/shape_builder.h"
#include "physics_fixture.h"
#include "test_world.h"

namespace dm::test {
namespace {

// One test calls a local MeshShapeCache directly and compares the pointers it returns, so sharing
// means getting the very same ShapeHolder. The other works through game objects with
// MeshColliders, where raycasts must name the right collider and distance. It runs a tick after
// creating or destroying objects, before casting rays.
class MeshShapeCacheTest : public PhysicsTest {};

ShapeDesc MeshDesc(const std::shared_ptr<const CollisionMesh>& mesh) {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::TriangleMesh;
  d.mesh = mesh;
  return d;
}

TEST_F(MeshShapeCacheTest, AMeshAndScaleIsBuiltOnceAndLetGoWhenAnotherTrackIsAskedFor) {
  MeshShapeCache cache;
  const auto road = TestWorld::GridMesh(10, 10, 2, 2);
  const auto other = TestWorld::GridMesh(20, 20, 2, 2);
  std::shared_ptr<ShapeHolder> first = cache.Shape(MeshDesc(road), Vector3(1), false, "Road");
  ASSERT_TRUE(first);
  struct Case {
    const char* what;
    ShapeDesc desc;
    Vector3 scale;
    bool moving;
    bool shared;
  } cases[] = {
      {"the same mesh at the same scale", MeshDesc(road), Vector3(1), false, true},
      {"another scale", MeshDesc(road), Vector3(2, 1, 1), false, false},
      {"on a moving body (its hull)", MeshDesc(road), Vector3(1), true, false},
      {"another mesh", MeshDesc(other), Vector3(1), false, false},
  };
  for (const Case& c : cases) {
    std::shared_ptr<ShapeHolder> got = cache.Shape(c.desc, c.scale, c.moving, "Road");
    ASSERT_TRUE(got) << c.what;
    // The first holder is still alive here, so a new one cannot land on its address: unequal
    // pointers do prove a separate shape.
    EXPECT_EQ(got == first, c.shared) << c.what;
  }

  // Nothing holds the first road's shapes now: the next mesh asked for lets them go.
  std::weak_ptr<ShapeHolder> old = first;
  // Each result in the loop died with its pass, so this was the last owner outside the cache. The
  // weak pointer then tells whether the cache let go too.
  first.reset();
  const auto next = TestWorld::GridMesh(30, 30, 2, 2);
  ASSERT_TRUE(cache.Shape(MeshDesc(next), Vector3(1), false, "Next"));
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(cache.size(), 1u) << "only the shape just built is kept";
}

TEST_F(MeshShapeCacheTest, CollidersOnOneMeshAreEachHitAsThemselvesAndAgainAfterTheSceneIsMadeAgain) {
  const auto mesh = TestWorld::GridMesh(10, 10, 4, 4);
  auto make = [&](const char* name, float x) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({x, 0, 0});
    go->SetLayer(LayerMask::kTrack);
    return go->AddComponent<MeshCollider>(mesh);
  };
  MeshCollider* left = make("Left", 0);
  MeshCollider* right = make("Right", 50);
  Ticks(1);
  RaycastHit hit;
  // Rays go down at both x = 50 and x = 0, as a shared tree tied to a single collider would still
  // pass one of them.
  ASSERT_TRUE(Physics::Raycast({50, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, right);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, left);
  EXPECT_NEAR(hit.distance, 5, 1e-4f);

  Destroy(left->gameObject());
  Destroy(right->gameObject());
  // Destroyed objects go at the end of the frame, so the ray has to wait for this tick.
  Ticks(1);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit)) << "gone with its object";
  // The test still holds the mesh, so this collider is built on the same one after both earlier
  // users are gone.
  MeshCollider* again = make("Again", 0);
  Ticks(1);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, again);
  EXPECT_NEAR(hit.distance, 5, 1e-4f);
}

}  // namespace
}  // namespace dm::test

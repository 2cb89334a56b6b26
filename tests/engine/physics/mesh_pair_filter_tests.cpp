// Pairs of a body and a static mesh skipped while no triangle is near: a world that skips
// them moves its bodies exactly as a world on Bullet's own dispatcher does, step by step.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/mesh_ray_grid.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/trigger_overlaps.h"

namespace dm::test {
namespace {

constexpr float kSide = 120, kStep = 3;  // m

// Hilly ground with a pit in the middle, a wall along one side and a mast.
struct Ground {
  Ground() {
    const int n = static_cast<int>(kSide / kStep) + 1;
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const float x = i * kStep, z = j * kStep;
        const bool pit = x > 50 && x < 70 && z > 50 && z < 70;
        vertices.emplace_back(x, pit ? -6.0f : 2.0f * std::sin(x * 0.13f) * std::cos(z * 0.11f), z);
      }
    }
    for (int j = 0; j + 1 < n; ++j) {
      for (int i = 0; i + 1 < n; ++i) {
        const int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
        indices.insert(indices.end(), {a, c, b, b, c, d});
      }
    }
    const int w = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {{0, -1, kSide}, {kSide, -1, kSide}, {0, 4, kSide}, {kSide, 4, kSide}});
    indices.insert(indices.end(), {w, w + 1, w + 2, w + 1, w + 3, w + 2});
    // A mast in one corner makes the mesh's box tall, as a track's structures do: bodies in
    // the air over the ground are paired with the mesh long before they come down on it.
    vertices.insert(vertices.end(), {{0, 0, 0}, {2, 0, 0}, {0, 40, 0}});
    indices.insert(indices.end(), {w + 4, w + 5, w + 6});
    const btIndexedMesh part = IndexedPart(vertices, indices);
    arrays.addIndexedMesh(part, PHY_INTEGER);
  }
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray arrays;
};

// A world with the ground and a few bodies thrown across it: trucks of two boxes, a crate and
// a ball, flying over it, landing, sliding, dropping into the pit and against the wall.
struct World {
  World(Ground& ground, bool filtered, const btTransform& groundPose) {
    if (filtered) {
      trigger = std::make_unique<TriggerDispatcher>(&config);
    } else {
      plain = std::make_unique<btCollisionDispatcher>(&config);
    }
    btDispatcher* dispatcher = filtered ? static_cast<btDispatcher*>(trigger.get()) : plain.get();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.81f, 0));
    mesh = std::make_unique<btBvhTriangleMeshShape>(&ground.arrays, true);
    grid = MeshRayGrid::Build(ground.vertices, ground.indices);
    mesh->setUserPointer(grid.get());
    groundObject.setCollisionShape(mesh.get());
    groundObject.setWorldTransform(groundPose);
    world->addCollisionObject(&groundObject);

    truck.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0)), &chassis);
    truck.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.1f, -0.5f)), &cab);
    const struct {
      btCollisionShape* shape;
      btVector3 at, velocity, spin;
    } throws[] = {
        {&truck, {0, 12, 40}, {9, 2, 3}, {0, 0.5f, 0}},
        {&truck, {20, 30, 60}, {-4, 0, 10}, {1, 0, 0.3f}},
        {&truck, {10, 3, 80}, {6, 0, 14}, {0, 0, 0}},
        {&crate, {-20, 8, 55}, {12, 1, 4}, {2, 1, 0}},
        {&ball, {5, 20, 45}, {3, 0, 12}, {0, 0, 0}},
    };
    for (const auto& t : throws) {
      btVector3 inertia;
      t.shape->calculateLocalInertia(500, inertia);
      auto body = std::make_unique<btRigidBody>(500, nullptr, t.shape, inertia);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), t.at));
      body->setLinearVelocity(t.velocity);
      body->setAngularVelocity(t.spin);
      body->setActivationState(DISABLE_DEACTIVATION);
      world->addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
  }
  ~World() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
    world->removeCollisionObject(&groundObject);
  }
  int Contacts() const {
    int n = 0;
    for (int m = 0; m < world->getDispatcher()->getNumManifolds(); ++m) {
      n += world->getDispatcher()->getManifoldByIndexInternal(m)->getNumContacts();
    }
    return n;
  }

  btDefaultCollisionConfiguration config;
  std::unique_ptr<TriggerDispatcher> trigger;
  std::unique_ptr<btCollisionDispatcher> plain;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btBvhTriangleMeshShape> mesh;
  std::unique_ptr<MeshRayGrid> grid;
  btCollisionObject groundObject;
  btBoxShape chassis{btVector3(1.2f, 0.4f, 2.4f)}, cab{btVector3(1.1f, 0.4f, 1)}, crate{btVector3(0.6f, 0.6f, 0.6f)};
  btSphereShape ball{0.5f};
  btCompoundShape truck;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

bool SameBits(const btTransform& a, const btTransform& b) {
  btScalar x[16], y[16];
  a.getOpenGLMatrix(x);
  b.getOpenGLMatrix(y);
  return std::memcmp(x, y, sizeof(x)) == 0;
}

void ExpectSameSteps(const btTransform& groundPose) {
  Ground ground;
  World filtered(ground, true, groundPose), plain(ground, false, groundPose);
  int skipped = 0, touchingSteps = 0;
  for (int step = 0; step < 900; ++step) {
    filtered.world->stepSimulation(1.0f / 60, 1, 1.0f / 60);
    plain.world->stepSimulation(1.0f / 60, 1, 1.0f / 60);
    skipped += filtered.trigger->idleMeshPairs();
    ASSERT_EQ(filtered.world->getDispatcher()->getNumManifolds(), plain.world->getDispatcher()->getNumManifolds())
        << "step " << step;
    ASSERT_EQ(filtered.Contacts(), plain.Contacts()) << "step " << step;
    if (plain.Contacts() > 0) ++touchingSteps;
    for (size_t b = 0; b < plain.bodies.size(); ++b) {
      ASSERT_TRUE(SameBits(filtered.bodies[b]->getWorldTransform(), plain.bodies[b]->getWorldTransform()))
          << "body " << b << ", step " << step;
      const btVector3 v = filtered.bodies[b]->getLinearVelocity(), w = plain.bodies[b]->getLinearVelocity();
      ASSERT_EQ(std::memcmp(&v, &w, sizeof(v)), 0) << "body " << b << ", step " << step;
    }
  }
  // Both kinds of step happened: bodies in the air were skipped, bodies on the ground were not.
  EXPECT_GT(skipped, 300);
  EXPECT_GT(touchingSteps, 300);
}

TEST(MeshPairFilterTest, BodiesMoveExactlyAsOnBulletsOwnDispatcher) {
  // Ground placed turned and moved, and ground where the world's axes are (as a track's meshes
  // are: the filter then reads the bodies' world boxes as boxes in the mesh's frame).
  const struct {
    const char* what;
    btTransform pose;
  } grounds[] = {
      {"turned and moved", btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(-40, 1, 25))},
      {"at the world's axes", btTransform::getIdentity()},
  };
  for (const auto& g : grounds) {
    SCOPED_TRACE(g.what);
    ExpectSameSteps(g.pose);
  }
}

}  // namespace
}  // namespace dm::test

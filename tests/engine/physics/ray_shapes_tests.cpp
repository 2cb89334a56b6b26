// Ray tests against one object: the boxes turned away before Bullet's test are only those a
// ray starts inside, where it finds nothing, so every answer is Bullet's own, bit for bit.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/physics/ray_shapes.h"

namespace dm::test {
namespace {

// Holds RayTestObject and RayStartsInBox against Bullet's general ray test, on single boxes and on
// a compound. BulletRay produces the reference answer through BulletClosest, which adds the child
// index that the stock closest-hit callback does not keep, and fills the same ShapeRayHit as the
// tested code. One test sends both the same pseudo-random rays and wants equal answers; the other
// pins down which start points count as inside.
struct BulletClosest : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  // For a compound Bullet puts the child's index in m_triangleIndex; a plain shape has no local
  // info and gives -1. Bullet reports only hits no farther than the closest so far, so the child
  // kept last belongs to the closest hit.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool world) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, world);
  }
  int child = -1;
};

// What Bullet's general test says of the same segment, on the whole object.
bool BulletRay(btCollisionObject& object, const btVector3& from, const btVector3& to, ShapeRayHit& hit) {
  BulletClosest cb(from, to);
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                  &object, object.getCollisionShape(), object.getWorldTransform(), cb);
  if (!cb.hasHit()) return false;
  hit.fraction = cb.m_closestHitFraction;
  hit.point = cb.m_hitPointWorld;
  hit.normal = cb.m_hitNormalWorld;
  hit.child = cb.child;
  return true;
}

btTransform Turned(float yaw, float pitch, float roll, const btVector3& at) {
  btQuaternion q;
  // Bullet takes these angles in the order z, y, x.
  q.setEulerZYX(roll, yaw, pitch);
  return btTransform(q, at);
}

class RayShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    compound = std::make_unique<btCompoundShape>(false, 2);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.3f, 0)), &bed);
    compound->addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(0, 0.8f, 1.2f)), &cab);
  }
  btBoxShape bed{btVector3(1.0f, 0.5f, 2.25f)};
  btBoxShape cab{btVector3(0.9f, 0.6f, 0.8f)};
  // Holds plain pointers to bed and cab and does not own them; declared last, it is destroyed
  // before them.
  std::unique_ptr<btCompoundShape> compound;
};

TEST_F(RayShapes, EveryAnswerIsBulletsOwnForRaysThatHitGrazeMissOrStartInside) {
  struct Case {
    const char* name;
    bool useCompound;
    btTransform pose;
  } cases[] = {
      {"a box square to the world", false, btTransform::getIdentity()},
      {"a box turned on every axis", false, Turned(0.7f, 0.4f, -1.1f, btVector3(3, 1, -2))},
      {"a compound of two boxes, one turned", true, Turned(-0.5f, 0.1f, 0.2f, btVector3(-4, 2, 5))},
  };
  for (const Case& c : cases) {
    btCollisionObject object;
    object.setCollisionShape(c.useCompound ? static_cast<btCollisionShape*>(compound.get()) : &bed);
    object.setWorldTransform(c.pose);
    // Reset for each pose, so a reported ray number does not depend on the cases before it.
    unsigned state = 12345;
    auto next = [&state](float lo, float hi) {
      state = state * 1664525u + 1013904223u;
      // The top 24 bits are used: they vary better than the low ones and fit a float exactly.
      return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    int hits = 0, misses = 0;
    for (int i = 0; i < 3000; ++i) {
      // Starts anywhere from deep inside to far out; aims near the boxes' surfaces, so that
      // grazes and near misses come up as often as hits and clear misses.
      const float reach = i % 3 == 0 ? 1.5f : 8.0f;
      const btVector3 from = c.pose * btVector3(next(-reach, reach), next(-reach, reach), next(-reach, reach));
      const btVector3 aim = c.pose * btVector3(next(-1.3f, 1.3f), next(-1.1f, 1.6f), next(-2.6f, 2.6f));
      // Below 1 the ray stops short of the aim point, above 1 it goes on through it.
      const btVector3 to = from + (aim - from) * next(0.5f, 2.5f);
      ShapeRayHit ours, theirs;
      const bool gotOurs = RayTestObject(&object, from, to, 1, RayFaceFilter{}, ours);
      const bool gotTheirs = BulletRay(object, from, to, theirs);
      ASSERT_EQ(gotOurs, gotTheirs) << c.name << ": ray " << i;
      if (!gotOurs) {
        ++misses;
        continue;
      }
      ++hits;
      EXPECT_EQ(ours.fraction, theirs.fraction) << c.name << ": ray " << i;
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ours.point[k], theirs.point[k]) << c.name << ": ray " << i;
        EXPECT_EQ(ours.normal[k], theirs.normal[k]) << c.name << ": ray " << i;
      }
      EXPECT_EQ(ours.child, theirs.child) << c.name << ": ray " << i;
    }
    // Guards against an empty agreement, with rays that all hit or all miss.
    EXPECT_GT(hits, 300) << c.name;
    EXPECT_GT(misses, 300) << c.name;
  }
}

TEST_F(RayShapes, OnlyRaysThatStartInsideABoxAreTurnedAway) {
  const btVector3 half(1.0f, 0.5f, 2.25f);
  const btTransform pose = Turned(0.7f, 0.4f, -1.1f, btVector3(3, 1, -2));
  struct Case {
    const char* name;
    btVector3 from;  // in the box's frame
    bool inside;
  } cases[] = {
      {"the centre", {0, 0, 0}, true},
      {"a centimetre under the top face", {0.3f, 0.49f, 1}, true},
      {"on the top face", {0.3f, 0.5f, 1}, false},
      {"a hair under a corner", {0.9999f, 0.4999f, 2.2499f}, false},
      {"a centimetre above the top face", {0.3f, 0.51f, 1}, false},
      {"far out", {5, 5, 5}, false},
  };
  // Points a hair inside count as outside: 0.0001 from the faces is left to Bullet, while 0.01
  // below the top is turned away. The check so errs towards asking Bullet, which costs time but
  // does not change the answer.
  for (const Case& c : cases) EXPECT_EQ(RayStartsInBox(pose, half, pose * c.from), c.inside) << c.name;
  // Bullet finds nothing from inside either, whichever way the ray goes.
  btBoxShape box(half);
  btCollisionObject object;
  object.setCollisionShape(&box);
  object.setWorldTransform(pose);
  // The fourth end, like the start, lies in the box; the other three pass out through its faces.
  for (const btVector3& out : {btVector3(0, 10, 0), btVector3(0, -10, 3), btVector3(-10, 1, 1), btVector3(0.3f, 0.49f, 0.8f)}) {
    ShapeRayHit hit;
    EXPECT_FALSE(BulletRay(object, pose * btVector3(0.3f, 0.45f, 1), pose * out, hit));
  }
}

}  // namespace
}  // namespace dm::test

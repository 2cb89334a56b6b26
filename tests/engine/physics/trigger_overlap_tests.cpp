// The box trigger test against Bullet's own box-box test: the same answer on the edge of
// touching, for turned boxes and for boxes of very different sizes.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletDynamicsCommon.h>

#include <random>

#include "engine/physics/trigger_overlaps.h"

namespace dm::test {
namespace {

struct CountContacts : btDiscreteCollisionDetectorInterface::Result {
  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar) override { ++count; }
  int count = 0;
};

bool BulletSaysTouching(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB) {
  btBoxShape boxA(halfA), boxB(halfB);
  btBoxBoxDetector detector(&boxA, &boxB);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = a;
  input.m_transformB = b;
  CountContacts out;
  detector.getClosestPoints(input, out, nullptr);
  return out.count > 0;
}

btTransform Pose(const btVector3& at, const btVector3& axis = btVector3(0, 1, 0), btScalar degrees = 0) {
  return btTransform(btQuaternion(axis.normalized(), degrees * SIMD_RADS_PER_DEG), at);
}

TEST(TriggerOverlapTest, BoxesOverlapWhereBulletsBoxTestFindsContact) {
  struct Case {
    const char* what;
    btTransform a, b;
    btVector3 halfA, halfB;
    bool touching;
  };
  const btVector3 unit(0.5f, 0.5f, 0.5f);
  const Case cases[] = {
      {"face to face, a hair apart", Pose({0, 0, 0}), Pose({1.0001f, 0, 0}), unit, unit, false},
      {"face to face, a hair in", Pose({0, 0, 0}), Pose({0.9999f, 0, 0}), unit, unit, true},
      {"corner of a turned box just short of a face", Pose({0, 0, 0}), Pose({1.2072f, 0, 0}, {0, 1, 0}, 45), unit, unit, false},
      {"corner of a turned box just into a face", Pose({0, 0, 0}), Pose({1.2070f, 0, 0}, {0, 1, 0}, 45), unit, unit, true},
      {"crossed edges apart", Pose({0, 0, 0}, {1, 0, 0}, 45), Pose({0, 1.4143f, 0}, {0, 0, 1}, 45), unit, unit, false},
      {"crossed edges through", Pose({0, 0, 0}, {1, 0, 0}, 45), Pose({0, 1.4140f, 0}, {0, 0, 1}, 45), unit, unit, true},
      {"small box inside a big one", Pose({0, 0, 0}), Pose({3, 0.5f, -7}, {1, 1, 0}, 30), {5, 2, 10}, unit, true},
      {"small box beside a big one", Pose({0, 0, 0}), Pose({0, 0, 10.6f}, {1, 1, 0}, 1), {5, 2, 10}, unit, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(BulletSaysTouching(c.a, c.halfA, c.b, c.halfB), c.touching) << "the case itself is wrong";
    EXPECT_EQ(BoxesOverlap(c.a, c.halfA, c.b, c.halfB), c.touching);
    EXPECT_EQ(BoxesOverlap(c.b, c.halfB, c.a, c.halfA), c.touching) << "either way round";
  }
}

TEST(TriggerOverlapTest, BoxesOverlapAgreesWithBulletOnManyPairsNearTouching) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1), size(0.05f, 6);
  int disagreements = 0, touching = 0;
  constexpr int kPairs = 20000;
  for (int i = 0; i < kPairs; ++i) {
    const btVector3 halfA(size(random), size(random), size(random)), halfB(size(random), size(random), size(random));
    const btVector3 axisA(unit(random), unit(random), unit(random)), axisB(unit(random), unit(random), unit(random));
    const btTransform a = Pose({unit(random), unit(random), unit(random)}, axisA, 180 * unit(random));
    // B somewhere around the distance at which the two start to touch along a random line.
    btVector3 dir(unit(random), unit(random), unit(random));
    dir.normalize();
    const btScalar reach = halfA.length() + halfB.length();
    const btTransform b = Pose(a.getOrigin() + dir * reach * (0.3f + 0.7f * (unit(random) + 1) / 2), axisB,
                               180 * unit(random));
    const bool bullet = BulletSaysTouching(a, halfA, b, halfB);
    touching += bullet;
    disagreements += bullet != BoxesOverlap(a, halfA, b, halfB);
  }
  EXPECT_EQ(disagreements, 0);
  EXPECT_GT(touching, kPairs / 5) << "the sweep should hold both answers";
  EXPECT_LT(touching, kPairs * 4 / 5);
}

}  // namespace
}  // namespace dm::test

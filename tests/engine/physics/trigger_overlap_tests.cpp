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

// A part whose centre lies inside the trigger is settled without the test's fifteen sums: it
// must get Bullet's answer still, for boxes from a few centimetres to a kilometre, turned any
// way (edges parallel included), far from the world's origin, and either way round.
TEST(TriggerOverlapTest, BoxesWithACentreInsideAgreeWithBullet) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1, 1), share(0, 1);
  const float turns[] = {0, 90, 180, 45};  // exact quarter turns give parallel edges
  int disagreements = 0;
  constexpr int kPairs = 20000;
  for (int i = 0; i < kPairs; ++i) {
    const float bigA = i % 5 == 0 ? 900.0f : 40.0f, bigB = i % 3 == 0 ? 50.0f : 2.0f;
    const btVector3 halfA(0.02f + bigA * share(random), 0.02f + bigA * share(random), 0.02f + bigA * share(random));
    const btVector3 halfB(0.001f + bigB * share(random), 0.001f + bigB * share(random), 0.001f + bigB * share(random));
    const btVector3 axisA(unit(random), unit(random), unit(random)), axisB(unit(random), unit(random), unit(random));
    const float degreesA = i % 4 == 0 ? turns[i / 4 % 4] : 180 * unit(random);
    const float degreesB = i % 4 == 0 ? turns[i / 16 % 4] : 180 * unit(random);
    const btVector3 far = i % 2 == 0 ? btVector3(3000, -40, -5000) : btVector3(0, 0, 0);
    const btTransform a = Pose(far + btVector3(unit(random), unit(random), unit(random)), i % 4 == 0 ? btVector3(0, 1, 0) : axisA,
                               degreesA);
    // B's centre anywhere in A, up to its faces.
    const btVector3 inA(halfA.x() * unit(random), halfA.y() * unit(random), halfA.z() * unit(random));
    const btTransform b = Pose(a * inA, i % 4 == 0 ? btVector3(1, 0, 0) : axisB, degreesB);
    if (!BulletSaysTouching(a, halfA, b, halfB)) continue;  // a centre on a face may touch only by a hair
    disagreements += !BoxesOverlap(a, halfA, b, halfB);
    disagreements += !BoxesOverlap(b, halfB, a, halfA);
  }
  EXPECT_EQ(disagreements, 0);

  // Across A's face and the depth at which the shortcut starts (B's centre this far inside A).
  const struct {
    float depth, halfB;
    bool touching;
  } edges[] = {
      {0.02f, 0.3f, true},      {0.0101f, 0.3f, true},    {0.01f, 0.3f, true},        {0.0099f, 0.001f, true},
      {0.0f, 0.001f, true},     {-0.0005f, 0.001f, true}, {-0.002f, 0.001f, false},   {-0.02f, 0.001f, false},
  };
  const btVector3 half(2, 1, 3);
  for (const auto& e : edges) {
    for (float degrees : {0.0f, 90.0f, 30.0f}) {
      SCOPED_TRACE(testing::Message() << "depth " << e.depth << ", turned " << degrees);
      const btVector3 halfB(e.halfB, e.halfB, e.halfB);
      const btTransform a = Pose({100, 5, -60}), b = Pose({102 - e.depth, 5, -60}, {0, 0, 1}, degrees);
      ASSERT_EQ(BulletSaysTouching(a, half, b, halfB), e.touching) << "the case itself is wrong";
      EXPECT_EQ(BoxesOverlap(a, half, b, halfB), e.touching);
      EXPECT_EQ(BoxesOverlap(b, halfB, a, half), e.touching);
    }
  }
}

}  // namespace
}  // namespace dm::test

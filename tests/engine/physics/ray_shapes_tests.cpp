// Ray tests against one object. Boxes are tested exactly, so the answers are checked against
// the geometry itself: a face-by-face reckoning, and rays placed by hand where a box test
// goes wrong. Other shapes keep Bullet's own answer.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/ray_shapes.h"

namespace dm::test {
namespace {

btTransform Turned(float yaw, float pitch, float roll, const btVector3& at) {
  btQuaternion q;
  // Bullet takes these angles in the order z, y, x.
  q.setEulerZYX(roll, yaw, pitch);
  return btTransform(q, at);
}

struct Box {
  btTransform pose;
  btVector3 half;
};

struct Reckoned {
  bool hit = false;
  float fraction = 1;
  int box = -1;
};

// The nearest face of BOXES (each grown by GROW) that the segment enters before CLOSEST, one
// face plane at a time; a box the segment starts inside gives nothing.
Reckoned Reckon(const std::vector<Box>& boxes, const btVector3& from, const btVector3& to, float closest, float grow) {
  Reckoned r;
  r.fraction = closest;
  for (size_t b = 0; b < boxes.size(); ++b) {
    const btVector3 a = boxes[b].pose.invXform(from), e = boxes[b].pose.invXform(to);
    const btVector3 h = boxes[b].half + btVector3(grow, grow, grow);
    if (std::fabs(a.x()) < h.x() && std::fabs(a.y()) < h.y() && std::fabs(a.z()) < h.z()) continue;
    for (int i = 0; i < 3; ++i) {
      for (float side : {-1.0f, 1.0f}) {
        const float di = e[i] - a[i];
        if (di * side >= 0) continue;  // not heading in through this face
        const float t = (side * h[i] - a[i]) / di;
        if (t < 0 || t >= r.fraction) continue;
        const btVector3 p = a.lerp(e, t);
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        if (std::fabs(p[j]) > h[j] || std::fabs(p[k]) > h[k]) continue;
        r = {true, t, static_cast<int>(b)};
      }
    }
  }
  return r;
}

class RayShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    compound = std::make_unique<btCompoundShape>(false, 2);
    compound->addChildShape(bedAt, &bed);
    compound->addChildShape(cabAt, &cab);
  }
  // A lone box, or the truck-like compound, at POSE; the boxes to reckon with alongside.
  std::vector<Box> Place(btCollisionObject& object, bool useCompound, const btTransform& pose) {
    object.setCollisionShape(useCompound ? static_cast<btCollisionShape*>(compound.get()) : &bed);
    object.setWorldTransform(pose);
    if (!useCompound) return {{pose, bed.getHalfExtentsWithMargin()}};
    return {{pose * bedAt, bed.getHalfExtentsWithMargin()}, {pose * cabAt, cab.getHalfExtentsWithMargin()}};
  }
  btBoxShape bed{btVector3(1.0f, 0.5f, 2.25f)};
  btBoxShape cab{btVector3(0.9f, 0.6f, 0.8f)};
  const btTransform bedAt{btQuaternion::getIdentity(), btVector3(0, -0.3f, 0)};
  const btTransform cabAt{btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(0, 0.8f, 1.2f)};
  std::unique_ptr<btCompoundShape> compound;
};

TEST_F(RayShapes, RandomRaysMeetTheNearestFaceTheGeometryGives) {
  struct Case {
    const char* name;
    bool useCompound;
    btTransform pose;
  } cases[] = {
      {"a box square to the world", false, btTransform::getIdentity()},
      {"a box turned on every axis", false, Turned(0.7f, 0.4f, -1.1f, btVector3(3, 1, -2))},
      {"a compound of two boxes, one turned", true, Turned(-0.5f, 0.1f, 0.2f, btVector3(-4, 2, 5))},
  };
  constexpr float kBand = 1e-4f;  // rays this close to an edge may go either way
  for (const Case& c : cases) {
    btCollisionObject object;
    const std::vector<Box> boxes = Place(object, c.useCompound, c.pose);
    unsigned state = 12345;
    auto next = [&state](float lo, float hi) {
      state = state * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    int hits = 0, misses = 0, either = 0;
    for (int i = 0; i < 3000; ++i) {
      // Starts anywhere from deep inside to far out; aims near the boxes' surfaces, so that
      // grazes and near misses come up as often as hits and clear misses. Some rays have
      // found something nearer already.
      const float reach = i % 3 == 0 ? 1.5f : 8.0f;
      const btVector3 from = c.pose * btVector3(next(-reach, reach), next(-reach, reach), next(-reach, reach));
      const btVector3 aim = c.pose * btVector3(next(-1.3f, 1.3f), next(-1.1f, 1.6f), next(-2.6f, 2.6f));
      const btVector3 to = from + (aim - from) * next(0.5f, 2.5f);
      const float closest = i % 5 == 0 ? next(0.2f, 1.0f) : 1.0f;
      const Reckoned inner = Reckon(boxes, from, to, closest, -kBand), outer = Reckon(boxes, from, to, closest, kBand);
      if (inner.hit != outer.hit || inner.box != outer.box) {
        ++either;
        continue;
      }
      ShapeRayHit ours;
      const bool got = RayTestObject(&object, from, to, closest, RayFaceFilter{}, ours);
      ASSERT_EQ(got, inner.hit) << c.name << ": ray " << i;
      if (!got) {
        ++misses;
        continue;
      }
      ++hits;
      const float length = (to - from).length();
      EXPECT_NEAR(ours.fraction * length, Reckon(boxes, from, to, closest, 0).fraction * length, 1e-4f)
          << c.name << ": ray " << i;
      EXPECT_LT((ours.point - from.lerp(to, ours.fraction)).length(), 1e-5f) << c.name << ": ray " << i;
      EXPECT_EQ(ours.child, c.useCompound ? inner.box : -1) << c.name << ": ray " << i;
      // The normal is the entered face's: unit length, and against the ray.
      EXPECT_NEAR(ours.normal.length(), 1, 1e-5f) << c.name << ": ray " << i;
      EXPECT_LT(ours.normal.dot(to - from), 0) << c.name << ": ray " << i;
    }
    EXPECT_GT(hits, 300) << c.name;
    EXPECT_GT(misses, 300) << c.name;
    EXPECT_LT(either, 30) << c.name;
  }
}

// Rays placed where a box test goes wrong: along a face, past an edge or a corner by a
// millimetre either way, ending just short of a face, of no length, starting inside, and
// beyond a hit already found. In the box's frame; the box is 2 x 1 x 4.5 m about its centre.
TEST_F(RayShapes, EdgeRaysHitTheFaceTheyEnterOrNothing) {
  constexpr float kMiss = -1;
  const float mm = 0.001f;
  const btVector3 open(0, 0, 0);
  struct Case {
    const char* name;
    btVector3 from, to;
    float closest;
    float fraction;  // kMiss for none
    btVector3 normal;  // of the face entered; zero where a corner leaves it open
  } cases[] = {
      {"square on to the front face", {0, 0, -5}, {0, 0, 5}, 1, 0.275f, {0, 0, -1}},
      {"along the top face, a millimetre above", {0, 0.5f + mm, -5}, {0, 0.5f + mm, 5}, 1, kMiss, open},
      {"along the top face, a millimetre below", {0, 0.5f - mm, -5}, {0, 0.5f - mm, 5}, 1, 0.275f, {0, 0, -1}},
      {"down between the side faces", {0.5f, 5, 0}, {0.5f, -5, 0}, 1, 0.45f, {0, 1, 0}},
      {"down a millimetre outside a side face", {1 + mm, 5, 0}, {1 + mm, -5, 0}, 1, kMiss, open},
      {"past the top front edge, a millimetre out", {0, -2.5f + 2 * mm, -5.25f}, {0, 3.5f + 2 * mm, 0.75f}, 1, kMiss, open},
      {"past the top front edge, a millimetre in", {0, -2.5f, -5.25f + 2 * mm}, {0, 3.5f, 0.75f + 2 * mm}, 1,
       (3 - 2 * mm) / 6, {0, 0, -1}},
      {"onto a corner", {-2, -1.5f, -3.25f}, {0, 0.5f, -1.25f}, 1, 0.5f, open},
      {"past a corner, a millimetre out", {-1 - mm, -0.5f - mm, -5}, {-1 - mm, -0.5f - mm, 5}, 1, kMiss, open},
      {"past a corner, a millimetre in", {-1 + mm, -0.5f + mm, -5}, {-1 + mm, -0.5f + mm, 5}, 1, 0.275f, {0, 0, -1}},
      {"ending a millimetre short of the front face", {0, 0, -5}, {0, 0, -2.25f - mm}, 1, kMiss, open},
      {"ending a millimetre into the front face", {0, 0, -5}, {0, 0, -2.25f + mm}, 1, 2.75f / (2.75f + mm), {0, 0, -1}},
      {"starting a millimetre above the top face", {0.2f, 0.5f + mm, 1}, {0.2f, -5, 1}, 1, mm / (5.5f + mm), {0, 1, 0}},
      {"starting a millimetre under the top face, going out", {0.2f, 0.5f - mm, 1}, {0.2f, 5, 1}, 1, kMiss, open},
      {"starting a millimetre under the top face, going in", {0.2f, 0.5f - mm, 1}, {0.2f, -5, 1}, 1, kMiss, open},
      {"starting at the centre", {0, 0, 0}, {0, 0, 10}, 1, kMiss, open},
      {"of no length, outside", {0, 0, -3}, {0, 0, -3}, 1, kMiss, open},
      {"of no length, inside", {0, 0, 0}, {0, 0, 0}, 1, kMiss, open},
      {"behind a hit already found", {0, 0, -5}, {0, 0, 5}, 0.27f, kMiss, open},
      {"before a hit already found", {0, 0, -5}, {0, 0, 5}, 0.28f, 0.275f, {0, 0, -1}},
      // Bullet's general convex cast calls this one a hit, on the bottom face 22 cm off its edge.
      {"15 cm clear of the bottom left edge", {6.239661f, -5.449885f, 5.4665f}, {-10.632762f, 5.743844f, -8.965952f}, 1,
       kMiss, open},
  };
  for (const btTransform& pose : {btTransform::getIdentity(), Turned(0.7f, 0.4f, -1.1f, btVector3(3, 1, -2))}) {
    btCollisionObject object;
    Place(object, false, pose);
    for (const Case& c : cases) {
      const std::string what = std::string(c.name) + (pose.getOrigin().isZero() ? " (square)" : " (turned)");
      ShapeRayHit hit;
      const bool got = RayTestObject(&object, pose * c.from, pose * c.to, c.closest, RayFaceFilter{}, hit);
      ASSERT_EQ(got, c.fraction != kMiss) << what;
      if (!got) continue;
      EXPECT_NEAR(hit.fraction, c.fraction, 1e-5f) << what;
      if (c.normal.isZero()) continue;
      const btVector3 normal = pose.getBasis() * c.normal;
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(hit.normal[k], normal[k], 1e-5f) << what;
    }
  }
}

TEST_F(RayShapes, ACompoundAnswersWithItsNearestChildAndLooksOutOfTheOneItStartsIn) {
  btCollisionObject object;
  const btTransform pose = Turned(0.4f, 0, 0, btVector3(10, 0, 0));
  Place(object, true, pose);
  struct Case {
    const char* name;
    btVector3 from, to;  // in the compound's frame
    int child;           // -1: nothing
    float fraction;
  } cases[] = {
      {"down onto the cab, which sits on the bed", {0, 5, 1.2f}, {0, -5, 1.2f}, 1, 0.36f},
      {"down onto the bed ahead of the cab", {0, 5, -1.5f}, {0, -5, -1.5f}, 0, 0.48f},
      {"up out of the bed into the cab", {0, -0.5f, 1.2f}, {0, 5, 1.2f}, 1, 0.7f / 5.5f},
      {"forward out of the bed, under the cab", {0, -0.5f, 0}, {0, -0.5f, 10}, -1, 0},
  };
  for (const Case& c : cases) {
    ShapeRayHit hit;
    const bool got = RayTestObject(&object, pose * c.from, pose * c.to, 1, RayFaceFilter{}, hit);
    ASSERT_EQ(got, c.child >= 0) << c.name;
    if (!got) continue;
    EXPECT_EQ(hit.child, c.child) << c.name;
    EXPECT_NEAR(hit.fraction, c.fraction, 1e-5f) << c.name;
  }
}

TEST_F(RayShapes, TheFaceFilterLooksThroughSteepFacesOfABox) {
  btCollisionObject object;
  const btTransform pose = Turned(0.3f, 0, 0, btVector3(0, 1, 0));
  Place(object, false, pose);
  const RayFaceFilter ground{btVector3(0, 1, 0), 0.7f};
  struct Case {
    const char* name;
    btVector3 from, to;  // world
    bool hit;
  } cases[] = {
      {"down onto the top face", {0, 5, 0}, {0, -5, 0}, true},
      {"sideways into a side face", {-5, 1, 0}, {5, 1, 0}, false},
      {"up into the bottom face", {0, -5, 0}, {0, 5, 0}, false},
  };
  for (const Case& c : cases) {
    ShapeRayHit hit;
    EXPECT_EQ(RayTestObject(&object, c.from, c.to, 1, ground, hit), c.hit) << c.name;
    EXPECT_TRUE(RayTestObject(&object, c.from, c.to, 1, RayFaceFilter{}, hit)) << c.name << ", unfiltered";
  }
}

}  // namespace
}  // namespace dm::test

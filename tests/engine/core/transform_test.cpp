// Transform hierarchy and the Euler convention (pitch x, yaw y, roll z; R = Ry Rx Rz).
#include "engine/core/game_object.h"
#include "engine_fixture.h"

namespace dm {
namespace {

using TransformTest = test::EngineTest;

// Compares each component on its own, so a failure shows which axis is off. The tolerance is
// absolute, and callers that compare degrees pass a wider one. A failed check does not stop the
// calling test.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(TransformTest, PositiveYawTurnsForwardTowardsRight) {
  Transform* t = GameObject::Create("t")->transform();
  t->SetEulerAngles({0, 90, 0});
  ExpectNear(t->forward(), Vec3::right);
  t->SetEulerAngles({0, -90, 0});
  EXPECT_NEAR(t->eulerAngles().y, 270.0f, 1e-3f) << "angles wrap into [0, 360)";
}

TEST_F(TransformTest, EulerAnglesRoundTripAndComposeRollPitchYaw) {
  struct Case {
    Vector3 euler;
  };
  // Every angle already lies in [0, 360), since that is the range read back. The pitches stay away
  // from 90 and 270, where yaw and roll turn about the same axis and could not be told apart.
  for (Case c : {Case{{10, 20, 30}}, Case{{350, 100, 5}}, Case{{45, 270, 200}}, Case{{0, 0, 0}}}) {
    Quaternion q = Quat::Euler(c.euler);
    ExpectNear(Quat::EulerAngles(q), c.euler, 1e-2f);
    // Roll first, then pitch, then yaw, about fixed axes.
    Quaternion composed = Quat::AngleAxis(c.euler.y, Vec3::up) * Quat::AngleAxis(c.euler.x, Vec3::right) *
                          Quat::AngleAxis(c.euler.z, Vec3::forward);
    // Measured as an angle between rotations, not by components, because q and -q describe the
    // same rotation.
    EXPECT_LT(Quat::Angle(q, composed), 1e-2f);
  }
}

TEST_F(TransformTest, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", parent->transform());
  child->transform()->SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0), then
  // moved by (10, 0, 0) to give (12, 0, 0).
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(parent->transform()->TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // A direction is only turned: neither the parent's position nor its scale of 2 changes the
  // result.
  ExpectNear(parent->transform()->TransformDirection(Vec3::forward), Vec3::right);

  GameObject* other = GameObject::Create("other");
  other->transform()->SetPosition({0, 5, 0});
  // The child stays where it is in the world, so its local position is worked out anew: (12, 0, 0)
  // less (0, 5, 0) is (12, -5, 0).
  child->transform()->SetParent(other->transform());
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->localPosition(), {12, -5, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform* t = GameObject::Create("cam")->transform();
  t->SetPosition({0, 0, 0});
  t->LookAt(Vector3(10, 0, 10));
  ExpectNear(t->forward(), Vec3::Normalized({1, 0, 1}));
  // The target is equally far along x and z, which puts it halfway between forward and right.
  EXPECT_NEAR(t->eulerAngles().y, 45.0f, 1e-3f);
  ExpectNear(t->up(), Vec3::up);
}

TEST_F(TransformTest, SignedAngleIsPositiveTurningRight) {
  // The sign is taken about the axis passed last, and agrees with positive yaw turning forward
  // towards right.
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90.0f, 1e-4f);
}

TEST_F(TransformTest, ParentingCannotMakeACycle) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  // b is already a child of a, so this would close a loop in which a walk up the parents never
  // ends. The call must leave a without a parent.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
}

}  // namespace
}  // namespace dm

// Transform hierarchy and the Euler convention (pitch x, yaw y, roll z; R = Ry Rx Rz).
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine_fixture.h"

namespace dm {
namespace {

using TransformTest = test::EngineTest;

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
  for (Case c : {Case{{10, 20, 30}}, Case{{350, 100, 5}}, Case{{45, 270, 200}}, Case{{0, 0, 0}}}) {
    Quaternion q = Quat::Euler(c.euler);
    ExpectNear(Quat::EulerAngles(q), c.euler, 1e-2f);
    // Roll first, then pitch, then yaw, about fixed axes.
    Quaternion composed = Quat::AngleAxis(c.euler.y, Vec3::up) * Quat::AngleAxis(c.euler.x, Vec3::right) *
                          Quat::AngleAxis(c.euler.z, Vec3::forward);
    EXPECT_LT(Quat::Angle(q, composed), 1e-2f);
  }
}

TEST(QuatAngles, YawAndRollAloneMatchTheFullDecompositionToTheBit) {
  // Ordinary turns, both gimbal locks (all put in yaw, no roll), an unnormalised and a
  // broken rotation: the race compares these angles with ones from the full decomposition.
  const float nan = std::nanf("");
  const Quaternion cases[] = {Quat::Euler({10, 20, 30}),  Quat::Euler({350, 100, 5}), Quat::Euler({45, 270, 200}),
                              Quat::Euler({90, 40, 25}),  Quat::Euler({-90, 300, 80}), Quat::Euler({0, 180, 180}),
                              Quaternion(2, 0.5f, 3, -1), Quaternion(nan, 0, 0, 1)};
  for (const Quaternion& q : cases) {
    const Vector3 e = Quat::EulerAngles(q);
    const float yaw = Quat::Yaw(q), roll = Quat::Roll(q);
    EXPECT_EQ(std::memcmp(&yaw, &e.y, sizeof yaw), 0) << yaw << " vs " << e.y;
    EXPECT_EQ(std::memcmp(&roll, &e.z, sizeof roll), 0) << roll << " vs " << e.z;
  }
}

TEST_F(TransformTest, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", parent->transform());
  child->transform()->SetLocalPosition({0, 0, 1});
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(parent->transform()->TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  ExpectNear(parent->transform()->TransformDirection(Vec3::forward), Vec3::right);

  GameObject* other = GameObject::Create("other");
  other->transform()->SetPosition({0, 5, 0});
  child->transform()->SetParent(other->transform());
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->localPosition(), {12, -5, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform* t = GameObject::Create("cam")->transform();
  t->SetPosition({0, 0, 0});
  t->LookAt(Vector3(10, 0, 10));
  ExpectNear(t->forward(), Vec3::Normalized({1, 0, 1}));
  EXPECT_NEAR(t->eulerAngles().y, 45.0f, 1e-3f);
  ExpectNear(t->up(), Vec3::up);
}

TEST_F(TransformTest, SignedAngleIsPositiveTurningRight) {
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90.0f, 1e-4f);
}

TEST_F(TransformTest, ParentingCannotMakeACycle) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
}

}  // namespace
}  // namespace dm

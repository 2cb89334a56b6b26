// Transform hierarchy and the Euler convention (pitch x, yaw y, roll z; R = Ry Rx Rz).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine_fixture.h"

namespace dm {
namespace {

using TransformTest = test::EngineTest;

// Each axis is compared on its own with an absolute tolerance; the Euler round trip passes a wider
// one because its values are degrees in the hundreds.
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
  // -90 comes back as -90 + 360 = 270.
  EXPECT_NEAR(t->eulerAngles().y, 270.0f, 1e-3f) << "angles wrap into [0, 360)";
}

TEST_F(TransformTest, EulerAnglesRoundTripAndComposeRollPitchYaw) {
  struct Case {
    Vector3 euler;
  };
  // Pitch stays within 90 degrees of zero (350 is -10). Beyond that the same turn has a second set
  // of angles, and the round trip could not return the ones put in.
  for (Case c : {Case{{10, 20, 30}}, Case{{350, 100, 5}}, Case{{45, 270, 200}}, Case{{0, 0, 0}}}) {
    Quaternion q = Quat::Euler(c.euler);
    ExpectNear(Quat::EulerAngles(q), c.euler, 1e-2f);
    // Roll first, then pitch, then yaw, about fixed axes.
    Quaternion composed = Quat::AngleAxis(c.euler.y, Vec3::up) * Quat::AngleAxis(c.euler.x, Vec3::right) *
                          Quat::AngleAxis(c.euler.z, Vec3::forward);
    // Compared by the angle between them, because q and -q are the same turn although every
    // component differs in sign.
    EXPECT_LT(Quat::Angle(q, composed), 1e-2f);
  }
}

// A plain TEST without the engine fixture, since only Quat functions are called.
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
    // The bytes are compared because == would reject two equal NaNs and accept 0 against -0.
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
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0) and
  // moved by 10 to (12, 0, 0).
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(parent->transform()->TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // A direction takes the turn only: with the parent's scale it would have length 2, and with its
  // position it would be shifted by 10.
  ExpectNear(parent->transform()->TransformDirection(Vec3::forward), Vec3::right);

  GameObject* other = GameObject::Create("other");
  other->transform()->SetPosition({0, 5, 0});
  // With one argument SetParent keeps the world pose and works out a new local one: (12, 0, 0)
  // minus the new parent's (0, 5, 0) is (12, -5, 0).
  child->transform()->SetParent(other->transform());
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->localPosition(), {12, -5, 0});
}

// The matrices as a full 4x4 product and glm's general inverse give them: the transform's
// shortcuts must give the same numbers, or races would drift apart.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// P's rotation as the transform keeps it (normalised).
Matrix4 ReferenceLocal(const Pose& p) {
  // Read from the right: scale first, then rotation, then translation. mat4_cast expects a unit
  // quaternion, so a caller holding a raw one has to normalise it first.
  return glm::translate(Matrix4(1), p.position) * glm::mat4_cast(p.rotation) * glm::scale(Matrix4(1), p.scale);
}

// No tolerance, but two NaNs count as the same, which == alone would deny. That is what lets the
// zero-scale case compare its non-finite numbers.
bool SameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void ExpectSameMatrix(const Matrix4& got, const Matrix4& want, const char* what) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      // glm matrices are indexed by column first, so the message names the column and then the
      // row.
      EXPECT_TRUE(SameValue(got[c][r], want[c][r])) << what << " [" << c << "][" << r << "]: " << got[c][r]
                                                   << " vs " << want[c][r];
    }
  }
}

// Builds root -> child -> grandchild from POSES and checks every level's matrices.
void ExpectChainMatchesFullProducts(const std::vector<Pose>& poses) {
  Transform* parent = nullptr;
  Matrix4 world(1);
  for (const Pose& p : poses) {
    Transform* t = GameObject::Create("node", parent)->transform();
    t->SetLocalPosition(p.position);
    t->SetLocalRotation(p.rotation);
    t->SetLocalScale(p.scale);
    // The transform was handed the raw rotation, while the reference normalises it here, so the
    // unnormalised cases also test that the transform does so itself.
    const Matrix4 local = ReferenceLocal({p.position, glm::normalize(p.rotation), p.scale});
    // The product grows from the root downwards. Floating-point products grouped another way can
    // differ in the last bits, and the comparison is exact.
    world = parent ? world * local : local;
    ExpectSameMatrix(t->localToWorldMatrix(), world, "world");
    ExpectSameMatrix(t->worldToLocalMatrix(), glm::inverse(world), "inverse");
    const Vector3 probe(3.5f, -120.25f, 7.0f);
    // The fourth component of 1 makes the probe a point, so the translation counts.
    const Vector3 want(glm::inverse(world) * Vector4(probe, 1));
    const Vector3 got = t->InverseTransformPoint(probe);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameValue(got[i], want[i])) << "point " << i;
    parent = t;
  }
}

TEST_F(TransformTest, WorldMatricesAndInversesMatchFullProductsExactly) {
  // The scalar part comes first, so this is the rotation that turns nothing.
  const Quaternion none(1, 0, 0, 0);
  const Quaternion yaw90 = Quat::Euler({0, 90, 0}), yaw180 = Quat::Euler({0, 180, 0});
  const Quaternion tilted = Quat::Euler({12.5f, 203, -31}), rolled = Quat::Euler({-80, 5, 170});
  struct Case {
    const char* name;
    std::vector<Pose> chain;
  };
  // In each chain the first pose is the root and every later one is the child of the pose before
  // it.
  const Case cases[] = {
      {"identity", {{{0, 0, 0}, none, {1, 1, 1}}}},
      {"axis-aligned turns", {{{10, 0, -4}, yaw90, {1, 1, 1}}, {{0, 0.5f, 2}, yaw180, {1, 1, 1}}}},
      {"a truck far out with a wheel", {{{4123.7f, 18.2f, -2987.1f}, tilted, {1, 1, 1}}, {{-0.9f, 0.3f, 1.6f}, rolled, {1, 1, 1}}}},
      {"uneven scale under a turn (shear)", {{{1, 2, 3}, tilted, {2, 0.5f, 3}}, {{0.1f, 0, 0}, rolled, {1, 4, 0.25f}}}},
      {"mirrored", {{{0, 0, 0}, yaw90, {-1, 1, 1}}, {{5, 5, 5}, tilted, {1, -2, 1}}}},
      {"tiny and huge scale", {{{0, 0, 0}, rolled, {1e-4f, 1e-4f, 1e-4f}}, {{1, 1, 1}, tilted, {1e4f, 1e4f, 1e4f}}}},
      {"an unnormalised rotation", {{{1, 0, 0}, Quaternion(2, 0.5f, 3, -1), {1, 1, 1}}}},
      // No inverse exists: both give the same non-finite numbers rather than different ones.
      {"zero scale", {{{1, 2, 3}, tilted, {1, 0, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectChainMatchesFullProducts(c.chain);
  }
  // Random chains catch an ordering slip the hand-picked ones happen to forgive.
  std::mt19937 rng(1234);
  // Scale starts at 0.2 to keep away from zero, where no inverse exists. The rotation's parts are
  // drawn freely and left unnormalised.
  std::uniform_real_distribution<float> pos(-500, 500), unit(-1, 1), scale(0.2f, 3);
  auto randomPose = [&] {
    return Pose{{pos(rng), pos(rng), pos(rng)}, Quaternion(unit(rng), unit(rng), unit(rng), unit(rng)),
                {scale(rng), scale(rng), scale(rng)}};
  };
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    ExpectChainMatchesFullProducts({randomPose(), randomPose(), randomPose()});
  }
}

TEST_F(TransformTest, InverseFollowsEveryChangeAboveIt) {
  // The inverse is kept between asks: a move of the object, its parent or a new parent must
  // each give a fresh one.
  Transform* root = GameObject::Create("root")->transform();
  Transform* child = GameObject::Create("child", root)->transform();
  child->SetLocalPosition({0, 0, 2});
  const Vector3 probe(1, 2, 3);
  // Works the world matrix out from the local values alone, multiplying each ancestor in from the
  // left, so a stale matrix kept by the transform cannot slip into the expected result.
  auto expectFresh = [&](const char* after) {
    SCOPED_TRACE(after);
    Matrix4 world = ReferenceLocal({child->localPosition(), child->localRotation(), child->localScale()});
    for (Transform* p = child->parent(); p; p = p->parent()) {
      world = ReferenceLocal({p->localPosition(), p->localRotation(), p->localScale()}) * world;
    }
    // Column 3 of the matrix holds the translation, which is the world position.
    ExpectNear(child->position(), Vector3(world[3]), 1e-4f);
    const Vector3 want(glm::inverse(world) * Vector4(probe, 1));
    ExpectNear(child->InverseTransformPoint(probe), want, 1e-4f);
  };
  // This first ask also fills the kept inverse. Each check does the same for the edit after it;
  // without them there would be no old inverse to serve by mistake.
  expectFresh("start");
  child->SetLocalRotation(Quat::Euler({0, 30, 0}));
  expectFresh("own turn");
  root->SetPositionAndRotation({5, 0, -5}, Quat::Euler({10, 0, 0}));
  expectFresh("parent moved");
  root->SetLocalScale({2, 2, 2});
  expectFresh("parent scaled");
  Transform* other = GameObject::Create("other")->transform();
  other->SetPosition({-40, 3, 0});
  // With false the local pose is kept, so the world pose jumps to the new parent and the old
  // inverse becomes wrong.
  child->SetParent(other, false);
  expectFresh("new parent");
  // Whatever the parents are, an object's own position is the origin of its own space.
  ExpectNear(child->InverseTransformPoint(child->position()), {0, 0, 0}, 1e-5f);
}

// Random edits and reads on a small tree, against the full products worked out from the
// locals: stale matrices must never be served, however the edits and reads interleave, and
// a version must change exactly when the transform or an ancestor changed, never repeating.
TEST_F(TransformTest, RandomEditsAndReadsKeepMatricesAndVersionsTrue) {
  std::vector<Transform*> nodes{GameObject::Create("root")->transform()};
  // Each entry is the index of that node's parent and is smaller than the node's own, so the
  // parent is already made. The tree starts as two branches, 0-1-3-4 and 0-2-5-6.
  const int parentOf[] = {-1, 0, 0, 1, 3, 2, 5};
  for (int i = 1; i < 7; ++i) nodes.push_back(GameObject::Create("n", nodes[parentOf[i]])->transform());
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> pos(-50, 50), unit(-1, 1), scale(0.5f, 2);
  auto pick = [&] { return nodes[std::uniform_int_distribution<int>(0, 6)(rng)]; };
  auto worldOf = [](const Transform* t) {
    std::vector<const Transform*> chain;
    // Inserting at the front puts the root first, so the product below runs from the root down,
    // the grouping an exact comparison needs.
    for (; t; t = t->parent()) chain.insert(chain.begin(), t);
    Matrix4 m = ReferenceLocal({chain[0]->localPosition(), chain[0]->localRotation(), chain[0]->localScale()});
    for (size_t i = 1; i < chain.size(); ++i) {
      m = m * ReferenceLocal({chain[i]->localPosition(), chain[i]->localRotation(), chain[i]->localScale()});
    }
    return m;
  };
  // seen collects the versions each node has left behind, and last holds its current one.
  std::vector<std::vector<unsigned>> seen(nodes.size());
  std::vector<unsigned> last(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) last[i] = nodes[i]->version();
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    Transform* t = pick();
    const int op = std::uniform_int_distribution<int>(0, 6)(rng);
    bool edited = op <= 3;  // whether T's subtree must see a new version
    switch (op) {
      case 0: t->SetLocalPosition({pos(rng), pos(rng), pos(rng)}); break;
      case 1: t->SetLocalRotation(Quaternion(unit(rng), unit(rng), unit(rng), unit(rng))); break;
      case 2: t->SetLocalScale({scale(rng), scale(rng), scale(rng)}); break;
      case 3: t->SetPositionAndRotation({pos(rng), pos(rng), pos(rng)}, Quaternion(unit(rng), unit(rng), unit(rng), unit(rng))); break;
      case 4: {
        Transform* p = pick();
        // IsChildOf is also true for the object itself, so picking T as its own parent ends up
        // here too.
        if (p->IsChildOf(t)) p = nullptr;  // no cycles: hang it from the top instead
        // Worked out before SetParent, because afterwards the parent would equal p in any case.
        edited = p != t->parent();          // the same parent again changes nothing
        t->SetParent(p, false);
        break;
      }
      case 5: t->SetAsFirstSibling(); break;
      // About one step in seven lands here, so several edits can pile up before a matrix is read.
      default: {  // a read, which changes nothing
        const Matrix4 want = worldOf(t);
        ExpectSameMatrix(t->localToWorldMatrix(), want, "world");
        const Vector3 probe(pos(rng), pos(rng), pos(rng));
        const Vector3 got = t->InverseTransformPoint(probe), wantPoint(glm::inverse(want) * Vector4(probe, 1));
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(SameValue(got[k], wantPoint[k])) << "point " << k;
        break;
      }
    }
    // Every node is checked after every step, reads included, so a version that changes on a mere
    // read or outside T's subtree is caught.
    for (size_t i = 0; i < nodes.size(); ++i) {
      // For an edit, T and everything below it must change; reparenting leaves that subtree itself
      // intact, so asking afterwards is fine. Moving T to first sibling changes T alone, and only
      // when it has a parent.
      const bool touched = edited ? nodes[i]->IsChildOf(t) : (op == 5 && t->parent() && nodes[i] == t);
      const unsigned v = nodes[i]->version();
      EXPECT_EQ(v != last[i], touched) << "node " << i << " after op " << op;
      if (v != last[i]) {
        EXPECT_EQ(std::count(seen[i].begin(), seen[i].end(), v), 0) << "node " << i << " repeats a version";
        // The version being left goes into the list, so a return to it later is caught as a
        // repeat.
        seen[i].push_back(last[i]);
        last[i] = v;
      }
    }
  }
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform* t = GameObject::Create("cam")->transform();
  t->SetPosition({0, 0, 0});
  t->LookAt(Vector3(10, 0, 10));
  ExpectNear(t->forward(), Vec3::Normalized({1, 0, 1}));
  // Equal x and z put the target halfway between forward and right, hence 45 degrees. It lies
  // level with the object, so up stays straight.
  EXPECT_NEAR(t->eulerAngles().y, 45.0f, 1e-3f);
  ExpectNear(t->up(), Vec3::up);
}

TEST_F(TransformTest, SignedAngleIsPositiveTurningRight) {
  // The axis given last sets the sign: about up, forward to right is positive, the same sense as a
  // positive yaw.
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90.0f, 1e-4f);
}

TEST_F(TransformTest, ParentingCannotMakeACycle) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  a->transform()->SetParent(b->transform());
  // b already hangs from a, so the request is dropped without an error and a stays at the top.
  EXPECT_EQ(a->transform()->parent(), nullptr);
}

}  // namespace
}  // namespace dm

// Skid-mark sections: strip joining, spacing, intensity and the reuse of old sections.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "engine/core/game_object.h"
#include "engine/render/skid_marks.h"

namespace dm {
namespace {

class SkidMarksTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    marks = GameObject::Create("SkidMarks")->AddComponent<SkidMarks>();
  }
  // A wheel sliding straight along +z from Z0 for N sections, 0.5 m apart.
  int Slide(float x, float z0, int n, int last = -1) {
    for (int i = 0; i < n; ++i) last = marks->AddSkidMark({x, 0, z0 + i * 0.5f}, Vec3::up, 1, last);
    return last;
  }
  SkidMarks* marks = nullptr;
};

TEST_F(SkidMarksTest, ConsecutiveSectionsJoinIntoOneStripPerWheel) {
  EXPECT_EQ(SkidMarks::instance.Get(), marks);
  Slide(0, 0, 5);
  Slide(3, 0, 4);
  EXPECT_EQ(marks->sectionCount(), 9);
  EXPECT_EQ(marks->segmentCount(), 4 + 3);
  EXPECT_EQ(marks->mesh()->triangleCount(), 7 * 2);
  // The strip is markWidth wide, across the direction of travel, raised off the ground.
  const auto& s = marks->sections()[1];
  EXPECT_NEAR(glm::distance(s.left, s.right), marks->markWidth, 1e-5f);
  EXPECT_NEAR(s.left.z, s.right.z, 1e-5f);
  EXPECT_NEAR(s.position.y, marks->groundOffset, 1e-6f);
}

TEST_F(SkidMarksTest, IntensityAndSpacingRules) {
  struct Case {
    const char* what;
    Vector3 pos;
    float intensity;
    int expected;  // -2: a new index
  };
  int first = marks->AddSkidMark({0, 0, 0}, Vec3::up, 0.5f, -1);
  const Case cases[] = {
      {"below zero adds nothing", {0, 0, 1}, -0.1f, -1},
      {"closer than minDistance keeps the last index", {0, 0, 0.05f}, 1, first},
      {"far enough adds a section", {0, 0, 1}, 3, -2},
  };
  for (const Case& c : cases) {
    int got = marks->AddSkidMark(c.pos, Vec3::up, c.intensity, first);
    if (c.expected == -2) {
      EXPECT_NE(got, first) << c.what;
      EXPECT_GE(got, 0) << c.what;
      EXPECT_FLOAT_EQ(marks->sections()[got].intensity, 1.0f) << "intensity is clamped to 1";
    } else {
      EXPECT_EQ(got, c.expected) << c.what;
    }
  }
  EXPECT_EQ(marks->sectionCount(), 2);
}

TEST_F(SkidMarksTest, AStripWhoseStartWasOverwrittenDoesNotStretchAcrossTheTrack) {
  marks->maxMarks = 8;
  auto noQuadSpansBothWheels = [&] {
    for (const Vector3& v : marks->mesh()->vertices()) {
      if (v.x > 1 && v.x < 49) return false;
    }
    return true;
  };
  int wheelA = Slide(0, 0, 2);  // slots 0, 1
  Slide(50, 0, 7);              // slots 2..7, then 0: wheel A's first section is reused
  EXPECT_EQ(marks->segmentCount(), 6) << "wheel B's six joints; A's joint to its lost section is dropped";
  EXPECT_TRUE(noQuadSpansBothWheels());
  // Wheel A carries on: its sections overwrite B's oldest; B's broken joint goes, A's new one counts.
  wheelA = Slide(0, 1, 2, wheelA);
  EXPECT_EQ(marks->segmentCount(), 6);
  EXPECT_TRUE(noQuadSpansBothWheels());

  const int fresh = marks->AddSkidMark({0, 0, 9}, Vec3::up, 1, 12345);
  ASSERT_GE(fresh, 0);
  EXPECT_EQ(marks->sections()[fresh].lastIndex, -1) << "an index never handed out starts a new strip";
}

}  // namespace
}  // namespace dm

// Layouts at and past the generator's limits: a lap shorter than the smoothing windows, a lap
// too long to load quickly, and a load stopped part way.
#include <gtest/gtest.h>

#include <cmath>

#include "content/track/centre_line.h"
#include "content/track/road_profile.h"
#include "content/track/track_generator.h"
#include "content/track/track_layout.h"

namespace dm::content {
namespace {

// The tests build square layouts, some broken on purpose, and run them through the centre line,
// the road profile, GenerateTrack and LayoutProblems. A refused or stopped load has to show up as
// a failure text with no triangles, never as a partial track. The stop callback doubles as a
// probe, since its call count shows how often the generator asks. Square splits each side into
// equal steps, so Square(300, 4) gives 16 points 75 m apart.
TrackLayout Square(float side, int pointsPerSide = 1) {
  TrackLayout l;
  l.name = "Square";
  const Vector3 corners[] = {{0, 0, 0}, {side, 0, 0}, {side, 0, side}, {0, 0, side}};
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < pointsPerSide; ++k) {
      // k stops short of pointsPerSide, so each corner is added once, as the start of its own
      // side. The modulo joins the last side back to corner 0.
      l.points.push_back(Vec3::LerpUnclamped(corners[c], corners[(c + 1) % 4], float(k) / pointsPerSide));
    }
  }
  return l;
}

TEST(WrapIndex, WrapsAnyReachIntoTheLap) {
  EXPECT_EQ(WrapIndex(-1, 8), 7);
  // -20 needs three laps added (-20 + 24 = 4); adding one lap would still leave -12.
  EXPECT_EQ(WrapIndex(-20, 8), 4) << "a window wider than the lap";
  EXPECT_EQ(WrapIndex(36, 8), 4);
  EXPECT_EQ(WrapIndex(0, 1), 0);
}

// The smoothing windows (about 4 m of curvature, 12 m of kerb, 9 m before and 36 m after a
// gravel trap, 10 m of barrier easing) once indexed below zero on a lap shorter than they are,
// reading and writing outside the arrays.
TEST(TrackLimits, ALapShorterThanTheSmoothingWindowsStaysInsideItsSamples) {
  TrackLayout tiny = Square(0.5f);
  CentreLine line = CentreLine::FromControlPoints(tiny.points, 0);
  ASSERT_EQ(line.Samples().size(), 8u) << "the fewest samples a line has";
  for (const LinePoint& p : line.Samples()) {
    EXPECT_TRUE(std::isfinite(p.curvature));
    // A circle 2 m round has a radius of about 0.32 m and a curvature of about 3.1, so 1 leaves
    // ample room.
    EXPECT_GT(std::fabs(p.curvature), 1.0f) << "a loop of a couple of metres bends hard everywhere";
  }
  RoadProfile profile(tiny, line);
  const float base = profile.halfWidth() + RoadProfile::kKerbWidth + tiny.shoulderWidth;
  const float wide = profile.halfWidth() + RoadProfile::kKerbWidth + RoadProfile::kGravelWidth;
  // The loop bends one way throughout, so the sign at one sample tells which side is the outside
  // for all eight.
  const bool right = line.Samples()[0].curvature > 0;
  for (int i = 0; i < 8; ++i) {
    const RoadSection& s = profile.At(i);
    EXPECT_TRUE(s.kerb);
    EXPECT_FLOAT_EQ(right ? s.barrierLeft : s.barrierRight, wide) << "the trap runs all round the outside";
    EXPECT_FLOAT_EQ(right ? s.barrierRight : s.barrierLeft, base);
  }
}

TEST(TrackLimits, TheGeneratorRefusesALayoutOutsideTheLimitsInsteadOfGrindingOnIt) {
  struct Case {
    const char* what;
    TrackLayout layout;
    const char* expect;
  };
  TrackLayout far = Square(200);
  far.points[2] = Vector3(1e6f, 0, 1e6f);
  // 4 sides of 101 points make the 404 that the message must quote.
  TrackLayout many = Square(2000, 101);
  const Case cases[] = {
      {"a 20 m lap", Square(5), "the lap through the points is 20 m"},
      {"a point 1e6 m away", far, "point 2 lies outside"},
      {"404 points", many, "at most 400 points, not 404"},
      {"three points", [] {
         TrackLayout l = Square(200);
         l.points.pop_back();
         return l;
       }(), "at least 4"},
  };
  for (const Case& c : cases) {
    TrackGeometry g = GenerateTrack(c.layout);
    EXPECT_NE(g.failure.find(c.expect), std::string::npos) << c.what << ": " << g.failure;
    EXPECT_EQ(g.TriangleCount(), 0u) << c.what;
    // A refused layout reports its failure alone, with no follow-on complaints about the empty
    // geometry.
    EXPECT_EQ(LayoutProblems(c.layout, g), std::vector<std::string>{g.failure}) << c.what;
  }
}

TEST(TrackLimits, AStopRequestEndsALoadPartWayAndLeavesNoHalfTrack) {
  TrackLayout layout = Square(300, 4);
  // The layout must be within the limits, or the failure below could come from a refusal instead
  // of the stop.
  ASSERT_EQ(LayoutLimitProblem(layout), "");
  int asked = 0;
  // Answers false twice and true on the third call, so the load ends after some stages have
  // already been allowed to run.
  TrackGeometry stopped = GenerateTrack(layout, [&] { return ++asked >= 3; });
  EXPECT_EQ(stopped.failure, "the load was stopped");
  EXPECT_EQ(stopped.TriangleCount(), 0u);
  EXPECT_TRUE(stopped.racingLine.empty());
  EXPECT_EQ(asked, 3) << "nothing more is asked once the load stops";

  int checks = 0;
  // The count is never below zero, so this callback counts the questions without ever stopping the
  // load.
  TrackGeometry whole = GenerateTrack(layout, [&] { return ++checks < 0; });
  EXPECT_EQ(whole.failure, "");
  EXPECT_GT(whole.TriangleCount(), 1000u);
  EXPECT_GE(checks, 6) << "asked between every stage";
  int problemChecks = 0;
  LayoutProblems(layout, whole, [&] { return ++problemChecks > 0; });
  EXPECT_EQ(problemChecks, 1) << "the overlap search stops at the first check";
}

}  // namespace
}  // namespace dm::content

// Layout files: bad documents are refused with a reason; the shipped list is complete.
#include <gtest/gtest.h>

#include "content/track/environment.h"
#include "content/track/track_layout.h"
#include "engine/core/log.h"

namespace dm::content {
namespace {

// Tests the layout parser from both sides. Each BadLayout case feeds it one faulty document and
// expects no layout, plus an error holding the reason and the layout's name. The plain tests then
// show what is forgiven, an unknown environment, and how a point's numbers map to coordinates, and
// finally load the shipped layouts as a set.
struct BadLayout {
  const char* what;
  const char* json;
  const char* reason;
};

class BadLayoutTest : public ::testing::TestWithParam<BadLayout> {};

TEST_P(BadLayoutTest, IsRefusedWithItsReason) {
  LayoutResult r = ParseTrackLayout(GetParam().json, "Broken");
  EXPECT_FALSE(r.layout.has_value());
  EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("Broken"), std::string::npos) << "the message names the layout";
}

// Points are numbered from 0, so with four points finishAt 4 is one past the end. The seed
// 4294967298 is 2^32 + 2 and would become 2 if cut to 32 bits. The size limits work at two levels:
// a point too far out is refused by itself, while the 32 km lap has corners that each pass and is
// caught only by its total, four sides of 8000 m. The 20 m lap, four sides of 5 m, fails the same
// check from below.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BadLayoutTest,
    ::testing::Values(
        BadLayout{"not json", "{ points: ", "line 1, column 3: not valid JSON"},
        BadLayout{"an array", "[1, 2]", "not a JSON object"},
        BadLayout{"no points", R"({"roadWidth": 12})", "field 'points': is missing"},
        BadLayout{"three points", R"({"points": [[0,0],[100,0],[100,100]]})", "at least 4 and at most 400 points"},
        BadLayout{"a point of text", R"({"points": [[0,0],[100,"a"],[100,100],[0,100]]})", "point 1: [x, z]"},
        BadLayout{"a point of four numbers", R"({"points": [[0,0],[100,0,1,2],[100,100],[0,100]]})",
                  "point 1: every point is [x, z] or [x, z, elevation]"},
        BadLayout{"road too narrow", R"({"roadWidth": 3, "points": [[0,0],[100,0],[100,100],[0,100]]})",
                  "field 'roadWidth': must be a number from 8 to 24"},
        BadLayout{"road width of text", R"({"roadWidth": "wide", "points": [[0,0],[100,0],[100,100],[0,100]]})",
                  "field 'roadWidth': must be a number"},
        BadLayout{"environment a number", R"({"environment": 3, "points": [[0,0],[100,0],[100,100],[0,100]]})",
                  "field 'environment': must be a string"},
        BadLayout{"negative seed", R"({"seed": -1, "points": [[0,0],[100,0],[100,100],[0,100]]})", "field 'seed'"},
        BadLayout{"seed past 32 bits", R"({"seed": 4294967298, "points": [[0,0],[100,0],[100,100],[0,100]]})",
                  "field 'seed'"},
        BadLayout{"scenery density 9", R"({"sceneryDensity": 9, "points": [[0,0],[100,0],[100,100],[0,100]]})",
                  "field 'sceneryDensity'"},
        BadLayout{"finish off the list", R"({"finishAt": 4, "points": [[0,0],[100,0],[100,100],[0,100]]})",
                  "field 'finishAt': is not a point index"},
        // A lap shorter than the generator's smoothing windows once wrapped them below zero.
        BadLayout{"a 20 m lap", R"({"points": [[0,0],[5,0],[5,5],[0,5]]})", "the lap through the points is 20 m"},
        // One point dragged far away: 1e4 m took 48 s to load, 5e4 m never ended, 1e6 m ran out of memory.
        BadLayout{"a point 1e4 m away", R"({"points": [[0,0],[10000,0],[100,100],[0,100]]})", "point 1: [x, z] within"},
        BadLayout{"a point 5e4 m away", R"({"points": [[0,0],[100,0],[100,50000],[0,100]]})", "point 2: [x, z] within"},
        BadLayout{"a point 1e6 m away", R"({"points": [[0,0],[100,0],[100,100],[1e6,100]]})", "point 3: [x, z] within"},
        BadLayout{"a point 1e4 m up", R"({"points": [[0,0],[100,0,1e4],[100,100],[0,100]]})", "elevation within"},
        BadLayout{"a lap of 32 km", R"({"points": [[-4000,-4000],[4000,-4000],[4000,4000],[-4000,4000]]})",
                  "the lap through the points is 32000 m"}),
    [](const auto& test) {
      std::string n = test.param.what;
      // Test names may hold only letters, digits and underscores, so two cases must not differ in
      // punctuation alone.
      for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return n;
    });

TEST(TrackLayout, UnknownEnvironmentFallsBackToDesertWithAWarning) {
  Log::SetEcho(false);
  // Empties the log first, so the warning looked for at the end can only come from this parse.
  Log::ClearHistory();
  LayoutResult r = ParseTrackLayout(R"({"environment": "moon", "points": [[0,0],[100,0],[100,100,3],[0,100]]})", "Moon");
  // Echo is switched back on before the ASSERT, which would otherwise leave it off for later tests
  // when it fails.
  Log::SetEcho(true);
  ASSERT_TRUE(r.layout.has_value()) << r.error;
  // The layout holds the replacement name, so code that reads it later does not meet "moon" again.
  EXPECT_EQ(r.layout->environment, "desert");
  EXPECT_EQ(r.layout->name, "Moon");
  EXPECT_FLOAT_EQ(r.layout->points[2].y, 3.0f) << "the third number of a point is its elevation";
  // The second number of a point is z, not y: [100, 100, 3] becomes x 100, y 3, z 100.
  EXPECT_FLOAT_EQ(r.layout->points[2].z, 100.0f);
  EXPECT_TRUE(Log::Contains("unknown environment 'moon'"));
}

TEST(TrackLayout, TheShippedListHasAtLeastEightLayoutsInSixEnvironments) {
  std::vector<TrackLayout> all = LoadAllTrackLayouts();
  ASSERT_GE(all.size(), 8u);
  std::set<std::string> envs, names;
  for (const TrackLayout& l : all) {
    envs.insert(l.environment);
    names.insert(l.name);
  }
  // A set drops duplicates, so a name used twice would make it smaller than the list. Track
  // lookups by name depend on this.
  EXPECT_EQ(names.size(), all.size()) << "scene names are unique";
  EXPECT_GE(envs.size(), 6u);
}

}  // namespace
}  // namespace dm::content

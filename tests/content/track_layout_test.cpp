// Layout files: bad documents are refused with a reason; the shipped list is complete.
#include <gtest/gtest.h>

#include "content/track/environment.h"
#include "content/track/track_layout.h"
#include "engine/core/log.h"

namespace dm::content {
namespace {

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

INSTANTIATE_TEST_SUITE_P(
    Layouts, BadLayoutTest,
    ::testing::Values(BadLayout{"not json", "{ points: ", "not a JSON object"},
                      BadLayout{"an array", "[1, 2]", "not a JSON object"},
                      BadLayout{"no points", R"({"roadWidth": 12})", "no \"points\""},
                      BadLayout{"three points", R"({"points": [[0,0],[10,0],[10,10]]})", "at least 4 points"},
                      BadLayout{"a point of text", R"({"points": [[0,0],[10,"a"],[10,10],[0,10]]})", "[x, z]"},
                      BadLayout{"road too narrow", R"({"roadWidth": 3, "points": [[0,0],[10,0],[10,10],[0,10]]})",
                                "roadWidth"},
                      BadLayout{"finish off the list", R"({"finishAt": 4, "points": [[0,0],[10,0],[10,10],[0,10]]})",
                                "finishAt"}),
    [](const auto& test) {
      std::string n = test.param.what;
      for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return n;
    });

TEST(TrackLayout, UnknownEnvironmentFallsBackToDesertWithAWarning) {
  Log::SetEcho(false);
  Log::ClearHistory();
  LayoutResult r = ParseTrackLayout(R"({"environment": "moon", "points": [[0,0],[100,0],[100,100,3],[0,100]]})", "Moon");
  Log::SetEcho(true);
  ASSERT_TRUE(r.layout.has_value()) << r.error;
  EXPECT_EQ(r.layout->environment, "desert");
  EXPECT_EQ(r.layout->name, "Moon");
  EXPECT_FLOAT_EQ(r.layout->points[2].y, 3.0f) << "the third number of a point is its elevation";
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
  EXPECT_EQ(names.size(), all.size()) << "scene names are unique";
  EXPECT_GE(envs.size(), 6u);
}

}  // namespace
}  // namespace dm::content

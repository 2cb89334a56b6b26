// The data tables the menu and the race read: levels, trucks, racer names, hints.
#include <gtest/gtest.h>

#include <set>

#include "content/levels/level_table.h"
#include "content/texts/text_lines.h"
#include "content/track/environment.h"
#include "content/track/track_layout.h"
#include "content/truck/truck_settings.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace dm::content {
namespace {

// Checks the shipped table as a whole: rows in level order, each on an existing track, rewards
// rising strictly and difficulty never falling. A new or moved row has to fit between its
// neighbours.
TEST(LevelTable, ThirtyLevelsCoverEveryRaceKindOnShippedTracksWithARisingDifficulty) {
  std::vector<LevelRow> levels = LoadLevelTable();
  ASSERT_EQ(levels.size(), 30u);
  std::vector<std::string> tracks = ListTrackLayouts();
  std::set<RaceType> kinds;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelRow& l = levels[i];
    SCOPED_TRACE("level " + std::to_string(i + 1));
    // Level numbers start at 1 while the rows start at 0, so the first row must be level 1.
    EXPECT_EQ(l.level, static_cast<int>(i) + 1);
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), l.sceneName), tracks.end()) << l.sceneName;
    // The parser drops a row whose price is not a multiple of 4, and the row count above would
    // then come out short.
    EXPECT_EQ(l.price % 4, 0);
    EXPECT_GT(l.price, 0);
    EXPECT_FALSE(l.name.empty());
    // Ten grid slots: up to nine opponents fit.
    EXPECT_LE(l.aiCount, 9);
    // Time trials and drift events are driven alone, so a row with opponents would be wrong.
    if (l.raceType == RaceType::TimeTrial || l.raceType == RaceType::Drift) {
      EXPECT_EQ(l.aiCount, 0);
    }
    // The player counts as a racer too: with 5 opponents there are 6 racers, and 5 laps that each
    // remove one leave a single winner.
    if (l.raceType == RaceType::LapKnockout) {
      EXPECT_EQ(l.laps, l.aiCount) << "a knock-out runs racers - 1 laps";
    }
    if (i > 0) {
      EXPECT_GT(l.price, levels[i - 1].price) << "rewards grow";
      // Equal difficulty is allowed from one level to the next, a drop is not. The comparison uses
      // the enum's numbers, so the enumerators must stay declared from easiest to hardest.
      EXPECT_GE(static_cast<int>(l.aiDifficulty), static_cast<int>(levels[i - 1].aiDifficulty));
    }
    kinds.insert(l.raceType);
  }
  EXPECT_EQ(kinds.size(), 7u);
  EXPECT_EQ(levels.front().aiDifficulty, AiDifficulty::Easy);
  EXPECT_EQ(levels.back().aiDifficulty, AiDifficulty::Hard);
}

// A bad row costs only itself: the rows around it still load, and the reasons are gathered in one
// error text. Rows are counted from 0 there, so "level row 1" is the second one.
TEST(LevelTable, BadRowsAreLeftOutAndNamed) {
  LevelTableResult r = ParseLevelTable(R"({"levels": [
    {"sceneName": "DustBowl", "raceType": "Circuit", "price": 200},
    {"sceneName": "DustBowl", "raceType": "Rally", "price": 200},
    {"sceneName": "DustBowl", "raceType": "Drift", "price": 202},
    {"raceType": "Drift", "price": 200},
    {"sceneName": "DustBowl", "raceType": "Circuit", "aiDifficulty": "Medium", "price": 200},
    {"sceneName": "Mesa", "raceType": "Elimination", "aiDifficulty": "Meduim", "price": 400}]})");
  // Rows 0 and 5 survive, which makes the Mesa row number 1 in the result.
  ASSERT_EQ(r.levels.size(), 2u);
  // The file format uses "Meduim", and the correctly spelled "Medium" is refused as unknown.
  // Changing the name in the parser alone would drop the rows that use it.
  EXPECT_EQ(r.levels[1].aiDifficulty, AiDifficulty::Meduim) << "the stored spelling";
  EXPECT_EQ(r.levels[1].raceType, RaceType::Elimination);
  for (const char* why : {"levels.json: level row 1 ('DustBowl'), field 'raceType': unknown name 'Rally'",
                          "level row 2 ('DustBowl'), field 'price': must be a multiple of 4",
                          "level row 3, field 'sceneName': is missing",
                          "level row 4 ('DustBowl'), field 'aiDifficulty': unknown name 'Medium'"}) {
    EXPECT_NE(r.error.find(why), std::string::npos) << r.error;
  }
  // Valid JSON of the wrong shape, a bare array without the "levels" object, is reported as an
  // error too.
  EXPECT_FALSE(ParseLevelTable("[]").error.empty());
}

// Levels 1 and 12 both race on the Dust Bowl, so the selected one wins there. Crossover's first
// level is 5, and it is used when the selected level races elsewhere. The expected numbers come
// from the shipped table and move with it.
TEST(LevelTable, ARaceSceneRunsAsTheLevelBeingRacedWhenItIsThereElseAsItsFirstLevel) {
  const std::vector<LevelRow> levels = LoadLevelTable();
  const struct {
    const char* scene;
    int current, expected;  // expected 0: no level races there
  } cases[] = {{"DustBowl", 1, 1}, {"DustBowl", 12, 12}, {"Crossover", 1, 5}, {"Crossover", 12, 5}, {"Menu", 1, 0}};
  for (const auto& c : cases) {
    const LevelRow* row = LevelOnScene(levels, c.scene, c.current);
    EXPECT_EQ(row ? row->level : 0, c.expected) << c.scene << " with level " << c.current << " selected";
  }
}

// Each truck is compared with the one before it, so the order of the rows matters: price, overall
// figure and top speed must all rise. Every bar has to stay between 0 and 1.
TEST(TruckTable, SixTrucksWhoseBarsFollowTheirFigures) {
  std::vector<TruckSettings> trucks = LoadTruckTable();
  ASSERT_GE(trucks.size(), 6u);
  std::set<std::string> ids;
  for (size_t i = 0; i < trucks.size(); ++i) {
    ShowroomStats s = ComputeShowroomStats(trucks[i]);
    SCOPED_TRACE(trucks[i].resourceName);
    ids.insert(trucks[i].resourceName);
    for (float v : {s.speed, s.acceleration, s.handling, s.braking}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
    if (i > 0) {
      // The showroom runs from the cheapest, slowest truck to the dearest, quickest one.
      EXPECT_GT(trucks[i].price, trucks[i - 1].price);
      EXPECT_GT(s.Overall(), ComputeShowroomStats(trucks[i - 1]).Overall());
      EXPECT_GT(s.speed, ComputeShowroomStats(trucks[i - 1]).speed) << "top speed rises along the showroom";
    }
  }
  // A repeated resourceName would make the set smaller than the table. Names must be unique
  // because stored looks are saved under them.
  EXPECT_EQ(ids.size(), trucks.size());
  EXPECT_EQ(trucks.front().price, 0) << "the first truck is free";
}

// Each case raises one figure of a default truck and looks at one bar, picked through a pointer to
// member. The default truck must leave room at the top of its bars, since a full bar could not
// rise.
TEST(TruckTable, StatisticsMoveWithTheFigureTheyStandFor) {
  TruckSettings base;
  struct Case {
    const char* what;
    void (*change)(TruckSettings&);
    float ShowroomStats::*bar;
  };
  const Case cases[] = {
      {"top speed", [](TruckSettings& t) { t.topSpeed += 10; }, &ShowroomStats::speed},
      {"engine torque", [](TruckSettings& t) { t.engineTorque += 200; }, &ShowroomStats::acceleration},
      {"grip", [](TruckSettings& t) { t.grip += 0.1f; }, &ShowroomStats::handling},
      {"steer angle", [](TruckSettings& t) { t.maxSteerAngle += 5; }, &ShowroomStats::handling},
      {"brake torque", [](TruckSettings& t) { t.brakeTorque += 500; }, &ShowroomStats::braking},
  };
  for (const Case& c : cases) {
    TruckSettings more = base;
    c.change(more);
    EXPECT_GT(ComputeShowroomStats(more).*c.bar, ComputeShowroomStats(base).*c.bar) << c.what;
  }
  TruckSettings heavy = base;
  // Half as much mass again lowers three of the bars. Speed is compared for exact equality, so
  // mass must not enter that bar at all.
  heavy.mass *= 1.5f;
  ShowroomStats h = ComputeShowroomStats(heavy), b = ComputeShowroomStats(base);
  EXPECT_LT(h.acceleration, b.acceleration);
  EXPECT_LT(h.handling, b.handling);
  EXPECT_LT(h.braking, b.braking);
  EXPECT_EQ(h.speed, b.speed);
}

// The first row gives only a name and a mass and is still accepted, so other fields may be left
// out. A missing name or a single gear drops the row, and rows are counted from 0 in the message.
TEST(TruckTable, ABrokenRowIsLeftOutWithItsReason) {
  TruckTableResult r = ParseTruckTable(R"({"trucks": [
    {"resourceName": "Ok", "mass": 1800},
    {"mass": 1800},
    {"resourceName": "Tiny", "numberOfGears": 1}]})");
  ASSERT_EQ(r.trucks.size(), 1u);
  EXPECT_NE(r.error.find("trucks.json: truck 1, field 'resourceName': is missing"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("truck 2 ('Tiny'), field 'numberOfGears'"), std::string::npos) << r.error;
}

TEST(RacerNames, FortyInventedNamesOneALine) {
  auto text = Resources::LoadText("RacerNames");
  ASSERT_TRUE(text.has_value());
  std::vector<std::string> lines = SplitLines(*text);
  // The set keeps one copy of each name, so a smaller size than the line count means a name occurs
  // twice.
  std::set<std::string> unique(lines.begin(), lines.end());
  EXPECT_GE(lines.size(), 40u);
  EXPECT_EQ(unique.size(), lines.size()) << "no name twice";
  // The race reads every line, empty ones included, so the file has none.
  for (const std::string& l : lines) EXPECT_FALSE(l.empty());
}

TEST(TextLines, HintsAndHelpTextsLoadAndAMissingResourceFallsBack) {
  EXPECT_GE(LoadingHints().size(), 10u);
  EXPECT_GE(HelpTexts().size(), 3u);
  // The warning is expected here, so it is kept off the console. The log history still records it,
  // which the Contains check below relies on.
  Log::SetEcho(false);
  std::vector<std::string> lines = LoadLines("NoSuchHints", {"fallback"});
  Log::SetEcho(true);
  EXPECT_EQ(lines, std::vector<std::string>{"fallback"});
  EXPECT_TRUE(Log::Contains("'NoSuchHints' has no lines"));
  // Both line endings are accepted and the empty line in the middle is kept, giving four entries
  // rather than three.
  EXPECT_EQ(SplitLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
}

}  // namespace
}  // namespace dm::content

namespace dm::content {
namespace {

TEST(EnvironmentTable, EveryEnvironmentALayoutNamesIsShipped) {
  std::set<std::string> names;
  auto text = Resources::ReadFile(Resources::AssetPath("environments.json"));
  ASSERT_TRUE(text);
  EnvironmentTable table = ParseEnvironments(*text);
  // The parser leaves out a bad row and carries on, so without this check a broken environment
  // would only show up as a missing name.
  EXPECT_EQ(table.error, "");
  for (const Environment& e : table.environments) {
    names.insert(e.name);
    EXPECT_FALSE(e.scenery.empty()) << e.name;
  }
  std::vector<TrackLayout> layouts = LoadAllTrackLayouts();
  ASSERT_FALSE(layouts.empty());
  // An unknown name does not stop a race from loading, because the lookup falls back to the
  // desert. A misspelt environment in a layout would therefore go unnoticed without this line.
  for (const TrackLayout& layout : layouts) EXPECT_TRUE(names.count(layout.environment)) << layout.environment;
  EXPECT_GE(names.size(), 6u);
  EXPECT_TRUE(FindEnvironment("docks")->water);
}

// The first row is complete and is the only one kept. The other two lack many fields, but the test
// asks for the one with a bad value: 300 as a colour component, and a terrain named Lava.
TEST(EnvironmentTable, BadRowsAreLeftOutWithTheirReasonAndAnUnknownNameFallsBack) {
  const char* text = R"({"environments": [
    {"name": "ok", "terrain": "Flat", "relief": 1, "road": [1,2,3], "roadLine": [1,2,3], "kerbA": [1,2,3],
     "kerbB": [1,2,3], "shoulder": [1,2,3], "gravel": [1,2,3], "barrierA": [1,2,3], "barrierB": [1,2,3],
     "groundLow": [1,2,3], "groundHigh": [1,2,3], "groundSteep": [1,2,3], "sky": [1,2,3], "horizon": [1,2,3],
     "scenery": [["Rock", 1]]},
    {"name": "badColour", "terrain": "Flat", "relief": 1, "road": [1,2,300]},
    {"name": "badTerrain", "terrain": "Lava", "relief": 1}
  ]})";
  EnvironmentTable table = ParseEnvironments(text);
  ASSERT_EQ(table.environments.size(), 1u);
  EXPECT_EQ(table.environments[0].name, "ok");
  EXPECT_NE(table.error.find("environment 1 ('badColour'), field 'road'"), std::string::npos) << table.error;
  EXPECT_NE(table.error.find("environment 2 ('badTerrain'), field 'terrain'"), std::string::npos) << table.error;
  EXPECT_FALSE(ParseEnvironments("not json").error.empty());

  Log::SetEcho(false);
  // This lookup uses the shipped table, not the text parsed above, which has no desert.
  EXPECT_EQ(GetEnvironment("moon").name, "desert");
  EXPECT_TRUE(Log::Contains("Unknown environment 'moon'"));
  Log::SetEcho(true);
}

}  // namespace
}  // namespace dm::content

// The table reader: a field of the wrong type, an overflowing number or a figure out of range
// leaves its row out with a line naming the file, the row and the field, and never throws.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/levels/level_table.h"
#include "content/track/environment.h"
#include "content/truck/truck_settings.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/game_names.h"

namespace dm::content {
namespace {
using nlohmann::json;

// Tests the three JSON table parsers through one shared path. GoodRow gives a row that its table
// accepts, a case patches one field of it, and ReadOne turns the row into a document, parses it
// and reduces the result to a row count and an error text. The plain tests after that cover syntax
// errors, defaults and stored enum names. The last two cover the environment set built on a parsed
// table, above all the desert it falls back to when a name or a row is not there.
enum class Table { Levels, Trucks, Environments };

// A row each table reads cleanly; a case patches one field of it.
json GoodRow(Table t) {
  // The rows differ in size because the tables differ in what they demand: a truck reads with a
  // name alone, while an environment row spells out its colours, and taking one away is an error.
  switch (t) {
    case Table::Levels:
      return json::parse(R"({"sceneName": "DustBowl", "raceType": "Circuit", "price": 200})");
    case Table::Trucks:
      return json::parse(R"({"resourceName": "Mule"})");
    case Table::Environments:
      return json::parse(R"({"name": "moor", "terrain": "Hills", "relief": 5, "road": [1,2,3], "roadLine": [1,2,3],
        "kerbA": [1,2,3], "kerbB": [1,2,3], "shoulder": [1,2,3], "gravel": [1,2,3], "barrierA": [1,2,3],
        "barrierB": [1,2,3], "groundLow": [1,2,3], "groundHigh": [1,2,3], "groundSteep": [1,2,3], "sky": [1,2,3],
        "horizon": [1,2,3], "scenery": [["Rock", 1]]})");
  }
  return {};
}

// What the three result types have in common, so that one test body can check any of the tables.
struct Read {
  std::size_t rows;
  std::string error;
};

Read ReadOne(Table t, const json& row) {
  switch (t) {
    case Table::Levels: {
      // The braces around row make an array of one, and the outer pair an object with one key:
      // {"levels": [row]}. Dumping it to text sends the row through the real parser. No file name
      // is passed, so the "levels.json" expected in the errors is the parser's default.
      LevelTableResult r = ParseLevelTable(json{{"levels", {row}}}.dump());
      return {r.levels.size(), r.error};
    }
    case Table::Trucks: {
      TruckTableResult r = ParseTruckTable(json{{"trucks", {row}}}.dump());
      return {r.trucks.size(), r.error};
    }
    case Table::Environments: {
      EnvironmentTable r = ParseEnvironments(json{{"environments", {row}}}.dump());
      return {r.environments.size(), r.error};
    }
  }
  return {};
}

struct BadField {
  // Becomes the test's name once spaces are replaced, so it must stay unique within the list.
  const char* what;
  Table table;
  const char* patch;   // merged into the good row; null removes a field
  const char* expect;  // part of the error line
};

// Adds nothing to the gtest base; it ties the cases to a suite name.
class BadFieldTest : public ::testing::TestWithParam<BadField> {};

TEST_P(BadFieldTest, LeavesTheRowOutNamingFileRowAndField) {
  const BadField& c = GetParam();
  json row = GoodRow(c.table);
  // The unpatched row must read first. Otherwise a mistake in GoodRow would drop the row too, and
  // the case would pass or fail for the wrong reason.
  ASSERT_EQ(ReadOne(c.table, row).rows, 1u) << ReadOne(c.table, row).error;
  // A merge patch replaces a whole value, arrays included, and adds a key that is not there:
  // {"mass": "heavy"} gives the truck row a mass it did not have.
  row.merge_patch(json::parse(c.patch));
  // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a scope of its own
  // and r is needed afterwards.
  Read r;
  ASSERT_NO_THROW(r = ReadOne(c.table, row));
  EXPECT_EQ(r.rows, 0u);
  // Only a part of the message is compared. One case for each table spells out the file and row
  // prefix; the others check the field and, in many cases, the reason.
  EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
}

// The large whole numbers are picked so that cutting them to 32 bits would give an acceptable
// value. The price 4294967496 is 2^32 + 200 and would become 200, the price in the good row; the
// gear count 4294967298 is 2^32 + 2 and would become 2, the lowest allowed. Those cases therefore
// fail if the range is checked after narrowing instead of before. The price 202 is in range but
// leaves 2 when divided by 4.
INSTANTIATE_TEST_SUITE_P(
    Tables, BadFieldTest,
    ::testing::Values(
        BadField{"level race kind unknown", Table::Levels, R"({"raceType": "Rally"})",
                 "levels.json: level row 0 ('DustBowl'), field 'raceType': unknown name 'Rally'"},
        BadField{"level race kind a number", Table::Levels, R"({"raceType": 2})", "field 'raceType': must be a name"},
        BadField{"level difficulty misspelt", Table::Levels, R"({"aiDifficulty": "Medium"})",
                 "field 'aiDifficulty': unknown name 'Medium'"},
        BadField{"level without scene", Table::Levels, R"({"sceneName": null})", "field 'sceneName': is missing"},
        BadField{"level scene empty", Table::Levels, R"({"sceneName": ""})", "field 'sceneName': must not be empty"},
        BadField{"level laps of text", Table::Levels, R"({"laps": "three"})",
                 "field 'laps': must be a whole number from 1 to 1000"},
        BadField{"level price 1e12", Table::Levels, R"({"price": 1e12})", "field 'price': must be a whole number"},
        BadField{"level price past 32 bits", Table::Levels, R"({"price": 4294967496})", "field 'price'"},
        BadField{"level price not a multiple of 4", Table::Levels, R"({"price": 202})",
                 "field 'price': must be a multiple of 4"},
        BadField{"level price a fraction", Table::Levels, R"({"price": 200.5})", "field 'price'"},
        BadField{"level ten opponents", Table::Levels, R"({"aiCount": 10})", "field 'aiCount'"},
        BadField{"truck mass of text", Table::Trucks, R"({"mass": "heavy"})",
                 "trucks.json: truck 0 ('Mule'), field 'mass': must be a number from 300 to 20000"},
        BadField{"truck gears past 32 bits", Table::Trucks, R"({"numberOfGears": 4294967298})",
                 "field 'numberOfGears': must be a whole number from 2 to 10"},
        BadField{"truck price 1e12", Table::Trucks, R"({"price": 1e12})", "field 'price'"},
        BadField{"truck wheelbase 0", Table::Trucks, R"({"wheelbase": 0})", "field 'wheelbase'"},
        BadField{"truck wheelbase negative", Table::Trucks, R"({"wheelbase": -3})", "field 'wheelbase'"},
        BadField{"truck length 1e6", Table::Trucks, R"({"length": 1e6})", "field 'length'"},
        BadField{"truck grip 1e30", Table::Trucks, R"({"grip": 1e30})", "field 'grip'"},
        BadField{"truck wheel radius of text", Table::Trucks, R"({"wheelRadius": "big"})", "field 'wheelRadius'"},
        BadField{"truck colour out of range", Table::Trucks, R"({"bodyColor": [1, 2, 300]})",
                 "field 'bodyColor': must be three whole numbers 0-255"},
        BadField{"truck colour of text", Table::Trucks, R"({"rimColor": "red"})", "field 'rimColor'"},
        BadField{"truck style unknown", Table::Trucks, R"({"style": "tank"})", "field 'style': unknown style 'tank'"},
        BadField{"truck name a number", Table::Trucks, R"({"resourceName": 7})",
                 "field 'resourceName': must be a string"},
        BadField{"environment water of text", Table::Environments, R"({"water": "yes"})",
                 "environments.json: environment 0 ('moor'), field 'water': must be true or false"},
        BadField{"environment terrain unknown", Table::Environments, R"({"terrain": "Lava"})",
                 "field 'terrain': unknown name 'Lava'"},
        BadField{"environment relief of text", Table::Environments, R"({"relief": "high"})", "field 'relief'"},
        BadField{"environment colour missing", Table::Environments, R"({"sky": null})", "field 'sky': is missing"},
        BadField{"environment scenery kind unknown", Table::Environments, R"({"scenery": [["Tree", 1]]})",
                 "field 'scenery': unknown name 'Tree'"},
        BadField{"environment scenery weight negative", Table::Environments, R"({"scenery": [["Rock", -1]]})",
                 "field 'scenery'"},
        BadField{"environment scenery not pairs", Table::Environments, R"({"scenery": ["Rock"]})",
                 "field 'scenery': every entry is [kind, weight]"}),
    [](const auto& test) {
      std::string n = test.param.what;
      // gtest takes only letters, digits and underscores in a test name: "level price 1e12"
      // becomes "level_price_1e12". The cast is needed because isalnum is undefined for a negative
      // char.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST(TableReader, ASyntaxErrorNamesTheFileLineAndColumn) {
  const std::string text = "{\n  \"trucks\": [\n    {\"resourceName\": \"Mule\",}\n  ]\n}";
  TruckTableResult r = ParseTruckTable(text, "trucks.json");
  EXPECT_TRUE(r.trucks.empty());
  EXPECT_NE(r.error.find("trucks.json: line 3, column 29: not valid JSON"), std::string::npos) << r.error;
  EXPECT_NE(ParseLevelTable("", "levels.json").error.find("levels.json: line 1, column 1"), std::string::npos);
  // An empty array is valid JSON, so this error comes from the check of the document's shape and
  // carries no line or column.
  EXPECT_NE(ParseEnvironments("[]", "e.json").error.find("e.json: not an object holding the array \"environments\""),
            std::string::npos);
}

TEST(TableReader, OptionalFieldsKeepTheirDefaultsAndWholeFiguresMayBeWrittenAsDecimals) {
  // 5.0 is accepted because its value is whole; the price 200.5 in the cases above is refused.
  TruckTableResult r = ParseTruckTable(R"({"trucks": [{"resourceName": "Mule", "numberOfGears": 5.0}]})");
  ASSERT_EQ(r.trucks.size(), 1u) << r.error;
  EXPECT_EQ(r.trucks[0].numberOfGears, 5);
  EXPECT_EQ(r.trucks[0].displayName, "Mule") << "the display name defaults to the resource name";
  // Compared with a default-built TruckSettings, not a literal, so changing the default mass does
  // not break this test.
  EXPECT_FLOAT_EQ(r.trucks[0].mass, TruckSettings{}.mass);
  // Neither row has a level number or a difficulty, so both come from defaults: the row at index 1
  // becomes level 2.
  LevelTableResult l = ParseLevelTable(R"({"levels": [{"sceneName": "A", "raceType": "Drift"},
                                                      {"sceneName": "B", "raceType": "Drift"}]})");
  ASSERT_EQ(l.levels.size(), 2u) << l.error;
  EXPECT_EQ(l.levels[1].level, 2) << "a row without a level number counts from its place";
  EXPECT_EQ(l.levels[1].aiDifficulty, AiDifficulty::Meduim);
}

TEST(TableReader, StoredNamesOfRaceKindsAndDifficultiesReadBack) {
  RaceType type{};
  EXPECT_TRUE(ParseRaceType("LapKnockout", type));
  EXPECT_EQ(type, RaceType::LapKnockout);
  // "Knockout" is the tail of a known name, which shows that the whole name has to match.
  EXPECT_FALSE(ParseRaceType("Knockout", type));
  EXPECT_EQ(type, RaceType::LapKnockout) << "an unknown name leaves the value alone";
  AiDifficulty d{};
  EXPECT_TRUE(ParseAiDifficulty("Meduim", d));
  EXPECT_EQ(d, AiDifficulty::Meduim);
  // "Meduim" is the spelling the parser and the enum share. The usual spelling is refused, so
  // changing it in one place would stop stored names from reading back.
  EXPECT_FALSE(ParseAiDifficulty("Medium", d));
  EXPECT_FALSE(ParseAiDifficulty("", d));
  // The table's mapping spells every value as the preference store does.
  for (int i = 0; i <= static_cast<int>(RaceType::Drift); ++i) {
    // Both loops count from 0 to a named last value. They rely on the enums being consecutive and
    // on Drift and Hard staying last; a value added after those would not be tried.
    for (int j = 0; j <= static_cast<int>(AiDifficulty::Hard); ++j) {
      json row = {{"sceneName", "A"},
                  {"raceType", RaceTypeName(static_cast<RaceType>(i))},
                  {"aiDifficulty", AiDifficultyName(static_cast<AiDifficulty>(j))}};
      LevelTableResult r = ParseLevelTable(json{{"levels", {row}}}.dump());
      ASSERT_EQ(r.levels.size(), 1u) << r.error;
      EXPECT_EQ(r.levels[0].raceType, static_cast<RaceType>(i));
      EXPECT_EQ(r.levels[0].aiDifficulty, static_cast<AiDifficulty>(j));
    }
  }
}

// A broken desert row used to log "unknown environment 'desert', using desert" and then give
// the first row (the quarry).
TEST(EnvironmentSet, ABrokenDesertRowGivesTheBuiltInDesertNotTheFirstRow) {
  auto text = Resources::ReadFile(Resources::AssetPath("environments.json"));
  ASSERT_TRUE(text);
  json doc = json::parse(*text);
  json& rows = doc["environments"];
  // The edits below address the desert by its index, so its place in the shipped file is checked
  // before anything is changed.
  ASSERT_EQ(rows[0]["name"], "desert");
  rows[0]["water"] = "yes";
  // After the swap the broken desert is at index 1, which is why the error says "environment 1". A
  // fallback to the first row would now give the quarry and fail the checks below.
  std::swap(rows[0], rows[1]);  // the quarry first
  Log::SetEcho(false);
  EnvironmentTable table = ParseEnvironments(doc.dump());
  EXPECT_NE(table.error.find("environment 1 ('desert'), field 'water'"), std::string::npos) << table.error;
  // The parser has left the desert out, so the set is built from rows that do not include it.
  EnvironmentSet set(table.environments);
  const Environment& named = set.Get("desert");
  const Environment& unknown = set.Get("moon");
  Log::SetEcho(true);
  EXPECT_EQ(named.name, "desert");
  EXPECT_EQ(named.terrain, TerrainStyle::Dunes);
  // Compares addresses, not contents: both lookups must return the same object.
  EXPECT_EQ(&unknown, &named) << "an unknown name gives the desert too";
  EXPECT_TRUE(Log::Contains("using the built-in desert"));
  // Rows that did parse are still served from the table.
  EXPECT_EQ(set.Get("quarry").terrain, TerrainStyle::Terraces);
}

// The desert exists twice, as code and as a row of the shipped file. This test keeps the two in
// step, so a change to one has to be made to the other.
TEST(EnvironmentSet, TheBuiltInDesertIsTheShippedDesertRow) {
  auto text = Resources::ReadFile(Resources::AssetPath("environments.json"));
  ASSERT_TRUE(text);
  EnvironmentTable table = ParseEnvironments(*text);
  EnvironmentSet set(table.environments);
  const Environment* shipped = set.Find("desert");
  ASSERT_NE(shipped, nullptr);
  const Environment& d = BuiltInDesert();
  EXPECT_EQ(d.terrain, shipped->terrain);
  EXPECT_FLOAT_EQ(d.relief, shipped->relief);
  EXPECT_EQ(d.water, shipped->water);
  // Pointers to members let one check cover the listed colours. A colour added to Environment is
  // compared only once it is added here.
  for (auto field : {&Environment::road, &Environment::roadLine, &Environment::kerbA, &Environment::kerbB,
                     &Environment::shoulder, &Environment::gravel, &Environment::barrierA, &Environment::barrierB,
                     &Environment::groundLow, &Environment::groundHigh, &Environment::groundSteep, &Environment::sky,
                     &Environment::horizon}) {
    EXPECT_EQ(d.*field, shipped->*field);
  }
  // Equal sizes come first, because the loop indexes both lists with one counter.
  ASSERT_EQ(d.scenery.size(), shipped->scenery.size());
  for (std::size_t i = 0; i < d.scenery.size(); ++i) {
    EXPECT_EQ(d.scenery[i].kind, shipped->scenery[i].kind);
    EXPECT_FLOAT_EQ(d.scenery[i].weight, shipped->scenery[i].weight);
  }
  // With no rows at all the set supplies the desert itself, so it is not left empty.
  EnvironmentSet none({});
  ASSERT_EQ(none.all().size(), 1u) << "a table that cannot be read still has the desert";
  EXPECT_EQ(none.all()[0].terrain, TerrainStyle::Dunes);
}

}  // namespace
}  // namespace dm::content

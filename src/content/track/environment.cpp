// The environments, read once from assets/environments.json. Colours are 0-255 triples picked
// to read well under a single sun and flat shading; scenery is a list of [kind, weight].
#include "content/track/environment.h"

#include "content/tables/table_reader.h"
#include "engine/core/resources.h"

namespace dm::content {

// Turns the environment table's JSON into a set of named surroundings that contains a desert even
// when the file is missing. The first call of Environments() loads the file, ParseEnvironments
// reads the rows, with from_json filling one Environment per row, and the EnvironmentSet
// constructor adds the built-in desert if no row has that name. FindEnvironment and GetEnvironment
// then look names up in that one shared set. The enum tables hold the spellings the file uses, so
// a new terrain or scenery kind needs an entry there too.
NLOHMANN_JSON_SERIALIZE_ENUM(TerrainStyle, {{TerrainStyle::Dunes, "Dunes"},
                                            {TerrainStyle::Terraces, "Terraces"},
                                            {TerrainStyle::Hills, "Hills"},
                                            {TerrainStyle::Mountains, "Mountains"},
                                            {TerrainStyle::Flat, "Flat"},
                                            {TerrainStyle::Canyon, "Canyon"}})
NLOHMANN_JSON_SERIALIZE_ENUM(SceneryKind, {{SceneryKind::Cactus, "Cactus"},
                                           {SceneryKind::Rock, "Rock"},
                                           {SceneryKind::Mesa, "Mesa"},
                                           {SceneryKind::Pine, "Pine"},
                                           {SceneryKind::SnowPine, "SnowPine"},
                                           {SceneryKind::Boulder, "Boulder"},
                                           {SceneryKind::Container, "Container"},
                                           {SceneryKind::Crane, "Crane"},
                                           {SceneryKind::Bollard, "Bollard"},
                                           {SceneryKind::Hoodoo, "Hoodoo"},
                                           {SceneryKind::Shrub, "Shrub"},
                                           {SceneryKind::Birch, "Birch"}})

namespace {

// The desert row of assets/environments.json, for when that row or the table cannot be read.
Environment Desert() {
  // Fields not set here keep the struct's defaults, so water stays false. A change to the table's
  // desert row has to be repeated here, or the two drift apart.
  Environment e;
  e.name = "desert";
  e.terrain = TerrainStyle::Dunes;
  e.relief = 9;
  e.road = Color::Bytes(92, 88, 84);
  e.roadLine = Color::Bytes(240, 236, 220);
  e.kerbA = Color::Bytes(200, 40, 32);
  e.kerbB = Color::Bytes(240, 240, 232);
  e.shoulder = Color::Bytes(196, 160, 112);
  e.gravel = Color::Bytes(222, 200, 150);
  e.barrierA = Color::Bytes(210, 60, 40);
  e.barrierB = Color::Bytes(236, 232, 220);
  e.groundLow = Color::Bytes(222, 186, 128);
  e.groundHigh = Color::Bytes(236, 206, 150);
  e.groundSteep = Color::Bytes(190, 128, 84);
  e.sky = Color::Bytes(110, 170, 230);
  e.horizon = Color::Bytes(240, 214, 170);
  e.scenery = {{SceneryKind::Cactus, 5}, {SceneryKind::Rock, 3}, {SceneryKind::Mesa, 0.6f}, {SceneryKind::Shrub, 3}};
  return e;
}

EnvironmentSet Load() {
  auto path = Resources::AssetPath("environments.json");
  auto text = Resources::ReadFile(path);
  // An unreadable file becomes a table with no rows and an error, so it takes the same path as a
  // bad row: the error is logged and the set is still built from whatever rows there are.
  EnvironmentTable table = text ? ParseEnvironments(*text, path.string())
                                : EnvironmentTable{{}, Str(path.string(), ": cannot read the file")};
  if (!table.error.empty()) Log::Error(table.error + "; those environments are left out.");
  return EnvironmentSet(std::move(table.environments));
}
}  // namespace

// A FieldError thrown partway leaves e half filled, so a caller that catches it must drop that
// row.
void from_json(const nlohmann::json& row, Environment& e) {
  ReadField(row, "name", e.name, Need::Required);
  ReadEnum(row, "terrain", e.terrain, Need::Required);
  ReadField(row, "relief", e.relief, 0, 200, Need::Required);
  ReadField(row, "water", e.water);
  // The first entry spells out std::pair because the list's element type is deduced from it; the
  // bare braces after it convert to that type.
  for (auto [key, color] : {std::pair{"road", &e.road}, {"roadLine", &e.roadLine}, {"kerbA", &e.kerbA},
                            {"kerbB", &e.kerbB}, {"shoulder", &e.shoulder}, {"gravel", &e.gravel},
                            {"barrierA", &e.barrierA}, {"barrierB", &e.barrierB}, {"groundLow", &e.groundLow},
                            {"groundHigh", &e.groundHigh}, {"groundSteep", &e.groundSteep}, {"sky", &e.sky},
                            {"horizon", &e.horizon}}) {
    ReadField(row, key, *color, Need::Required);
  }
  const nlohmann::json& list = *FindField(row, "scenery", Need::Required);
  if (!list.is_array()) throw FieldError("scenery", "must be a list of [kind, weight]");
  // Entries are appended below, so without this an Environment that already had scenery would keep
  // the old entries. An empty list is accepted and leaves no scenery.
  e.scenery.clear();
  for (const nlohmann::json& entry : list) {
    if (!entry.is_array() || entry.size() != 2) throw FieldError("scenery", "every entry is [kind, weight]");
    SceneryWeight w{};
    ReadEnumValue(entry[0], "scenery", w.kind);
    w.weight = ReadNumber(entry[1], "scenery", 0, 1000);
    e.scenery.push_back(w);
  }
}

const Environment& BuiltInDesert() {
  static const Environment desert = Desert();
  return desert;
}

// After this the set holds a row named "desert", which Get relies on. An empty table gets no
// warning here, as Load has already logged why a file could not be read.
EnvironmentSet::EnvironmentSet(std::vector<Environment> rows) : all_(std::move(rows)) {
  if (!Find("desert")) {
    if (!all_.empty()) Log::Warning("The environment table has no usable 'desert' row: using the built-in desert.");
    all_.push_back(BuiltInDesert());
  }
}

// Compares names exactly, case included, and returns the first match. The pointer leads into all_,
// so it lasts only as long as the set does.
const Environment* EnvironmentSet::Find(const std::string& name) const {
  for (const Environment& e : all_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

const Environment& EnvironmentSet::Get(const std::string& name) const {
  if (const Environment* e = Find(name)) return *e;
  Log::Warning(Str("Unknown environment '", name, "'; using desert."));
  // Not null, because the constructor added a desert if the rows had none.
  return *Find("desert");
}

std::string EnvironmentSet::Names() const {
  std::string out;
  for (const Environment& e : all_) out += (out.empty() ? "" : ", ") + e.name;
  return out;
}

EnvironmentTable ParseEnvironments(const std::string& jsonText, const std::string& file) {
  // Rows and error can both be filled: good rows are kept beside the message about the bad ones.
  TableRows<Environment> t = ReadTable<Environment>(jsonText, file, "environments", "environment", "name");
  return {std::move(t.rows), std::move(t.error)};
}

const EnvironmentSet& Environments() {
  // Built on the first call and kept until the program ends, so references into it can be held.
  // Load must not call Environments() itself, since re-entering a static's initialisation is
  // undefined.
  static const EnvironmentSet set = Load();
  return set;
}

const Environment* FindEnvironment(const std::string& name) { return Environments().Find(name); }
const Environment& GetEnvironment(const std::string& name) { return Environments().Get(name); }

}  // namespace dm::content

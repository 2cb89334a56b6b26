// The environments, read once from assets/environments.json. Colours are 0-255 triples picked
// to read well under a single sun and flat shading; scenery is a list of [kind, weight].
#include "content/track/environment.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace dm::content {
namespace {
using nlohmann::json;

constexpr std::array<std::pair<std::string_view, TerrainStyle>, 6> kTerrains{{{"Dunes", TerrainStyle::Dunes},
                                                                              {"Terraces", TerrainStyle::Terraces},
                                                                              {"Hills", TerrainStyle::Hills},
                                                                              {"Mountains", TerrainStyle::Mountains},
                                                                              {"Flat", TerrainStyle::Flat},
                                                                              {"Canyon", TerrainStyle::Canyon}}};
constexpr std::array<std::pair<std::string_view, SceneryKind>, 12> kScenery{
    {{"Cactus", SceneryKind::Cactus}, {"Rock", SceneryKind::Rock}, {"Mesa", SceneryKind::Mesa},
     {"Pine", SceneryKind::Pine}, {"SnowPine", SceneryKind::SnowPine}, {"Boulder", SceneryKind::Boulder},
     {"Container", SceneryKind::Container}, {"Crane", SceneryKind::Crane}, {"Bollard", SceneryKind::Bollard},
     {"Hoodoo", SceneryKind::Hoodoo}, {"Shrub", SceneryKind::Shrub}, {"Birch", SceneryKind::Birch}}};

template <class T, size_t N>
bool Lookup(const std::array<std::pair<std::string_view, T>, N>& table, const std::string& name, T& out) {
  for (const auto& [n, v] : table) {
    if (n == name) {
      out = v;
      return true;
    }
  }
  return false;
}

// The look a track gets when the table cannot be read: the desert.
Environment Fallback() {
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

// Reads one row; what is wrong with it, empty when it is usable.
std::string ReadRow(const json& row, Environment& e) {
  if (!row.is_object()) return "not an object";
  if (!row.contains("name") || !row["name"].is_string()) return "no name";
  e.name = row["name"].get<std::string>();
  if (!row.contains("terrain") || !row["terrain"].is_string() ||
      !Lookup(kTerrains, row["terrain"].get<std::string>(), e.terrain))
    return "unknown terrain";
  if (!row.contains("relief") || !row["relief"].is_number()) return "no relief";
  e.relief = row["relief"].get<float>();
  e.water = row.value("water", false);
  struct Field {
    const char* key;
    Color* color;
  };
  for (Field f : {Field{"road", &e.road}, Field{"roadLine", &e.roadLine}, Field{"kerbA", &e.kerbA},
                  Field{"kerbB", &e.kerbB}, Field{"shoulder", &e.shoulder}, Field{"gravel", &e.gravel},
                  Field{"barrierA", &e.barrierA}, Field{"barrierB", &e.barrierB}, Field{"groundLow", &e.groundLow},
                  Field{"groundHigh", &e.groundHigh}, Field{"groundSteep", &e.groundSteep}, Field{"sky", &e.sky},
                  Field{"horizon", &e.horizon}}) {
    const json* c = row.contains(f.key) ? &row[f.key] : nullptr;
    if (!c || !c->is_array() || c->size() != 3) return Str("colour '", f.key, "' is not three numbers 0-255");
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
      if (!(*c)[i].is_number_integer() || (*c)[i].get<int>() < 0 || (*c)[i].get<int>() > 255)
        return Str("colour '", f.key, "' is not three numbers 0-255");
      rgb[i] = (*c)[i].get<int>();
    }
    *f.color = Color::Bytes(rgb[0], rgb[1], rgb[2]);
  }
  if (!row.contains("scenery") || !row["scenery"].is_array()) return "no scenery list";
  for (const json& s : row["scenery"]) {
    SceneryWeight w{};
    if (!s.is_array() || s.size() != 2 || !s[0].is_string() || !s[1].is_number() ||
        !Lookup(kScenery, s[0].get<std::string>(), w.kind) || s[1].get<float>() < 0)
      return "a scenery entry is not [known kind, weight >= 0]";
    w.weight = s[1].get<float>();
    e.scenery.push_back(w);
  }
  return "";
}

std::vector<Environment> Load() {
  std::vector<Environment> all;
  auto path = Resources::AssetPath("environments.json");
  auto text = Resources::ReadFile(path);
  EnvironmentTable table = text ? ParseEnvironments(*text) : EnvironmentTable{{}, "cannot read the file"};
  if (!table.error.empty()) Log::Error(Str(path.string(), ": ", table.error, "; those environments are left out."));
  all = std::move(table.environments);
  if (all.empty()) all.push_back(Fallback());
  return all;
}

const std::vector<Environment>& All() {
  static const std::vector<Environment> all = Load();
  return all;
}
}  // namespace

EnvironmentTable ParseEnvironments(const std::string& jsonText) {
  EnvironmentTable out;
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("environments") || !doc["environments"].is_array()) {
    out.error = "not an object with an \"environments\" array";
    return out;
  }
  int index = 0;
  for (const json& row : doc["environments"]) {
    Environment e;
    std::string why = ReadRow(row, e);
    if (why.empty()) {
      out.environments.push_back(std::move(e));
    } else {
      out.error += Str(out.error.empty() ? "" : "; ", "environment ", index, ": ", why);
    }
    ++index;
  }
  return out;
}

const Environment* FindEnvironment(const std::string& name) {
  for (const Environment& e : All()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

const Environment& GetEnvironment(const std::string& name) {
  if (const Environment* e = FindEnvironment(name)) return *e;
  Log::Warning(Str("Unknown environment '", name, "'; using ", All().front().name, "."));
  return All().front();
}

}  // namespace dm::content

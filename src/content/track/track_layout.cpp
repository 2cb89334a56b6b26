// Layout file reader: validates at the boundary so the generator can trust what it gets.
#include "content/track/track_layout.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/track/environment.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace dm::content {
namespace {
using nlohmann::json;

LayoutResult Fail(const std::string& name, const std::string& why) {
  return {std::nullopt, "track layout '" + name + "': " + why};
}
}  // namespace

LayoutResult ParseTrackLayout(const std::string& jsonText, const std::string& name) {
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return Fail(name, "not a JSON object");
  TrackLayout layout;
  layout.name = doc.value("name", name);
  layout.displayName = doc.value("displayName", layout.name);
  layout.description = doc.value("description", std::string());
  layout.environment = doc.value("environment", std::string("desert"));
  if (!FindEnvironment(layout.environment)) {
    Log::Warning(Str("track layout '", layout.name, "': unknown environment '", layout.environment,
                     "', using desert. Known: desert, quarry, forest, snow, docks, canyon."));
    layout.environment = "desert";
  }
  layout.roadWidth = doc.value("roadWidth", layout.roadWidth);
  layout.shoulderWidth = doc.value("shoulderWidth", layout.shoulderWidth);
  layout.finishAt = doc.value("finishAt", 0);
  layout.seed = doc.value("seed", 1u);
  layout.sceneryDensity = doc.value("sceneryDensity", 1.0f);
  if (layout.roadWidth < 8 || layout.roadWidth > 24) return Fail(layout.name, "roadWidth must be 8 to 24 m");
  if (layout.shoulderWidth < 1 || layout.shoulderWidth > 12) return Fail(layout.name, "shoulderWidth must be 1 to 12 m");
  if (!doc.contains("points") || !doc["points"].is_array()) return Fail(layout.name, "no \"points\" array");
  for (const json& p : doc["points"]) {
    if (!p.is_array() || p.size() < 2 || p.size() > 3 || !p[0].is_number() || !p[1].is_number() ||
        (p.size() == 3 && !p[2].is_number())) {
      return Fail(layout.name, "every point is [x, z] or [x, z, elevation]");
    }
    layout.points.emplace_back(p[0].get<float>(), p.size() == 3 ? p[2].get<float>() : 0.0f, p[1].get<float>());
  }
  if (layout.points.size() < 4) return Fail(layout.name, "a closed centre line needs at least 4 points");
  if (layout.finishAt < 0 || layout.finishAt >= static_cast<int>(layout.points.size())) {
    return Fail(layout.name, "finishAt is not a point index");
  }
  layout.sceneryDensity = std::clamp(layout.sceneryDensity, 0.0f, 3.0f);
  return {std::move(layout), {}};
}

LayoutResult LoadTrackLayout(const std::filesystem::path& file) {
  std::string name = file.stem().string();
  auto text = Resources::ReadFile(file);
  if (!text) return Fail(name, "cannot read " + file.string());
  return ParseTrackLayout(*text, name);
}

std::vector<std::string> ListTrackLayouts() {
  std::filesystem::path index = Resources::AssetPath("tracks/tracks.json");
  auto text = Resources::ReadFile(index);
  json doc = text ? json::parse(*text, nullptr, false) : json();
  std::vector<std::string> names;
  if (!doc.is_object() || !doc.contains("tracks") || !doc["tracks"].is_array()) {
    Log::Error(Str("Track list ", index.string(), " is missing or has no \"tracks\" array; no race scenes."));
    return names;
  }
  for (const json& n : doc["tracks"]) {
    // Names become file names: keep them plain so the list cannot point outside tracks/.
    if (!n.is_string() || n.get<std::string>().empty() ||
        n.get<std::string>().find_first_of("/\\.") != std::string::npos) {
      Log::Error(Str("Track list ", index.string(), ": entry ", n.dump(), " is not a plain name; skipped."));
      continue;
    }
    names.push_back(n.get<std::string>());
  }
  return names;
}

std::vector<TrackLayout> LoadAllTrackLayouts() {
  std::vector<TrackLayout> out;
  for (const std::string& name : ListTrackLayouts()) {
    LayoutResult r = LoadTrackLayout(Resources::AssetPath("tracks/" + name + ".json"));
    if (r.layout) {
      out.push_back(std::move(*r.layout));
    } else {
      Log::Error(r.error + "; the track is left out.");
    }
  }
  return out;
}

}  // namespace dm::content

// TrackLayout: what a layout file in assets/tracks/ says about a track (control points of the
// closed centre line with their elevation, road width, environment), and its reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/vector.h"

namespace dm::content {

struct TrackLayout {
  // Limits a layout must keep, so a load stays quick and the generator's windows fit the lap.
  static constexpr int kMaxPoints = 400;
  static constexpr float kMaxExtent = 4000;    // |x| and |z| of every point (m)
  static constexpr float kMaxElevation = 500;  // |elevation| of every point (m)
  static constexpr float kMinLap = 300;        // measured through the points (m)
  static constexpr float kMaxLap = 8000;

  std::string name;         // race scene name; also the layout's file name without ".json"
  std::string displayName;  // shown on the track page
  std::string environment = "desert";
  std::string description;
  float roadWidth = 12;      // tarmac from edge to edge (m)
  float shoulderWidth = 3;   // run-off between the kerb and the barrier outside gravel traps (m)
  int finishAt = 0;          // control point the finish line sits on
  std::uint32_t seed = 1;    // scenery and terrain noise
  float sceneryDensity = 1;  // 0 = bare, 1 = normal
  // Centre line in race direction: x, elevation y, z (metres). The file writes [x, z, elevation].
  std::vector<Vector3> points;
};

struct LayoutResult {
  std::optional<TrackLayout> layout;
  std::string error;  // empty when the layout is usable
};

// Parses a layout document; NAME is used when the document has none. Errors name the layout,
// the file (FILE, else NAME.json) and the field; nothing throws.
LayoutResult ParseTrackLayout(const std::string& jsonText, const std::string& name, const std::string& file = {});
void from_json(const nlohmann::json& doc, TrackLayout& out);
// What breaks the limits above (point count, extent, lap length); empty when the layout keeps them.
std::string LayoutLimitProblem(const TrackLayout& layout);
LayoutResult LoadTrackLayout(const std::filesystem::path& file);
// The layouts listed in assets/tracks/tracks.json, in that order; broken ones are logged and left out.
std::vector<TrackLayout> LoadAllTrackLayouts();
// Layout names listed in assets/tracks/tracks.json (empty with an error line when it is missing).
std::vector<std::string> ListTrackLayouts();

}  // namespace dm::content

// Layout file reader: validates at the boundary so the generator can trust what it gets.
#include "content/track/track_layout.h"

#include <cmath>

#include "content/tables/table_reader.h"
#include "content/track/environment.h"
#include "engine/core/resources.h"

namespace dm::content {
namespace {
// Returns a result with no layout and the track's name in front of WHY, so callers test `layout`
// and can log `error` as it stands.
LayoutResult Fail(const std::string& name, const std::string& why) {
  return {std::nullopt, "track layout '" + name + "': " + why};
}
}  // namespace

void from_json(const nlohmann::json& doc, TrackLayout& layout) {
  ReadField(doc, "name", layout.name);
  // Copied before the displayName read, so a document that gives only a name shows that name on
  // the track page.
  layout.displayName = layout.name;
  ReadField(doc, "displayName", layout.displayName);
  ReadField(doc, "description", layout.description);
  ReadField(doc, "environment", layout.environment);
  ReadField(doc, "roadWidth", layout.roadWidth, 8, 24);
  ReadField(doc, "shoulderWidth", layout.shoulderWidth, 1, 12);
  // The points are not read yet, so this only bounds the index by the largest list allowed; the
  // check against the real count comes at the end.
  ReadField(doc, "finishAt", layout.finishAt, 0, TrackLayout::kMaxPoints - 1);
  ReadField(doc, "seed", layout.seed);
  ReadField(doc, "sceneryDensity", layout.sceneryDensity, 0, 3);
  const nlohmann::json& points = *FindField(doc, "points", Need::Required);
  if (!points.is_array()) throw FieldError("points", "must be a list of [x, z] or [x, z, elevation]");
  layout.points.clear();
  for (const nlohmann::json& p : points) {
    // Points are appended one by one, so the size of the list so far is the index of the point
    // being read, and the messages below use it as such.
    if (!p.is_array() || p.size() < 2 || p.size() > 3) {
      throw FieldError("points", Str("point ", layout.points.size(), ": every point is [x, z] or [x, z, elevation]"));
    }
    const double reach = TrackLayout::kMaxExtent, rise = TrackLayout::kMaxElevation;
    try {
      float x = ReadNumber(p[0], "points", -reach, reach);
      float z = ReadNumber(p[1], "points", -reach, reach);
      // The file puts elevation last while Vector3 has it in the middle: [10, 20, 5] becomes x 10,
      // y 5, z 20, and [10, 20] lies at height 0.
      float y = p.size() == 3 ? ReadNumber(p[2], "points", -rise, rise) : 0.0f;
      layout.points.emplace_back(x, y, z);
    } catch (const FieldError&) {
      // Replaces the number reader's error with one that says which point failed. That point was
      // not appended, so the list size is still its index.
      throw FieldError("points", Str("point ", layout.points.size(), ": [x, z] within ", reach,
                                     " m of the origin, elevation within ", rise, " m"));
    }
  }
  if (std::string why = LayoutLimitProblem(layout); !why.empty()) throw FieldError("points", why);
  if (layout.finishAt >= static_cast<int>(layout.points.size())) {
    throw FieldError("finishAt", "is not a point index");
  }
}

// Returns the first broken limit only. Both from_json and GenerateTrack call it, so a layout built
// in code without a file meets the same limits.
std::string LayoutLimitProblem(const TrackLayout& layout) {
  const std::size_t n = layout.points.size();
  // Tested first because an empty list would make the modulo below divide by zero.
  if (n < 4 || n > static_cast<std::size_t>(TrackLayout::kMaxPoints)) {
    return Str("a closed centre line needs at least 4 and at most ", TrackLayout::kMaxPoints, " points, not ", n);
  }
  double lap = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& a = layout.points[i];
    // The modulo joins the last point to the first, so the closing edge counts: four corners of a
    // 100 m square give 400 m, not 300.
    const Vector3& b = layout.points[(i + 1) % n];
    // NaN compares false with every limit, so the range tests alone would let it through. Only A
    // is tested, as each point takes its turn as A.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z) ||
        std::fabs(a.x) > TrackLayout::kMaxExtent || std::fabs(a.z) > TrackLayout::kMaxExtent ||
        std::fabs(a.y) > TrackLayout::kMaxElevation) {
      return Str("point ", i, " lies outside ", TrackLayout::kMaxExtent, " m of the origin or ",
                 TrackLayout::kMaxElevation, " m of height");
    }
    // Height is left out, so this is the length in plan of the straight chords between points, not
    // of the curve later drawn through them.
    lap += std::hypot(double(b.x) - a.x, double(b.z) - a.z);
  }
  if (lap < TrackLayout::kMinLap || lap > TrackLayout::kMaxLap) {
    return Str("the lap through the points is ", std::lround(lap), " m; it must be ", TrackLayout::kMinLap, " to ",
               TrackLayout::kMaxLap, " m");
  }
  return {};
}

LayoutResult ParseTrackLayout(const std::string& jsonText, const std::string& name, const std::string& file) {
  TrackLayout blank;
  blank.name = name;
  std::string error;
  std::optional<TrackLayout> layout = ReadDocument(jsonText, file.empty() ? name + ".json" : file, error, blank);
  if (!layout) return Fail(name, error);
  if (!FindEnvironment(layout->environment)) {
    Log::Warning(Str("track layout '", layout->name, "': unknown environment '", layout->environment,
                     "', using desert. Known: ", Environments().Names(), "."));
    layout->environment = "desert";
  }
  return {std::move(layout), {}};
}

// The file's stem serves as fallback name: tracks/canyon.json gives "canyon".
LayoutResult LoadTrackLayout(const std::filesystem::path& file) {
  std::string name = file.stem().string();
  auto text = Resources::ReadFile(file);
  if (!text) return Fail(name, "cannot read " + file.string());
  return ParseTrackLayout(*text, name, file.string());
}

std::vector<std::string> ListTrackLayouts() {
  std::filesystem::path index = Resources::AssetPath("tracks/tracks.json");
  auto text = Resources::ReadFile(index);
  std::string error;
  // An unreadable file skips the parse and leaves ERROR empty, so the message below then has no
  // bracketed detail.
  std::optional<nlohmann::json> doc = text ? ParseDocument(*text, index.string(), error) : std::nullopt;
  std::vector<std::string> names;
  // The order matters: indexing a value that is not an object by key throws, and indexing a
  // missing key on a mutable document would insert it.
  if (!doc || !doc->is_object() || !doc->contains("tracks") || !(*doc)["tracks"].is_array()) {
    Log::Error(Str("Track list ", index.string(), " is missing or has no \"tracks\" array",
                   error.empty() ? "" : " (" + error + ")", "; no race scenes."));
    return names;
  }
  for (const nlohmann::json& n : (*doc)["tracks"]) {
    // Names become file names: keep them plain so the list cannot point outside tracks/.
    if (!n.is_string() || n.get<std::string>().empty() ||
        n.get<std::string>().find_first_of("/\\.") != std::string::npos) {
      Log::Error(Str("Track list ", index.string(), ": entry ", n.dump(), " is not a plain name; skipped."));
      // A bad entry costs only itself; the names after it are still read.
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
    // A layout that fails to load does not end the loop, so the result can be shorter than the
    // list and its indices need not match the list's.
    if (r.layout) {
      out.push_back(std::move(*r.layout));
    } else {
      Log::Error(r.error + "; the track is left out.");
    }
  }
  return out;
}

}  // namespace dm::content

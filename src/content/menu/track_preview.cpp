// Top-down track pictures: ground, kerb-red outline, tarmac, centre dashes, the chequered
// start line and an arrow for the race direction, anti-aliased by distance to the line.
#include "content/menu/track_preview.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/track/centre_line.h"
#include "content/track/environment.h"
#include "engine/core/log.h"

namespace dm::content {
namespace {

// Paints a lap into a texture pixel by pixel. The control points become a sampled centre line,
// which is scaled to pixels and cut into short segments; a first pass stores each nearby pixel's
// closest distance to the line and the lap distance there. A second pass layers ground, shadow,
// kerb, tarmac and dashes from those two arrays, then the start line, and the arrow goes on last.
// TrackPreviews runs this for a list of scene names and fills in a flat picture where no layout
// matches.
struct Segment {
  Vector2 a, b;
  // Kept in pixels (lap distance times scale), so that DistanceToSegment can add pixel lengths to
  // it.
  float distance;  // along the lap at a
};

// Projects p onto the segment and clamps to its ends. For a = (0,0), b = (10,0) and p = (13,4), t
// is 1.3 and becomes 1, so the distance is 5 and along is the segment's start plus 10. A segment
// of no length counts as a point, which avoids dividing by zero.
float DistanceToSegment(Vector2 p, const Segment& s, float& along) {
  const Vector2 d = s.b - s.a;
  const float len2 = d.x * d.x + d.y * d.y;
  float t = len2 > 0 ? ((p.x - s.a.x) * d.x + (p.y - s.a.y) * d.y) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const Vector2 q = s.a + d * t;
  along = s.distance + std::sqrt(len2) * t;
  const Vector2 e = p - q;
  return std::sqrt(e.x * e.x + e.y * e.y);
}

Color Mix(const Color& under, const Color& over, float coverage) {
  return Color::Lerp(under, over, std::clamp(coverage, 0.0f, 1.0f));
}

float Cover(float distance, float radius) { return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f); }

}  // namespace

TexturePtr DrawTrackPreview(const TrackLayout& layout, int width, int height) {
  const Environment& env = GetEnvironment(layout.environment);
  TexturePtr picture = Texture::Create(width, height);
  // Too few points to enclose a lap: the texture is returned as created, with nothing painted.
  if (layout.points.size() < 3) return picture;
  const CentreLine line = CentreLine::FromControlPoints(layout.points, layout.finishAt);
  const auto& samples = line.Samples();
  if (samples.size() < 2) return picture;

  // Fit the lap into the picture with a margin, north up (+z up the picture).
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const LinePoint& s : samples) {
    minX = std::min(minX, s.position.x), maxX = std::max(maxX, s.position.x);
    minZ = std::min(minZ, s.position.z), maxZ = std::max(maxZ, s.position.z);
  }
  const float margin = 26;
  // The smaller ratio wins, so the lap fits both ways. At 512 x 288 the usable area is 460 x 236,
  // and a lap 920 wide and 236 deep gets min(0.5, 1) = 0.5 pixels per metre. The floor of 1 guards
  // against dividing by a zero extent.
  const float scale = std::min((static_cast<float>(width) - 2 * margin) / std::max(1.0f, maxX - minX),
                               (static_cast<float>(height) - 2 * margin) / std::max(1.0f, maxZ - minZ));
  const Vector2 centre((minX + maxX) * 0.5f, (minZ + maxZ) * 0.5f);
  auto toPixel = [&](const Vector3& p) {
    return Vector2(static_cast<float>(width) * 0.5f + (p.x - centre.x) * scale,
                   static_cast<float>(height) * 0.5f - (p.z - centre.y) * scale);
  };
  std::vector<Segment> segments;
  const size_t stride = 4;  // samples are a metre apart; every fourth is plenty at this size
  for (size_t i = 0; i < samples.size(); i += stride) {
    // The end is held at the last sample: ten samples give 0-4, 4-8 and 8-9. With nine, the last
    // piece is 8-8, a point that DistanceToSegment accepts.
    const size_t j = std::min(samples.size() - 1, i + stride);
    segments.push_back({toPixel(samples[i].position), toPixel(samples[j].position), samples[i].distance * scale});
  }
  // Joins the last sample to the first, which closes the lap.
  segments.push_back({toPixel(samples.back().position), toPixel(samples.front().position), samples.back().distance * scale});

  // Half the road's width in pixels, held between 3 and 7 so that long laps stay readable. A 12 m
  // road at 0.3 pixels per metre would be 1.8 and is drawn as 3.
  const float road = std::clamp(layout.roadWidth * scale * 0.5f, 3.0f, 7.0f);
  const Color groundTop = Color::Lerp(env.groundHigh, Color::Black(), 0.35f);
  const Color groundBottom = Color::Lerp(env.groundLow, Color::Black(), 0.55f);
  const Color outline = env.kerbA;
  const Color tarmac = Color::Lerp(env.road, Color::White(), 0.08f);
  const Vector2 start = toPixel(samples.front().position);
  const Vector3 f = samples.front().forward;
  // z is negated to match toPixel, so the direction is in picture space like start.
  const Vector2 forward = Vector2(f.x, -f.z);
  const Vector2 side(-forward.y, forward.x);

  // Nearest distance to the line and the lap distance there, per pixel, from each segment's
  // own neighbourhood only.
  const float reach = road + 6;
  // Pixels that no segment reaches keep 1e9, for which Cover gives 0, so they show bare ground.
  // The widest layer ends at road + 5, inside reach; a wider shadow would need a larger reach or
  // it would be cut off.
  std::vector<float> nearest(static_cast<size_t>(width) * static_cast<size_t>(height), 1e9f);
  std::vector<float> lapAt(nearest.size(), 0);
  for (const Segment& s : segments) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(s.a.x, s.b.x) - reach)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(s.a.x, s.b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(s.a.y, s.b.y) - reach)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(s.a.y, s.b.y) + reach)));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        float a = 0;
        const float d = DistanceToSegment(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), s, a);
        const size_t k = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        // Dividing by scale turns the lap distance back into metres, which keeps the dashes the
        // same real length on every track.
        if (d < nearest[k]) nearest[k] = d, lapAt[k] = a / scale;
      }
    }
  }

  for (int y = 0; y < height; ++y) {
    const float v = static_cast<float>(y) / static_cast<float>(std::max(1, height - 1));
    for (int x = 0; x < width; ++x) {
      const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      Color c = Color::Lerp(groundTop, groundBottom, v);
      // A faint survey grid every 32 px.
      if (x % 32 == 0 || y % 32 == 0) c = Color::Lerp(c, Color::White(), 0.05f);
      const size_t k = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      const float best = nearest[k], along = lapAt[k];
      // The layers go from widest to narrowest, each covering the middle of the one before, so the
      // outline is left as a band about 2 pixels wide.
      c = Mix(c, Color::Black(), Cover(best, road + 4.5f) * 0.45f);  // soft shadow
      c = Mix(c, outline, Cover(best, road + 2));
      c = Mix(c, tarmac, Cover(best, road));
      // Dashes down the middle: 18 m on, 18 m off.
      if (std::fmod(along, 36.0f) < 18.0f) c = Mix(c, env.roadLine, Cover(best, 0.9f) * 0.8f);
      // The chequered start line across the road.
      const Vector2 r = p - start;
      const float across = r.x * side.x + r.y * side.y;
      const float ahead = r.x * forward.x + r.y * forward.y;
      if (std::abs(ahead) < 3.0f && std::abs(across) < road + 2) {
        // Squares are 2 pixels wide. Using floor instead of a plain cast keeps the pattern even
        // across zero: -0.5 falls in square -1 and 0.5 in square 0, where a cast would put both in
        // 0.
        const bool white = (static_cast<int>(std::floor(across / 2.0f)) + static_cast<int>(std::floor(ahead / 2.0f))) % 2 == 0;
        c = white ? Color::White() : Color::Black();
      }
      c.a = 1;
      picture->SetPixel(x, y, c);
    }
  }
  // The direction arrow: a filled triangle just past the line, off to the side of the road.
  const Vector2 tip = start + forward * 30.0f + side * (road + 14.0f);
  for (int y = static_cast<int>(tip.y) - 14; y <= static_cast<int>(tip.y) + 14; ++y) {
    for (int x = static_cast<int>(tip.x) - 14; x <= static_cast<int>(tip.x) + 14; ++x) {
      const Vector2 r = Vector2(static_cast<float>(x), static_cast<float>(y)) - tip;
      const float back = -(r.x * forward.x + r.y * forward.y);  // 0 at the tip, up to 16 behind
      const float off = std::abs(r.x * side.x + r.y * side.y);
      // The triangle widens by half a pixel on each side per pixel back, so 10 behind the tip it
      // reaches 5 to either side.
      if (back >= 0 && back <= 16 && off <= back * 0.5f) picture->SetPixel(x, y, Color::Bytes(242, 163, 58));
    }
  }
  picture->Apply();
  return picture;
}

std::map<std::string, TexturePtr> TrackPreviews(const std::vector<std::string>& sceneNames) {
  std::map<std::string, TexturePtr> out;
  const std::vector<TrackLayout> layouts = LoadAllTrackLayouts();
  for (const std::string& scene : sceneNames) {
    if (out.count(scene)) continue;
    TexturePtr picture;
    // The search does not stop at a match, so if two layouts share a name the later one is kept.
    for (const TrackLayout& layout : layouts) {
      if (layout.name == scene) picture = DrawTrackPreview(layout);
    }
    if (!picture) {
      Log::Warning("No track layout for '" + scene + "': its preview is left plain.");
      picture = Texture::Create(8, 8);
      picture->Fill(Color::Bytes(54, 63, 80));
      picture->Apply();
    }
    out[scene] = picture;
  }
  return out;
}

}  // namespace dm::content

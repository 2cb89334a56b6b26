// Low-polygon scenery scattered around the track: a seeded draw of environment props, kept
// clear of the road and barriers, standing on the terrain.
#include <algorithm>
#include <cmath>
#include <random>

#include "content/track/track_builders.h"
#include "engine/math/maths.h"

namespace dm::content {
namespace {

using Rng = std::mt19937;

// The distribution is rebuilt on each call, so the engine alone carries state from one draw to the
// next. Adding, dropping or reordering a call shifts the draws that follow it.
float Uniform(Rng& rng, float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

// Weighted draw: a point on the summed weights is walked down until it reaches zero. With weights
// 3 and 1, a draw of 3.5 leaves 0.5 after the first and -0.5 after the second, so the second kind
// wins. The list must not be empty; BuildScenery() checks that before it starts.
SceneryKind Pick(const Environment& env, Rng& rng) {
  float total = 0;
  for (const auto& w : env.scenery) total += w.weight;
  float r = Uniform(rng, 0, total);
  for (const auto& w : env.scenery) {
    if ((r -= w.weight) <= 0) return w.kind;
  }
  // Rounding can leave a sliver of r after the last weight, so the last kind takes it.
  return env.scenery.back().kind;
}

// Appends one prop standing on AT. Only containers draw from RNG here, and how many draws they use
// depends on the stack height, which moves the sequence for later props. Containers and bollards
// ignore SCALE.
void AddProp(MeshData& m, SceneryKind kind, const Vector3& at, float scale, float turn, Rng& rng) {
  const Color trunk = Color::Bytes(110, 76, 46);
  switch (kind) {
    case SceneryKind::Cactus: {
      Color g = Color::Bytes(70, 130, 60);
      float h = 4.2f * scale;
      m.AddPrism(at, 0.4f * scale, h, 5, g, turn, 0.8f);
      Vector3 arm = at + Vector3(std::sin(turn) * 0.9f * scale, h * 0.45f, std::cos(turn) * 0.9f * scale);
      m.AddPrism(arm, 0.28f * scale, h * 0.35f, 5, g, turn, 0.8f);
      break;
    }
    case SceneryKind::Rock:
      // Sunk by a fixed 0.3 m so that the foot stays in the ground on a slope.
      m.AddPrism(at - Vector3(0, 0.3f, 0), 1.4f * scale, 1.3f * scale, 5, Color::Bytes(140, 120, 104), turn, 0.55f);
      break;
    case SceneryKind::Mesa:
      m.AddPrism(at - Vector3(0, 2, 0), 26 * scale, 30 * scale, 7, Color::Bytes(186, 104, 64), turn, 0.78f);
      break;
    case SceneryKind::Pine:
      m.AddPrism(at, 0.35f * scale, 2.0f * scale, 4, trunk, turn);
      // The parts overlap to leave no gaps: at scale 1 the trunk ends at 2.0 m, this cone runs
      // from 1.6 to 6.1 m and the next from 4.2 to 7.8 m.
      m.AddCone(at + Vector3(0, 1.6f * scale, 0), 2.4f * scale, 4.5f * scale, 6, Color::Bytes(40, 96, 50), turn);
      m.AddCone(at + Vector3(0, 4.2f * scale, 0), 1.7f * scale, 3.6f * scale, 6, Color::Bytes(52, 112, 58), turn + 0.5f);
      break;
    case SceneryKind::SnowPine:
      m.AddPrism(at, 0.35f * scale, 2.0f * scale, 4, trunk, turn);
      m.AddCone(at + Vector3(0, 1.6f * scale, 0), 2.4f * scale, 4.5f * scale, 6, Color::Bytes(40, 80, 60), turn);
      m.AddCone(at + Vector3(0, 4.2f * scale, 0), 1.7f * scale, 3.6f * scale, 6, Color::Bytes(236, 242, 250), turn + 0.5f);
      break;
    case SceneryKind::Birch:
      m.AddPrism(at, 0.25f * scale, 4.0f * scale, 4, Color::Bytes(230, 226, 214), turn);
      m.AddPrism(at + Vector3(0, 3.0f * scale, 0), 1.8f * scale, 3.5f * scale, 5, Color::Bytes(120, 170, 70), turn, 0.4f);
      break;
    case SceneryKind::Boulder:
      m.AddPrism(at - Vector3(0, 0.5f, 0), 2.6f * scale, 2.4f * scale, 6, Color::Bytes(120, 116, 110), turn, 0.6f);
      break;
    case SceneryKind::Container: {
      static const Color kColours[] = {Color::Bytes(180, 50, 40), Color::Bytes(40, 90, 160), Color::Bytes(40, 130, 80),
                                       Color::Bytes(220, 150, 40), Color::Bytes(120, 120, 128)};
      Vector3 fwd(std::sin(turn), 0, std::cos(turn)), right(fwd.z, 0, -fwd.x);
      // The cast drops the fraction, so a bound just under 3 gives 1 to 3 boxes. A draw of 2.4
      // gives three, centred 1.3, 3.9 and 6.5 m above the ground.
      int stack = 1 + static_cast<int>(Uniform(rng, 0, 2.99f));
      for (int k = 0; k < stack; ++k) {
        // Staying below 5 keeps the index inside the five colours.
        Color c = kColours[static_cast<int>(Uniform(rng, 0, 4.99f))];
        m.AddBox(at + Vector3(0, 1.3f + k * 2.6f, 0), Vector3(1.25f, 1.3f, 6.1f), c, right, Vec3::up, fwd);
      }
      break;
    }
    case SceneryKind::Crane: {
      Color y = Color::Bytes(230, 180, 30);
      Vector3 fwd(std::sin(turn), 0, std::cos(turn)), right(fwd.z, 0, -fwd.x);
      float h = 26 * scale;
      m.AddBox(at + Vector3(0, h * 0.5f, 0), Vector3(1.2f, h * 0.5f, 1.2f), y, right, Vec3::up, fwd);
      // Only the mast height scales. The jib is 36 m long and centred 10 m forward, so it reaches
      // 28 m ahead of the mast and 8 m behind it, where the counterweight hangs.
      m.AddBox(at + Vector3(0, h, 0) + fwd * 10.0f, Vector3(0.8f, 0.8f, 18), y, right, Vec3::up, fwd);
      m.AddBox(at + Vector3(0, h - 1.5f, 0) - fwd * 6.0f, Vector3(1.5f, 1.5f, 2), Color::Bytes(80, 80, 84), right,
               Vec3::up, fwd);
      break;
    }
    case SceneryKind::Bollard:
      m.AddPrism(at, 0.3f, 0.9f, 5, Color::Bytes(40, 40, 40), turn);
      break;
    case SceneryKind::Hoodoo: {
      float r = 2.2f * scale;
      // Starts half a metre down, then each block stands on the one before. At scale 1 the heights
      // 4.5, 3.5 and 2.5 m bring the top to 10 m.
      float y = -0.5f;
      Color a = Color::Bytes(190, 104, 60), b = Color::Bytes(220, 150, 100);
      for (int k = 0; k < 3; ++k) {
        float h = (4.5f - k) * scale;
        m.AddPrism(at + Vector3(0, y, 0), r, h, 6, (k & 1) ? b : a, turn + k, 0.8f);
        y += h;
        r *= 0.78f;
      }
      break;
    }
    case SceneryKind::Shrub:
      m.AddCone(at - Vector3(0, 0.2f, 0), 1.1f * scale, 1.2f * scale, 5, Color::Bytes(120, 130, 70), turn);
      break;
  }
}

}  // namespace

void BuildScenery(const TrackContext& ctx, TrackGeometry& out) {
  if (ctx.env.scenery.empty() || ctx.layout.sceneryDensity <= 0) return;
  // Seeded from the layout alone, so the same track gets the same scenery each time it is built.
  Rng rng(ctx.layout.seed * 7919u + 17u);
  const float length = ctx.line.Length();
  // About 13 props per 100 m at density 1: 1000 m asks for 130, while 3000 m would ask for 390 and
  // is held to 340.
  const int wanted = std::clamp(static_cast<int>(length * 0.13f * ctx.layout.sceneryDensity), 40, 340);
  const float clear = ctx.profile.MaxBarrierOffset() + 5.0f;
  int placed = 0;
  // The cap on attempts ends the loop when little ground is free, so fewer props than wanted may
  // be placed.
  for (int attempt = 0; attempt < wanted * 4 && placed < wanted; ++attempt) {
    SceneryKind kind = Pick(ctx.env, rng);
    float d = Uniform(rng, 0, length);
    LinePoint p = ctx.line.At(d);
    float side = Uniform(rng, 0, 1) < 0.5f ? -1.0f : 1.0f;
    // The power crowds props towards the road: a draw of 0.5 becomes about 0.33, or 36 m past the
    // minimum instead of 55.
    float far = kind == SceneryKind::Mesa ? Uniform(rng, 110, 190) : clear + 2 + std::pow(Uniform(rng, 0, 1), 1.6f) * 110;
    Vector3 at = p.position + p.right * (side * far);
    if (at.x < ctx.minX || at.x > ctx.maxX || at.z < ctx.minZ || at.z > ctx.maxZ) continue;
    // The offset was taken from one point of the line, but another stretch may pass close by, so
    // the distance is measured again against the whole line.
    RoadProximity near = ctx.field.Near(at.x, at.z);
    // A crane needs 32 m more because its jib can swing 28 m towards the road.
    float need = kind == SceneryKind::Mesa ? 60.0f : (kind == SceneryKind::Crane ? clear + 32 : clear);
    if (near.distance < need) continue;
    at.y = ctx.field.Height(at.x, at.z);
    if (ctx.env.water && at.y < ctx.field.seaLevel()) continue;
    AddProp(out.scenery, kind, at, Uniform(rng, 0.75f, 1.35f), Uniform(rng, 0, 2 * Maths::PI), rng);
    ++placed;
  }
}

}  // namespace dm::content

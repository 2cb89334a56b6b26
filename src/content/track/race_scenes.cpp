// Race scene registration and the environment of each scene.
#include "content/track/race_scenes.h"

#include <map>
#include <memory>

#include "content/track/environment.h"
#include "content/track/track_generator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/render/light.h"

namespace dm::content {
namespace {

// Writes into the shared render settings, so the values stay in force until something sets them
// again; the sun is a new object on each call.
void BuildEnvironment(const Environment& env) {
  RenderSettings::Current().skyTopColor = env.sky;
  RenderSettings::Current().skyHorizonColor = env.horizon;
  RenderSettings::Current().skyGroundColor = env.groundLow;
  // Halfway from the sky colour to mid grey, which mutes its tint: a sky channel of 200 gives (200
  // + 128) / 2 = 164.
  RenderSettings::Current().ambientLight = Color::Lerp(env.sky, Color::Bytes(128, 128, 128), 0.5f);
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogMode = RenderSettings::FogMode::Linear;
  // Fog in the horizon's colour lets distant land fade into the sky; being linear, it is half
  // strength at 425, midway between 150 and 700.
  RenderSettings::Current().fogColor = env.horizon;
  RenderSettings::Current().fogStartDistance = 150;
  RenderSettings::Current().fogEndDistance = 700;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, 330, 0});
  auto* light = sun->AddComponent<Light>();
  light->type = Light::Type::Directional;
  light->intensity = 1.1f;
}

}  // namespace

namespace {

// A layout as generated once per process: the race's scene data and the built meshes. The
// generator's plain meshes are dropped once built, so the geometry is held only once.
struct CachedTrack {
  TrackGeometry geometry;
  TrackMeshes meshes;
};

// A hit returns at once without asking `cancelled`. Entries are never removed and sit behind
// unique_ptr, so a returned pointer stays good as the map grows.
const CachedTrack* CachedTrackFor(const std::string& layoutName, const CancelCheck& cancelled) {
  static std::map<std::string, std::unique_ptr<CachedTrack>> cache;
  if (auto it = cache.find(layoutName); it != cache.end()) return it->second.get();
  LayoutResult r = LoadTrackLayout(Resources::AssetPath("tracks/" + layoutName + ".json"));
  if (!r.layout) {
    Log::Error(r.error + "; the race scene stays empty.");
    return nullptr;
  }
  auto t = std::make_unique<CachedTrack>();
  t->geometry = GenerateTrack(*r.layout, cancelled);
  TrackGeometry& g = t->geometry;
  if (!g.failure.empty()) {
    Log::Error(Str("Track ", layoutName, ": ", g.failure, "; the race scene stays empty."));
    return nullptr;
  }
  // Layout problems are only logged; the track is still built and cached.
  for (const std::string& p : LayoutProblems(*r.layout, g, cancelled)) {
    Log::Warning(Str("Track ", layoutName, ": ", p));
  }
  // Has to come before the loop below, which empties the plain meshes.
  t->meshes = BuildTrackMeshes(g);
  for (MeshData* m : {&g.road, &g.markings, &g.kerbs, &g.shoulders, &g.barriers, &g.structures, &g.terrain,
                      &g.scenery, &g.water, &g.finishGantry, &g.checkpointGates, &g.speedTrapGates}) {
    *m = MeshData{};
  }
  // Only the mesh goes; each patch keeps its place in the list and its `from`, `to` and `side`.
  for (PenaltyPatch& p : g.penaltyPatches) p.mesh = MeshData{};
  return cache.emplace(layoutName, std::move(t)).first->second.get();
}

}  // namespace

const TrackGeometry* TrackGeometryFor(const std::string& layoutName, const CancelCheck& cancelled) {
  const CachedTrack* t = CachedTrackFor(layoutName, cancelled);
  return t ? &t->geometry : nullptr;
}

// The track is fetched first, so a failed load leaves the render settings untouched and creates no
// sun.
TrackScene BuildRaceScene(const std::string& layoutName, const CancelCheck& cancelled) {
  const CachedTrack* t = CachedTrackFor(layoutName, cancelled);
  if (!t) return {};
  BuildEnvironment(GetEnvironment(t->geometry.environment));
  return BuildTrackScene(t->geometry, t->meshes);
}

int RegisterRaceScenes(RaceSceneFiller filler, CancelCheck cancelled) {
  int count = 0;
  for (const std::string& name : ListTrackLayouts()) {
    // Nothing is generated here: the builder runs later, so it holds its own copies of the name
    // and both callbacks.
    SceneManager::Register(name, -1, [name, filler, cancelled] {
      TrackScene scene = BuildRaceScene(name, cancelled);
      // Calling an empty std::function would throw, hence the test on `filler`.
      if (scene.root && filler) filler(scene);
    });
    ++count;
  }
  return count;
}

}  // namespace dm::content

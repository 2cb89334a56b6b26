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

void BuildEnvironment(const Environment& env) {
  RenderSettings::Current().skyTopColor = env.sky;
  RenderSettings::Current().skyHorizonColor = env.horizon;
  RenderSettings::Current().skyGroundColor = env.groundLow;
  RenderSettings::Current().ambientLight = Color::Lerp(env.sky, Color::Bytes(128, 128, 128), 0.5f);
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogMode = RenderSettings::FogMode::Linear;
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

const TrackGeometry* TrackGeometryFor(const std::string& layoutName, const CancelCheck& cancelled) {
  static std::map<std::string, std::unique_ptr<TrackGeometry>> cache;
  if (auto it = cache.find(layoutName); it != cache.end()) return it->second.get();
  LayoutResult r = LoadTrackLayout(Resources::AssetPath("tracks/" + layoutName + ".json"));
  if (!r.layout) {
    Log::Error(r.error + "; the race scene stays empty.");
    return nullptr;
  }
  auto g = std::make_unique<TrackGeometry>(GenerateTrack(*r.layout, cancelled));
  if (!g->failure.empty()) {
    Log::Error(Str("Track ", layoutName, ": ", g->failure, "; the race scene stays empty."));
    return nullptr;
  }
  for (const std::string& p : LayoutProblems(*r.layout, *g, cancelled)) {
    Log::Warning(Str("Track ", layoutName, ": ", p));
  }
  // The geometry stays for the next load of this track: without the lists' spare room.
  for (MeshData* m : {&g->road, &g->markings, &g->kerbs, &g->shoulders, &g->barriers, &g->structures, &g->terrain,
                      &g->scenery, &g->water, &g->finishGantry, &g->checkpointGates, &g->speedTrapGates}) {
    m->ShrinkToFit();
  }
  for (PenaltyPatch& p : g->penaltyPatches) p.mesh.ShrinkToFit();
  return cache.emplace(layoutName, std::move(g)).first->second.get();
}

TrackScene BuildRaceScene(const std::string& layoutName, const CancelCheck& cancelled) {
  const TrackGeometry* g = TrackGeometryFor(layoutName, cancelled);
  if (!g) return {};
  BuildEnvironment(GetEnvironment(g->environment));
  return BuildTrackScene(*g);
}

int RegisterRaceScenes(RaceSceneFiller filler, CancelCheck cancelled) {
  int count = 0;
  for (const std::string& name : ListTrackLayouts()) {
    SceneManager::Register(name, -1, [name, filler, cancelled] {
      TrackScene scene = BuildRaceScene(name, cancelled);
      if (scene.root && filler) filler(scene);
    });
    ++count;
  }
  return count;
}

}  // namespace dm::content

// Grid preview of a race scene.
#include "content/preview/grid_preview.h"

#include <algorithm>

#include "content/track/track_scene_builder.h"
#include "content/truck/truck_builder.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace dm::content {

// Parks trucks from the table on the grid slots of a scene and sets a camera behind the first
// slot. Without a grid it logs a warning and builds nothing. The shorter of the two lists decides
// how many are placed, so six trucks and four slots give four. The first is marked as the
// player's, but none can be driven.
void FillGridPreview(const TrackScene& scene) {
  if (!scene.record || !scene.record->SpawnPointObj) {
    Log::Warning("Grid preview: the track has no grid; nothing to show.");
    return;
  }
  Transform* grid = scene.record->SpawnPointObj->transform();
  std::vector<TruckSettings> trucks = LoadTruckTable();
  const int count = std::min<int>(static_cast<int>(trucks.size()), grid->childCount());
  for (int i = 0; i < count; ++i) {
    Transform* slot = grid->GetChild(i);
    TruckBuildOptions options;
    options.player = i == 0;
    options.controllable = false;
    BuildTruck(trucks[i], slot->position(), slot->rotation(), options);
  }
  // The camera is placed from the first slot, so an empty grid must stop here.
  if (grid->childCount() == 0) return;
  Transform* pole = grid->GetChild(0);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  // 14 behind and 5 above the pole, aimed 25 ahead of it: on level ground a drop of 5 over 39.
  cam->transform()->SetPosition(pole->position() - pole->forward() * 14.0f + Vector3(0, 5, 0));
  cam->transform()->LookAt(pole->position() + pole->forward() * 25.0f);
  cam->AddComponent<Camera>();
  cam->AddComponent<AudioListener>();
  Log::Info(Str("Grid preview: ", count, " trucks on the grid."));
}

}  // namespace dm::content

// BuildTrackScene: turns a TrackGeometry into scene objects: rendered meshes with materials,
// static colliders on the "Track" layer, gravel traps with a physics material, the trigger
// volumes the race counts, and the containers the race's track record points at.
#pragma once

#include "content/track/track_geometry.h"
#include "race/track_manager.h"
#include "engine/render/material.h"

namespace dm {
class GameObject;
}

namespace dm::content {

struct TrackScene {
  std::string name;            // the layout's (and race scene's) name
  GameObject* root = nullptr;  // "Track_" + layout name, carries the record
  TrackManager* record = nullptr;
  GameObject* finishLine = nullptr;
};

// The road's own material for every track: lit, coloured by the mesh.
MaterialPtr TrackMaterial(const std::string& name);

// Builds under a new root in the current scene.
TrackScene BuildTrackScene(const TrackGeometry& geometry);

}  // namespace dm::content

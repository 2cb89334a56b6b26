// BuildTrackScene: turns a TrackGeometry into scene objects: rendered meshes with materials,
// static colliders on the "Track" layer, gravel traps with a physics material, the trigger
// volumes the race counts, and the containers the race's track record points at.
#pragma once

#include <memory>
#include <vector>

#include "content/track/track_geometry.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "race/track_manager.h"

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

// One drawn part of a track as the renderer and the physics take it: a mesh per render tile
// (a sub-mesh per part mesh) and, for solid parts, one collision mesh for the whole part.
struct TrackPartMeshes {
  bool present = false;  // false when every mesh of the part was empty: no object is made
  std::shared_ptr<const CollisionMesh> collider;
  std::vector<MeshPtr> tiles;
};

// Every part's meshes, built once per layout and shared by each load of its scene: the
// generator's plain meshes can go once these exist, and a reload copies no geometry.
struct TrackMeshes {
  TrackPartMeshes road, markings, barriers, structures, terrain, scenery, water, checkpointGates, speedTrapGates;
  std::vector<TrackPartMeshes> gravel;  // one per penalty patch, in order
};

// The road's own material for every track: lit, coloured by the mesh.
MaterialPtr TrackMaterial(const std::string& name);

TrackMeshes BuildTrackMeshes(const TrackGeometry& geometry);
// Builds under a new root in the current scene; MESHES are BuildTrackMeshes(GEOMETRY) (its
// plain meshes may have been dropped since).
TrackScene BuildTrackScene(const TrackGeometry& geometry, const TrackMeshes& meshes);
TrackScene BuildTrackScene(const TrackGeometry& geometry);

}  // namespace dm::content

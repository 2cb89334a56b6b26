// The generator's stages, each filling its part of a TrackGeometry from the shared context.
#pragma once

#include "content/track/environment.h"
#include "content/track/road_profile.h"
#include "content/track/terrain_field.h"
#include "content/track/track_geometry.h"
#include "content/track/track_layout.h"

namespace dm::content {

struct TrackContext {
  const TrackLayout& layout;
  const Environment& env;
  const CentreLine& line;
  const RoadProfile& profile;
  const TerrainField& field;
  float terrainCell;
  // Terrain extent (world x/z) around the track.
  float minX, minZ, maxX, maxZ;
  const CancelCheck* cancelled = nullptr;  // a long stage asks it now and then and returns early

  bool Cancelled() const { return cancelled && *cancelled && (*cancelled)(); }
};

// Distances along the line where the road's cross-sections are cut: closer in bends.
std::vector<float> RoadStations(const CentreLine& line);

void BuildRoad(const TrackContext& ctx, TrackGeometry& out);
void BuildRoadside(const TrackContext& ctx, TrackGeometry& out);  // gantry, gates, pillars
void BuildTerrain(const TrackContext& ctx, TrackGeometry& out);
void BuildScenery(const TrackContext& ctx, TrackGeometry& out);
void PlaceRaceMarkers(const TrackContext& ctx, TrackGeometry& out);

}  // namespace dm::content

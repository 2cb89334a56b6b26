// Race scenes: one per layout in assets/tracks/tracks.json, named after the layout. Each
// builds the sun and sky of its environment and the track, then hands the track to the
// race set-up that the app supplies (race director, cameras, display).
#pragma once

#include <functional>
#include <string>

#include "content/track/track_generator.h"
#include "content/track/track_scene_builder.h"

namespace dm::content {

using RaceSceneFiller = std::function<void(const TrackScene&)>;

// Registers every race scene at the next free build indices (after the first scene and the
// menu); returns how many were registered. CANCELLED, asked while a track is generated,
// lets a stop request (Ctrl-C, SIGTERM) end a load in progress.
int RegisterRaceScenes(RaceSceneFiller filler = {}, CancelCheck cancelled = {});
// Builds the named layout's scene content into the current scene (what a race scene's
// builder does before the filler); an empty TrackScene for an unknown or broken layout, or
// a load that CANCELLED stopped.
TrackScene BuildRaceScene(const std::string& layoutName, const CancelCheck& cancelled = {});
// The generated geometry of a layout, made once per process; null for a broken layout or a
// stopped load (which is not kept, so the next load tries again). Its plain meshes are empty:
// they live on only as the scene's built meshes.
const TrackGeometry* TrackGeometryFor(const std::string& layoutName, const CancelCheck& cancelled = {});

}  // namespace dm::content

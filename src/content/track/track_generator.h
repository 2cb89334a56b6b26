// GenerateTrack: turns a layout into a TrackGeometry (meshes and race scene data), pure code
// with no engine objects, so it can be tested and measured on its own.
#pragma once

#include <string>
#include <vector>

#include "content/track/track_geometry.h"
#include "content/track/track_layout.h"

namespace dm::content {

// An empty geometry with `failure` set for a layout outside the reader's limits or a load
// that CANCELLED stopped.
TrackGeometry GenerateTrack(const TrackLayout& layout, const CancelCheck& cancelled = {});

// Faults a layout's road would have: bends too tight for the barriers, stretches of road
// that overlap without a bridge, a lap outside 700 to 2,700 m. Empty when the layout is sound.
std::vector<std::string> LayoutProblems(const TrackLayout& layout, const TrackGeometry& geometry,
                                        const CancelCheck& cancelled = {});

}  // namespace dm::content

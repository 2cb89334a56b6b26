// Track previews for the track page: the lap seen from straight above, drawn from the layout's
// centre line in its environment's colours, with the start line and the race direction.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/track/track_layout.h"
#include "engine/render/texture.h"

namespace dm::content {

// WIDTH x HEIGHT pixels; the lap is fitted with a margin and keeps its proportions.
TexturePtr DrawTrackPreview(const TrackLayout& layout, int width = 512, int height = 288);

// The previews of the race scenes SCENENAMES (the layouts of those names), each drawn once; a
// scene without a readable layout gets a plain picture with a warning.
std::map<std::string, TexturePtr> TrackPreviews(const std::vector<std::string>& sceneNames);

}  // namespace dm::content

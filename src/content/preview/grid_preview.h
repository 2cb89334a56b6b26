// GridPreview: fills a race scene with what can be shown before the race rules exist:
// every truck of the table parked on the grid, and a camera with the sound listener behind
// the pole looking down the straight. `dustmark --scene <track>` opens on it.
#pragma once

namespace dm::content {

struct TrackScene;

void FillGridPreview(const TrackScene& scene);

}  // namespace dm::content

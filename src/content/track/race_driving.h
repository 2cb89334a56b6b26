// The player's side of a race scene: the race link, the input manager, the player and
// cinematic cameras under the camera switcher, the win particles, the sound manager's music
// and the on-screen controls.
#pragma once

namespace dm {
class Camera;
class SoundManager;
}  // namespace dm

namespace dm::content {

struct TrackScene;

// GRID is the starting-grid camera (may be null); MINIMAP the level set-up's minimap camera.
void BuildRaceDriving(const TrackScene& scene, Camera* grid, Camera* minimap);
// The race music and the named effects of a race's sound manager.
void FillRaceSounds(SoundManager& sounds);

}  // namespace dm::content

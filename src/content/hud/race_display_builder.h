// The race scene's display: a 1280x720 canvas with the heads-up display (rank, lap, times,
// gauges, nitro, minimap, standings) and every panel around a race, wired into a RaceUI.
#pragma once

namespace dm {
class Camera;
class GameObject;
class RaceUI;
}

namespace dm::content {

// Builds the display's canvas and widgets and hands them to DISPLAY. MINIMAP, when given,
// renders into a picture shown in the minimap frame.
void BuildRaceDisplay(RaceUI& display, Camera* minimap);

// Parts of the build, one file each.
namespace race_display {
void BuildHud(RaceUI& display, GameObject* canvas, Camera* minimap);
void BuildPanels(RaceUI& display, GameObject* canvas);
}  // namespace race_display

}  // namespace dm::content

// The on-screen driving controls of a race scene: a panel per steering mode (touch buttons,
// tilt, wheel) under the control panel manager, and the camera, respawn and pause buttons.
#pragma once

namespace dm::content {

void BuildRaceControls();

}  // namespace dm::content

// Registers every scene of the game with the scene manager, in build order.
#pragma once

namespace dm::app {

void RegisterGameScenes();

}  // namespace dm::app

// Registers every scene of the game with the scene manager, in build order.
#pragma once

#include <string>

namespace dm::app {

void RegisterGameScenes();

// Before a race scene opened by its name (`--scene`): the level it runs as becomes the level
// being raced, with that level's reward, as when the menu launches it. Other scenes: nothing.
void PrepareSceneLevel(const std::string& scene);

}  // namespace dm::app

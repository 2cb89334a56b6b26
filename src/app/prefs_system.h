// Commits the preference store at the points the game relies on: the end of every frame,
// before a scene is replaced, and at quit, so a crash loses at most the current frame.
#pragma once

#include "engine/core/engine_system.h"

namespace dm::app {

class PrefsSystem : public EngineSystem {
 public:
  void OnSceneUnload() override;
  void OnFrameEnd() override;
  void OnShutdown() override;
};

}  // namespace dm::app

// EngineSystem: a backend that takes part in the frame (input, physics, audio, render,
// preference commits). Backends register themselves; the core knows none of them.
#pragma once

namespace dm {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnFrameStart() {}         // before any fixed step: poll input
  virtual void OnFixedStep(float) {}     // after every FixedUpdate: step the physics world
  virtual void OnPostFixedStep() {}      // after the step: deliver trigger and collision notices
  virtual void OnLateFrame() {}          // after LateUpdate: listener, audio
  virtual void OnRender() {}             // draw the frame
  virtual void OnSceneUnload() {}        // a scene is about to go: commit what must survive
  virtual void OnSceneLoaded() {}        // the new scene has been built
  virtual void OnFrameEnd() {}           // after deferred destruction and scene loads
  virtual void OnShutdown() {}           // quit: commit and close
};

}  // namespace dm

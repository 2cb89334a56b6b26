// AudioListener: the ears of the scene. Sounds are heard from the enabled listener's
// transform; `volume()` is the master volume of everything that plays, kept by the running
// engine (a new engine plays at full volume).
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_system.h"

namespace dm {

// The running engine's master volume, found as every other system is.
class MasterVolume final : public EngineSystem {
 public:
  float value = 1;
};

class AudioListener : public Component {
 public:
  // Master volume, 0 to 1, applied to every source each frame.
  static float volume();
  static void SetVolume(float volume);

  // The listener sounds are heard from: the latest enabled one, or null (then the origin).
  static AudioListener* active();

  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dm

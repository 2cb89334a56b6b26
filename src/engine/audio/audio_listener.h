// AudioListener: the ears of the scene. Sounds are heard from the enabled listener's
// transform; `volume` is the master volume of everything that plays.
#pragma once

#include "engine/core/component.h"

namespace dm {

class AudioListener : public Component {
 public:
  // Master volume, 0 to 1, applied to every source each frame.
  static inline float volume = 1;

  // The listener sounds are heard from: the latest enabled one, or null (then the origin).
  static AudioListener* active();

  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dm

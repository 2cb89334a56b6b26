// SoundManager: the sound component of a scene, published in `instance`.
// Only the positional one-shot the vehicle controller calls is here; the rest of the class
// comes with the sound manager.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace dm {

class SoundManager : public Component {
 public:
  static inline Ref<SoundManager> instance;

  void Awake() override;

  // Plays CLIP once at POSITION as a fully positional sound on an object of its own,
  // which goes when the clip has played.
  void PlayClip(const AudioClipPtr& clip, const Vector3& position, float volume, float minDistance);
};

}  // namespace dm

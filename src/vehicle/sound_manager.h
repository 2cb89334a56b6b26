// SoundManager: the sound component of a scene, published in `instance`.
// Only what the vehicle controller and the race director call is here (the positional
// one-shot, the default race sounds, the music start and the master volume); the playlist
// and the named effects come with the sound manager.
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
  enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };

  struct DefaultSounds {
    AudioClipPtr countdownSound, startRaceSound, checkpointSound, speedTrapSound;
  };

  static inline Ref<SoundManager> instance;

  Ref<AudioSource> audioSource;  // plays the effects; the one on the manager's object
  DefaultSounds defaultSounds;
  MusicStart musicStart = MusicStart::Immediate;
  int musicStarts = 0;  // how often the music was started (the playlist comes later)

  void Awake() override;
  void Start() override;

  // Master volume from the stored "MasterVolume", 1.0 when absent.
  void SetVolume();
  void StartMusic() { ++musicStarts; }
  // Plays CLIP once, non-positional, on the manager's own source.
  void PlayDefaultSound(const AudioClipPtr& clip);

  // Plays CLIP once at POSITION as a fully positional sound on an object of its own,
  // which goes when the clip has played.
  void PlayClip(const AudioClipPtr& clip, const Vector3& position, float volume, float minDistance);
};

}  // namespace dm

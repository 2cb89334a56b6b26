// SoundManager: the one sound component of a scene, published in `instance`. Applies the
// stored master volume, plays the background playlist (in order or at random) and the
// named, default and positional effects the other components ask for.
#pragma once

#include <string>
#include <vector>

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
  enum class PlayMode { Order = 0, Random = 1 };

  struct DefaultSounds {
    AudioClipPtr countdownSound, startRaceSound, checkpointSound, speedTrapSound;
    Ref<AudioSource> lcs, lf;  // level-complete and level-failed jingles, played by the display
  };

  struct AdditionalGameSounds {
    std::string soundName;
    AudioClipPtr sound;
  };

  static inline Ref<SoundManager> instance;

  Ref<AudioSource> audioSource;  // plays the effects; the one on the manager's object
  DefaultSounds defaultSounds;
  std::vector<AdditionalGameSounds> additionalGameSounds;
  MusicStart musicStart = MusicStart::Immediate;
  PlayMode playMode = PlayMode::Order;
  float musicVolume = 0.25f;  // applied every frame
  std::vector<AudioClipPtr> backgroundMusic;
  Ref<AudioSource> bgmAudio;  // made by the music start
  int trackIndex = 0;         // playlist position in Order mode
  int lastIndex = 0;          // the track started last

  void Awake() override;
  void Start() override;
  void Update() override;

  // Master volume from the stored "MasterVolume", 1.0 when absent.
  void SetVolume();
  // Starts the playlist on a source of its own; nothing for an empty playlist.
  void StartMusic();
  void PlayMusicTrack(int index);
  // Plays CLIP once, non-positional, on the manager's own source.
  void PlayDefaultSound(const AudioClipPtr& clip);
  // Plays every named effect called NAME once; FLAT is non-positional, else fully positional.
  void PlaySound(const std::string& name, bool flat);
  void PlaySoundAtLocation(const std::string& name, const Vector3& position);
  // Plays CLIP once at POSITION as a fully positional sound on an object of its own,
  // which goes when the clip has played.
  void PlayClip(const AudioClipPtr& clip, const Vector3& position, float volume, float minDistance);
};

}  // namespace dm

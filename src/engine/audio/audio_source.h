// AudioSource: a component that plays clips at its object's position: one main clip
// (play, pause, stop, loop) and any number of overlapping one-shots.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace dm {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  float volume = 1;        // 0 to 1, times the master volume (AudioListener::volume())
  float pitch = 1;         // playback speed; 2 plays an octave up in half the time
  float spatialBlend = 0;  // 0: flat (non-positional), 1: fully positional
  float minDistance = 1;   // metres within which a positional sound is at full volume
  float maxDistance = 500;  // metres beyond which it gets no quieter
  bool playOnAwake = true;  // plays `clip` when the component starts and when re-enabled

  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  // Starts `clip` from the beginning (restarts it when already playing).
  void Play();
  // Stops the main clip and every one-shot of this source.
  void Stop();
  // Holds the main clip and the one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays ONESHOT once over whatever plays, at the source's volume times VOLUMESCALE, its
  // pitch and position. A null clip plays nothing.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

  // The main clip is playing (not paused, not run out). One-shots are not counted.
  bool isPlaying() const;
  // Seconds into the main clip (0 when stopped).
  float time() const;
  void SetTime(float seconds);
  // One-shots still sounding.
  int activeOneShots() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    std::uint32_t voice = 0;
    AudioClipPtr clip;
    float volumeScale = 1;
  };

  std::uint32_t mainVoice_ = 0;  // 0: none yet
  AudioClipPtr playingClip_;     // kept alive while its voice uses it
  bool paused_ = false;
  std::vector<OneShot> oneShots_;
};

}  // namespace dm

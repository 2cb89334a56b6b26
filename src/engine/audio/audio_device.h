// AudioDevice: what the audio system asks of a sound backend. A voice plays one clip at a
// time; positions are relative to the listener, in the game's axes (x right, y up, z forward).
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/math/vector.h"

namespace dm {

struct VoiceParams {
  float gain = 1;    // source volume times master volume
  float pitch = 1;
  bool loop = false;
  bool positional = false;
  Vector3 position{0, 0, 0};  // listener-relative metres, used when positional
  float minDistance = 1;
  float maxDistance = 500;
};

enum class VoiceState { Stopped, Playing, Paused };

class AudioDevice {
 public:
  using VoiceId = std::uint32_t;  // 0 is no voice

  virtual ~AudioDevice() = default;
  virtual const char* name() const = 0;

  // 0 when the device has no voice left.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  // Starts CLIP at OFFSET seconds (with the parameters last set).
  virtual void Play(VoiceId voice, const AudioClip& clip, float offset) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
  virtual VoiceState State(VoiceId voice) const = 0;
  // Seconds into the clip; 0 when stopped.
  virtual float Offset(VoiceId voice) const = 0;
  virtual void SetOffset(VoiceId voice, float seconds) = 0;

  // Whether the device places voices around the listener: if not, SetParams's position is
  // not read and need not be worked out.
  virtual bool PlacesVoices() const { return true; }
  // Game seconds that passed this frame; a device without a clock of its own plays by it.
  virtual void Advance(double) {}
  // A clip is gone: free what the device kept for it.
  virtual void ForgetClip(std::uint64_t) {}
};

}  // namespace dm

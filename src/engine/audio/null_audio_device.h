// NullAudioDevice: plays nothing but keeps time, so a clip lasts its length (at the voice's
// pitch) in game time. Headless runs and tests use it, and so does a machine with no sound.
#pragma once

#include <unordered_map>

#include "engine/audio/audio_device.h"

namespace dm {

class NullAudioDevice : public AudioDevice {
 public:
  const char* name() const override { return "silent"; }
  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice, const AudioClip& clip, float offset) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetParams(VoiceId voice, const VoiceParams& params) override;
  VoiceState State(VoiceId voice) const override;
  float Offset(VoiceId voice) const override;
  void SetOffset(VoiceId voice, float seconds) override;
  // Its clock reads only the pitch and the loop flag.
  bool PlacesVoices() const override { return false; }
  void Advance(double seconds) override;

 private:
  struct Voice {
    VoiceState state = VoiceState::Stopped;
    double position = 0;  // seconds into the clip
    double length = 0;
    VoiceParams params;
  };
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
};

}  // namespace dm

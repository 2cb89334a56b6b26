// OpenAlAudioDevice: voices are OpenAL sources on the default output device; clips are
// uploaded to buffers on first play. The listener stays at the origin and every source is
// placed relative to it, so the game's left-handed axes are converted in one place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_device.h"

namespace dm {

class OpenAlAudioDevice : public AudioDevice {
 public:
  // Opens the output device named DEVICENAME (empty: the system's default). Null, with one
  // log line, when no device or context could be had.
  static std::unique_ptr<OpenAlAudioDevice> Open(const std::string& deviceName = "");
  ~OpenAlAudioDevice() override;

  const char* name() const override { return "OpenAL"; }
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
  void ForgetClip(std::uint64_t clipId) override;

 private:
  OpenAlAudioDevice(void* device, void* context) : device_(device), context_(context) {}
  // The buffer holding CLIP, uploaded now if needed; 0 when the upload failed.
  unsigned BufferFor(const AudioClip& clip);

  void* device_;   // ALCdevice*, kept opaque so the header needs no OpenAL include
  void* context_;  // ALCcontext*
  std::unordered_map<std::uint64_t, unsigned> buffers_;      // clip id -> buffer
  std::unordered_map<VoiceId, std::uint64_t> voiceClips_;  // what each voice last played
};

}  // namespace dm

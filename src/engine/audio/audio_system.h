// AudioSystem: the engine's sound backend, owned by the running engine and made the first
// time a source plays. It picks the device (OpenAL in a window, the silent clock when headless or when
// no device opens), and every frame places the sources around the listener.
//
// The setting "audio" chooses: "auto" (default), "null" (always silent), "openal"; the
// setting "audio_device" names an output device (empty: the system's default).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/engine_system.h"

namespace dm {

class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  // The system of the running engine, made (and the device opened) when needed.
  static AudioSystem& Get();
  // Whether the running engine has a sound system now.
  static bool Attached();
  // A clip has gone; safe to call at any time.
  static void ForgetClip(std::uint64_t clipId);

  AudioDevice& device() { return *device_; }
  // "silent" or "OpenAL".
  const char* deviceName() const { return device_ ? device_->name() : "none"; }

  void Track(AudioSource* source);
  void Untrack(AudioSource* source);
  // Sets SOURCE's voices to what its fields say now (volume, pitch, position).
  void Refresh(AudioSource& source);

  void OnFrameStart() override;
  void OnLateFrame() override;
  void OnShutdown() override;

 private:
  friend class Engine;
  AudioSystem();
  VoiceParams ParamsFor(const AudioSource& source, float volumeScale) const;

  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;
};

}  // namespace dm

// Device choice, per-frame source placement and the silent clock.
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/openal_audio_device.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"

namespace dm {

AudioSystem& AudioSystem::Get() { return Engine::Get().System<AudioSystem>(); }

bool AudioSystem::Attached() { return Engine::Current<AudioSystem>() != nullptr; }

// Clips can outlive every engine (static sound banks): with no system there is nothing to tell.
void AudioSystem::ForgetClip(std::uint64_t clipId) {
  AudioSystem* s = Engine::Current<AudioSystem>();
  if (s && s->device_) s->device_->ForgetClip(clipId);
}

AudioSystem::AudioSystem() {
  std::string mode = Settings::GetString("audio", "auto");
  bool wantDevice = mode == "openal" || (mode != "null" && !Application::isHeadless());
  if (mode != "auto" && mode != "null" && mode != "openal") {
    Log::Warning("Setting audio = '" + mode + "' is not auto, null or openal; using auto.");
  }
  if (wantDevice) device_ = OpenAlAudioDevice::Open(Settings::GetString("audio_device", ""));
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

void AudioSystem::Track(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) { std::erase(sources_, source); }

VoiceParams AudioSystem::ParamsFor(const AudioSource& source, float volumeScale) const {
  VoiceParams p;
  p.gain = Maths::Clamp01(source.volume) * std::max(0.0f, volumeScale) * Maths::Clamp01(AudioListener::volume());
  p.pitch = source.pitch;
  p.loop = source.loop;
  p.minDistance = source.minDistance;
  p.maxDistance = source.maxDistance;
  float blend = Maths::Clamp01(source.spatialBlend);
  p.positional = blend > 0;
  // A source's world position costs its transform's matrix each frame it moves.
  if (p.positional && source.gameObject() && device_->PlacesVoices()) {
    Vector3 rel = source.transform()->position();
    if (AudioListener* listener = AudioListener::active()) {
      const Transform* t = listener->transform();
      rel = t->InverseTransformDirection(rel - t->position());
    }
    // Between flat and positional the sound is drawn towards the listener: there is no
    // true blend of the two in OpenAL, and this keeps the level and the direction sensible.
    p.position = rel * blend;
  }
  return p;
}

void AudioSystem::Refresh(AudioSource& source) {
  if (source.mainVoice_) device_->SetParams(source.mainVoice_, ParamsFor(source, 1));
  for (const AudioSource::OneShot& o : source.oneShots_) {
    VoiceParams p = ParamsFor(source, o.volumeScale);
    p.loop = false;
    device_->SetParams(o.voice, p);
  }
}

void AudioSystem::OnFrameStart() {
  // The silent device's clock: a clip started in this frame's Update has run for exactly
  // the game time since then when the next frame's Update reads it.
  device_->Advance(Time::deltaTime());
}

void AudioSystem::OnLateFrame() {
  for (AudioSource* s : sources_) {
    std::erase_if(s->oneShots_, [this](const AudioSource::OneShot& o) {
      if (device_->State(o.voice) != VoiceState::Stopped) return false;
      device_->DestroyVoice(o.voice);
      return true;
    });
    if (s->mainVoice_ && !s->paused_ && device_->State(s->mainVoice_) == VoiceState::Stopped) {
      s->playingClip_.reset();
    }
    Refresh(*s);
  }
}

void AudioSystem::OnShutdown() {
  // Sources may be deleted after this: they must find no voices of a closed device.
  for (AudioSource* s : sources_) {
    s->mainVoice_ = 0;
    s->oneShots_.clear();
    s->playingClip_.reset();
    s->paused_ = false;
  }
  sources_.clear();
  device_.reset();
}

}  // namespace dm

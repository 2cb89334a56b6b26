// The listener list: the latest enabled listener is the one sounds are heard from.
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"

namespace dm {
namespace {
std::vector<AudioListener*>& Enabled() {
  static std::vector<AudioListener*> list;
  return list;
}
}  // namespace

float AudioListener::volume() { return Engine::Get().System<MasterVolume>().value; }
void AudioListener::SetVolume(float volume) { Engine::Get().System<MasterVolume>().value = volume; }

AudioListener* AudioListener::active() { return Enabled().empty() ? nullptr : Enabled().back(); }

AudioListener::~AudioListener() { std::erase(Enabled(), this); }

void AudioListener::OnEnable() {
  std::erase(Enabled(), this);
  Enabled().push_back(this);
}

void AudioListener::OnDisable() { std::erase(Enabled(), this); }

}  // namespace dm

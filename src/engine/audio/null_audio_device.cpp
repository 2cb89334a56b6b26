// The silent device's clock.
#include "engine/audio/null_audio_device.h"

#include <algorithm>
#include <cmath>

namespace dm {
namespace {
// Float frame times summed over many frames land a hair short of the clip's end.
constexpr double kEndSlack = 1e-6;
}  // namespace

AudioDevice::VoiceId NullAudioDevice::CreateVoice() {
  // Ids count up from 1 and are not reused when a voice is destroyed, so an old id finds nothing
  // in the map.
  VoiceId id = nextId_++;
  voices_[id] = Voice{};
  return id;
}

void NullAudioDevice::DestroyVoice(VoiceId voice) { voices_.erase(voice); }

void NullAudioDevice::Play(VoiceId voice, const AudioClip& clip, float offset) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  v.length = clip.length();
  // length is set first because it bounds the clamp: offset 5 in a 3-second clip starts at 3, and
  // the next Advance ends or wraps it.
  v.position = std::clamp(static_cast<double>(offset), 0.0, v.length);
  v.state = VoiceState::Playing;
}

void NullAudioDevice::Pause(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it != voices_.end() && it->second.state == VoiceState::Playing) it->second.state = VoiceState::Paused;
}

void NullAudioDevice::Resume(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it != voices_.end() && it->second.state == VoiceState::Paused) it->second.state = VoiceState::Playing;
}

void NullAudioDevice::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.state = VoiceState::Stopped;
  it->second.position = 0;
}

void NullAudioDevice::SetParams(VoiceId voice, const VoiceParams& params) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.params = params;
}

VoiceState NullAudioDevice::State(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? VoiceState::Stopped : it->second.state;
}

float NullAudioDevice::Offset(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : static_cast<float>(it->second.position);
}

void NullAudioDevice::SetOffset(VoiceId voice, float seconds) {
  auto it = voices_.find(voice);
  // Before the first Play length is 0, so a seek lands at 0.
  if (it != voices_.end()) it->second.position = std::clamp(static_cast<double>(seconds), 0.0, it->second.length);
}

void NullAudioDevice::Advance(double seconds) {
  for (auto& [id, v] : voices_) {
    if (v.state != VoiceState::Playing) continue;
    // Pitch scales the clock, and a negative pitch holds it still. A 2-second clip at 1.9 with
    // pitch 2 and a 0.1-second step reaches 2.1: looping wraps it to 0.1, otherwise it stops and
    // rewinds to 0.
    v.position += seconds * std::max(0.0f, v.params.pitch);
    if (v.position + kEndSlack < v.length) continue;
    // fmod by a zero length gives NaN, so an empty looping clip stops instead.
    if (v.params.loop && v.length > 0) {
      v.position = std::fmod(v.position, v.length);
      // With the slack, 1.9999995 of 2 counts as the end, yet fmod leaves it unchanged; this
      // completes the wrap to 0.
      if (v.position + kEndSlack >= v.length) v.position = 0;
    } else {
      v.state = VoiceState::Stopped;
      v.position = 0;
    }
  }
}

}  // namespace dm

// Clip construction from generated samples.
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace dm {
namespace {
// Starts at 1, so no clip gets the 0 that id_ defaults to. Being atomic, it hands out distinct ids
// even when clips are made on several threads.
std::atomic<std::uint64_t> gNextClipId{1};

// Both factories call this first. The channel test must precede the remainder below, which would
// otherwise divide by zero. A count of 0 passes and gives a clip of 0 frames.
bool ValidShape(const std::string& name, size_t count, int channels, int frequency) {
  if (channels < 1 || frequency < 1) {
    Log::Warning(Str("Audio clip '", name, "': ", channels, " channels at ", frequency,
                     " Hz is not a sound; the clip is skipped."));
    return false;
  }
  if (count % static_cast<size_t>(channels) != 0) {
    Log::Warning(Str("Audio clip '", name, "': ", count, " samples do not make whole frames of ", channels,
                     " channels; the clip is skipped."));
    return false;
  }
  return true;
}

// "null" is the one setting that rules out every device that plays samples.
bool SamplesPlayed() { return !Engine::Running() || Settings::GetString("audio", "auto") != "null"; }

// Relies on ValidShape having passed, which makes the division exact: 88200 values in 2 channels
// are 44100 frames.
int Frames(size_t count, int channels) { return static_cast<int>(count / static_cast<size_t>(channels)); }
}  // namespace

// The frame count is passed in and not taken from the data, because a shape-only clip has no
// samples to count.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> data, int frames, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(data)), frames_(frames), channels_(channels), frequency_(frequency),
      id_(gNextClipId++) {}

// Runs when the last shared pointer lets go, and tells the audio system by id that the clip is
// gone.
AudioClip::~AudioClip() { AudioSystem::ForgetClip(id_); }

AudioClipPtr AudioClip::FromFloat(std::string name, std::span<const float> samples, int channels, int frequency) {
  if (!ValidShape(name, samples.size(), channels, frequency)) return nullptr;
  const int frames = Frames(samples.size(), channels);
  if (!SamplesPlayed()) return AudioClipPtr(new AudioClip(std::move(name), {}, frames, channels, frequency));
  std::vector<std::int16_t> data(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // NaN and infinities become silence; clamp would let a NaN through to lround, whose result is
    // then unspecified.
    float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
    // Scaling by 32767 keeps +1 within 16 bits, where 32768 would overflow. 0.5 becomes 16384 and
    // -1 becomes -32767.
    data[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
  }
  return AudioClipPtr(new AudioClip(std::move(name), std::move(data), frames, channels, frequency));
}

AudioClipPtr AudioClip::FromInt16(std::string name, std::span<const std::int16_t> samples, int channels,
                                  int frequency) {
  if (!ValidShape(name, samples.size(), channels, frequency)) return nullptr;
  const int frames = Frames(samples.size(), channels);
  std::vector<std::int16_t> data;
  // Copies the caller's samples, so the span need not outlive this call.
  if (SamplesPlayed()) data.assign(samples.begin(), samples.end());
  return AudioClipPtr(new AudioClip(std::move(name), std::move(data), frames, channels, frequency));
}

}  // namespace dm

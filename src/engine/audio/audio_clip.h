// AudioClip: a block of PCM samples (mono or interleaved multi-channel) with its rate,
// loaded from a WAV file or made from generated samples. Shared by sources that play it.
// With the setting "audio" at "null" no sample is ever played, so clips made then keep only
// their shape (channels, rate, length) and their data() is empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dm {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
 public:
  // Samples are interleaved frames of CHANNELS values; FREQUENCY in frames per second.
  // Floats are clamped to [-1, 1]. Null (with a warning) for no channels, a rate of 0
  // or a sample count that is not a whole number of frames.
  static AudioClipPtr FromFloat(std::string name, std::span<const float> samples, int channels, int frequency);
  static AudioClipPtr FromInt16(std::string name, std::span<const std::int16_t> samples, int channels,
                                int frequency);
  // A WAVE file as SDL reads it (PCM of 8 to 32 bits, float, ADPCM, A-law, mu-law), as 16-bit
  // samples. Null, with a warning saying what was wrong, for a missing or broken file.
  static AudioClipPtr LoadWav(const std::filesystem::path& path);
  // The same from bytes already in memory; NAME is used in messages.
  static AudioClipPtr DecodeWav(std::string name, std::span<const std::uint8_t> bytes);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames (samples per channel).
  int samples() const { return frames_; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  // Interleaved 16-bit samples, as the device receives them; empty for a shape-only clip.
  const std::vector<std::int16_t>& data() const { return data_; }
  // Process-unique, never reused: the device caches its buffer under it.
  std::uint64_t id() const { return id_; }

 private:
  AudioClip(std::string name, std::vector<std::int16_t> data, int frames, int channels, int frequency);

  std::string name_;
  std::vector<std::int16_t> data_;
  int frames_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  std::uint64_t id_ = 0;
};

}  // namespace dm

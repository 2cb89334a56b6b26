// Synthesiser primitives.
#include "content/sound/synth.h"

#include <algorithm>
#include <cmath>

namespace dm::content::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Only the fractional part of PHASE counts, so a caller can let it grow past 1 without resetting
// it. Floor keeps the fraction in 0..1 for a negative phase too.
float Osc(Wave w, double phase) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return static_cast<float>(std::sin(kTwoPi * p));
    case Wave::Square:
      // Square and saw peak at 0.8 while sine and triangle reach 1.
      return p < 0.5 ? 0.8f : -0.8f;
    case Wave::Saw:
      return static_cast<float>(2 * p - 1) * 0.8f;
    case Wave::Triangle:
      return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
  }
  return 0;
}

// The stages are tested in order, so a zero attack or decay is skipped and never divides by zero.
// Release multiplies the level reached so far, which lets a note shorter than its attack and decay
// still end in a fade.
float EnvAt(const Envelope& e, double t, double duration) {
  float v;
  if (t < e.attack) {
    v = static_cast<float>(t / e.attack);
  } else if (t < e.attack + e.decay) {
    v = 1 - (1 - e.sustain) * static_cast<float>((t - e.attack) / e.decay);
  } else {
    v = e.sustain;
  }
  double left = duration - t;
  // A duration rounded up to whole samples can put the last sample just past the end. The max
  // keeps the level at zero there instead of below it.
  if (left < e.release) v *= static_cast<float>(std::max(0.0, left / e.release));
  return v;
}

struct Rng {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The lowest 8 bits are skipped because they repeat soonest in such a generator. The 16 bits
    // kept map to -1 up to just under 1.
    return static_cast<float>((state >> 8) & 0xffff) / 32768.0f - 1.0f;
  }
};

}  // namespace

Buffer::Buffer(double seconds, bool loop) : s_(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f), loop_(loop) {}

void Buffer::Add(long i, float v) {
  const long n = static_cast<long>(s_.size());
  if (n == 0) return;
  if (loop_) {
    // The double modulo handles negative indices: with n = 100, i = -1 gives -1, then 99. A note's
    // tail that runs past the end thus lands at the start of the loop.
    s_[static_cast<size_t>(((i % n) + n) % n)] += v;
  } else if (i >= 0 && i < n) {
    s_[static_cast<size_t>(i)] += v;
  }
}

void Buffer::AddTone(const Tone& t) {
  long first = std::lround(t.start * kRate);
  long count = std::lround(t.duration * kRate);
  double phase = 0;
  for (long k = 0; k < count; ++k) {
    double time = static_cast<double>(k) / kRate;
    double f = t.freqEnd > 0 ? t.freq + (t.freqEnd - t.freq) * time / t.duration : t.freq;
    if (t.vibratoDepth > 0) f *= 1 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * time);
    // Phase is summed sample by sample, not computed as f * time, so a sweep or vibrato changes
    // the pitch without a jump in the wave.
    phase += f / kRate;
    Add(first + k, Osc(t.wave, phase) * t.gain * EnvAt(t.env, time, t.duration));
  }
}

void Buffer::AddNoise(double start, double duration, float gain, float cutoff, float decay, std::uint32_t seed,
                      float highpass) {
  // The multiplier spreads neighbouring seeds far apart, as callers pass consecutive numbers for
  // consecutive hits. The same seed gives the same noise.
  Rng rng{seed * 2654435761u + 1};
  long first = std::lround(start * kRate);
  long count = std::lround(duration * kRate);
  // One-pole smoothing factor: 6000 Hz gives 1 - exp(-1.71), about 0.82. A factor of 1 passes the
  // noise unchanged.
  float a = cutoff > 0 ? 1 - std::exp(static_cast<float>(-kTwoPi) * cutoff / kRate) : 1;
  float h = highpass > 0 ? 1 - std::exp(static_cast<float>(-kTwoPi) * highpass / kRate) : 0;
  float low = 0, slow = 0;
  // 110 samples (5 ms) at most, and no more than half the burst, so the two fades never overlap.
  const long fade = std::min<long>(count / 2, kRate / 200);
  for (long k = 0; k < count; ++k) {
    low += a * (rng.Next() - low);
    slow += h * (low - slow);
    // Subtracting the slower low-pass leaves what lies above HIGHPASS. With h = 0, SLOW stays 0
    // and nothing is removed.
    float v = low - slow;
    float env = decay > 0 ? std::exp(-decay * static_cast<float>(k) / kRate) : 1;
    if (k < fade) env *= static_cast<float>(k) / fade;
    if (count - k < fade) env *= static_cast<float>(count - k) / fade;
    Add(first + k, v * gain * env);
  }
}

void Buffer::AddKick(double start, float gain) {
  Tone t;
  t.start = start;
  t.duration = 0.22;
  t.freq = 150;
  t.freqEnd = 42;
  t.gain = gain;
  t.env = {0.002f, 0.12f, 0.3f, 0.08f};
  AddTone(t);
}

void Buffer::AddSnare(double start, float gain, std::uint32_t seed) {
  AddNoise(start, 0.18, gain, 6000, 18, seed, 900);
  Tone body;
  body.start = start;
  body.duration = 0.1;
  body.freq = 220;
  body.freqEnd = 160;
  body.gain = gain * 0.5f;
  body.env = {0.001f, 0.05f, 0.2f, 0.04f};
  AddTone(body);
}

void Buffer::AddHat(double start, float gain, std::uint32_t seed) { AddNoise(start, 0.05, gain, 0, 60, seed, 6000); }

void Buffer::Normalize(float peak) {
  float most = 0;
  for (float v : s_) most = std::max(most, std::fabs(v));
  // A silent buffer has no peak to divide by.
  if (most <= 0) return;
  for (float& v : s_) v *= peak / most;
}

// Shortens the buffer by the fade, so add the tones and noise first: later ones would wrap at the
// new length.
void Buffer::SealLoop(double fade) {
  const size_t n = s_.size();
  size_t f = std::min(n / 2, static_cast<size_t>(fade * kRate));
  if (f == 0) return;
  // The tail fades out while the head fades in under it; the tail is then dropped.
  std::vector<float> out(s_.begin(), s_.end() - static_cast<long>(f));
  for (size_t k = 0; k < f; ++k) {
    float w = static_cast<float>(k) / f;
    // At k = 0 this is wholly s_[n - f], the sample that followed the new last one, so the wrap
    // continues the original signal.
    out[k] = s_[k] * w + s_[n - f + k] * (1 - w);
  }
  s_ = std::move(out);
}

// Twelve semitones double the pitch, so 57 gives 440 * 2^-1 = 220 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // Clamping comes first because a larger value would not fit in 16 bits.
    float v = std::clamp(samples[i], -1.0f, 1.0f);
    out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
  }
  return out;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm = ToPcm16(samples);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  // Bytes are pushed lowest first by shifting, so the output is little-endian on any host.
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // integer PCM
  put16(1);  // mono
  put32(kRate);
  put32(kRate * 2);
  put16(2);
  put16(16);
  tag("data");
  put32(dataBytes);
  for (std::int16_t s : pcm) put16(static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace dm::content::synth

// A tiny synthesiser: oscillators, noise, envelopes and filters that write into a float
// buffer, so every sound of the game is made by our own code. Loops wrap their tails round.
#pragma once

#include <cstdint>
#include <vector>

namespace dm::content::synth {

inline constexpr int kRate = 22050;  // samples per second, mono

enum class Wave { Sine, Square, Saw, Triangle };

// Attack, decay to SUSTAIN, and release over the note's last RELEASE seconds.
struct Envelope {
  float attack = 0.005f, decay = 0.05f, sustain = 0.8f, release = 0.05f;
};

struct Tone {
  double start = 0, duration = 0.2;  // seconds
  double freq = 440, freqEnd = 0;    // Hz; freqEnd 0 keeps the pitch
  Wave wave = Wave::Sine;
  float gain = 0.5f;
  Envelope env;
  float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
};

class Buffer {
 public:
  Buffer(double seconds, bool loop);
  std::vector<float>& samples() { return s_; }
  const std::vector<float>& samples() const { return s_; }
  double seconds() const { return static_cast<double>(s_.size()) / kRate; }

  void AddTone(const Tone& t);
  // Noise from START for DURATION seconds, one-pole low-passed at CUTOFF Hz (0 = white), with
  // an exponential decay of DECAY per second (0 = steady) and a short fade at both ends.
  void AddNoise(double start, double duration, float gain, float cutoff, float decay, std::uint32_t seed,
                float highpass = 0);
  // A drum kick: a fast downward sine sweep.
  void AddKick(double start, float gain);
  void AddSnare(double start, float gain, std::uint32_t seed);
  void AddHat(double start, float gain, std::uint32_t seed);
  // Scales so the loudest sample reaches PEAK.
  void Normalize(float peak);
  // Crossfades the last FADE seconds into the start, so a noisy loop has no click at the seam.
  void SealLoop(double fade);

 private:
  void Add(long index, float v);
  std::vector<float> s_;
  bool loop_;
};

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midi);

// 16-bit PCM of the samples, clipped to -1..1.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);
// A RIFF WAVE file image (16-bit mono at kRate).
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples);

}  // namespace dm::content::synth

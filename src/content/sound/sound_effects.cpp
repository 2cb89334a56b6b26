// Effect recipes: engine, nitro and skid loops, crashes, beeps, chimes and the click.
#include <cmath>

#include "content/sound/sound_bank.h"
#include "content/sound/synth.h"

namespace dm::content::recipes {
using namespace synth;

std::vector<float> EngineLoop() {
  // One second of a big engine at idle-to-mid revs: whole-hertz partials so the loop closes,
  // a firing pulse on top and a little exhaust rumble. The controller bends the pitch.
  Buffer b(1.0, true);
  const int base = 48;
  const float partials[] = {1.0f, 0.7f, 0.45f, 0.3f, 0.2f, 0.12f};
  for (int h = 0; h < 6; ++h) {
    Tone t;
    t.duration = 1.0;
    t.freq = base * (h + 1);
    t.wave = h == 0 ? Wave::Saw : Wave::Sine;
    t.gain = 0.3f * partials[h];
    t.env = {0, 0, 1, 0};
    b.AddTone(t);
  }
  // Firing pulses: short, low thumps at 4 per base cycle / 2 (a V8 at this speed).
  for (int k = 0; k < base * 2; ++k) {
    Tone pulse;
    pulse.start = k / (base * 2.0);
    pulse.duration = 0.008;
    pulse.freq = 180;
    pulse.gain = 0.12f;
    pulse.env = {0.001f, 0.004f, 0.3f, 0.003f};
    b.AddTone(pulse);
  }
  b.AddNoise(0, 1.0, 0.15f, 300, 0, 7);
  b.SealLoop(0.05);
  b.Normalize(0.8f);
  return b.samples();
}

std::vector<float> NitroLoop() {
  Buffer b(1.5, true);
  b.AddNoise(0, 1.5, 0.6f, 2500, 0, 21, 400);
  Tone whine;
  whine.duration = 1.5;
  whine.freq = 1200;  // 1800 cycles in 1.5 s: the loop closes
  whine.wave = Wave::Sine;
  whine.gain = 0.08f;
  whine.env = {0, 0, 1, 0};
  b.AddTone(whine);
  b.SealLoop(0.08);
  b.Normalize(0.7f);
  return b.samples();
}

std::vector<float> SkidLoop() {
  Buffer b(1.0, true);
  b.AddNoise(0, 1.0, 0.4f, 3000, 0, 33, 700);
  Tone squeal;
  squeal.duration = 1.0;
  squeal.freq = 920;
  squeal.wave = Wave::Triangle;
  squeal.gain = 0.25f;
  squeal.env = {0, 0, 1, 0};
  squeal.vibratoHz = 7;
  squeal.vibratoDepth = 0.02f;
  b.AddTone(squeal);
  b.SealLoop(0.06);
  b.Normalize(0.7f);
  return b.samples();
}

namespace {
// A crash: a low thump, a burst of noise and a few inharmonic metal partials ringing out.
std::vector<float> Crash(std::uint32_t seed, float thumpHz, float metalHz, double length) {
  Buffer b(length, false);
  Tone thump;
  thump.duration = 0.35;
  thump.freq = thumpHz;
  thump.freqEnd = thumpHz * 0.4;
  thump.gain = 0.9f;
  thump.env = {0.002f, 0.15f, 0.3f, 0.15f};
  b.AddTone(thump);
  b.AddNoise(0, length * 0.6, 0.8f, 4000, 9, seed);
  b.AddNoise(0.02, length * 0.8, 0.35f, 9000, 5, seed + 1, 2000);
  const float ratios[] = {1.0f, 1.59f, 2.13f, 2.87f};
  for (int i = 0; i < 4; ++i) {
    Tone ring;
    ring.start = 0.01 * i;
    ring.duration = length - 0.05;
    ring.freq = metalHz * ratios[i];
    ring.gain = 0.12f / (i + 1);
    ring.env = {0.002f, static_cast<float>(length) * 0.5f, 0.05f, 0.2f};
    b.AddTone(ring);
  }
  b.Normalize(0.95f);
  return b.samples();
}
}  // namespace

std::vector<float> Crash1() { return Crash(101, 90, 420, 0.9); }
std::vector<float> Crash2() { return Crash(202, 70, 610, 1.1); }
std::vector<float> Crash3() { return Crash(303, 110, 330, 0.7); }

std::vector<float> CountdownBeep() {
  Buffer b(0.3, false);
  Tone t;
  t.duration = 0.25;
  t.freq = 880;
  t.wave = Wave::Square;
  t.gain = 0.5f;
  t.env = {0.004f, 0.04f, 0.8f, 0.05f};
  b.AddTone(t);
  b.Normalize(0.7f);
  return b.samples();
}

std::vector<float> RaceStart() {
  Buffer b(0.8, false);
  Tone t;
  t.duration = 0.7;
  t.freq = 1760;
  t.wave = Wave::Square;
  t.gain = 0.5f;
  t.env = {0.004f, 0.1f, 0.7f, 0.2f};
  b.AddTone(t);
  t.freq = 880;
  t.wave = Wave::Sine;
  t.gain = 0.4f;
  b.AddTone(t);
  b.Normalize(0.75f);
  return b.samples();
}

std::vector<float> Checkpoint() {
  Buffer b(0.6, false);
  const int notes[] = {88, 93};  // E6, A6
  for (int i = 0; i < 2; ++i) {
    Tone t;
    t.start = i * 0.11;
    t.duration = 0.45 - i * 0.05;
    t.freq = NoteHz(notes[i]);
    t.wave = Wave::Triangle;
    t.gain = 0.5f;
    t.env = {0.003f, 0.1f, 0.4f, 0.25f};
    b.AddTone(t);
  }
  b.Normalize(0.7f);
  return b.samples();
}

std::vector<float> SpeedTrap() {
  Buffer b(0.6, false);
  b.AddNoise(0, 0.03, 0.8f, 0, 80, 44, 3000);  // shutter
  Tone t;
  t.start = 0.05;
  t.duration = 0.45;
  t.freq = 700;
  t.freqEnd = 1600;
  t.wave = Wave::Square;
  t.gain = 0.35f;
  t.env = {0.005f, 0.1f, 0.7f, 0.15f};
  b.AddTone(t);
  b.Normalize(0.7f);
  return b.samples();
}

std::vector<float> ButtonClick() {
  Buffer b(0.05, false);
  b.AddNoise(0, 0.012, 0.6f, 0, 200, 55, 1500);
  Tone t;
  t.duration = 0.03;
  t.freq = 2100;
  t.gain = 0.4f;
  t.env = {0.001f, 0.01f, 0.3f, 0.015f};
  b.AddTone(t);
  b.Normalize(0.6f);
  return b.samples();
}

}  // namespace dm::content::recipes

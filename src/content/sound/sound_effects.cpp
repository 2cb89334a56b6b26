// The effect table: engine, nitro and skid loops, crashes, beeps, chimes, the click and the two
// level jingles, each a row of layers the synthesiser adds in order.
#include <cmath>

#include "content/sound/sound_bank.h"

namespace dm::content {
namespace {
using synth::Envelope;
using synth::NoteHz;
using synth::Tone;
using synth::Wave;

// A held tone with no envelope of its own: the loops' steady partials.
constexpr Envelope kHeld{0, 0, 1, 0};

ToneLayer Note(double start, double length, int midi, Wave wave, float gain, Envelope env) {
  return {Tone{.start = start, .duration = length, .freq = NoteHz(midi), .wave = wave, .gain = gain, .env = env}};
}

// A crash: a low thump, a burst of noise and a few inharmonic metal partials ringing out.
EffectRecipe Crash(const char* name, std::uint32_t seed, float thumpHz, float metalHz, double length) {
  EffectRecipe r{name, length, false, {}, 0, 0.95f};
  r.layers.push_back(ToneLayer{Tone{.duration = 0.35, .freq = thumpHz, .freqEnd = thumpHz * 0.4, .gain = 0.9f,
                                    .env = {0.002f, 0.15f, 0.3f, 0.15f}}});
  r.layers.push_back(NoiseLayer{0, length * 0.6, 0.8f, 4000, 9, seed});
  r.layers.push_back(NoiseLayer{0.02, length * 0.8, 0.35f, 9000, 5, seed + 1, 2000});
  const float ratios[] = {1.0f, 1.59f, 2.13f, 2.87f};
  for (int i = 0; i < 4; ++i) {
    r.layers.push_back(ToneLayer{Tone{.start = 0.01 * i, .duration = length - 0.05, .freq = metalHz * ratios[i],
                                      .gain = 0.12f / (i + 1),
                                      .env = {0.002f, static_cast<float>(length) * 0.5f, 0.05f, 0.2f}}});
  }
  return r;
}

std::vector<EffectRecipe> MakeTable() {
  // One second of a big engine at idle-to-mid revs: whole-hertz partials of 48 Hz so the loop
  // closes, firing pulses on top (two per base cycle, a V8 at this speed) and a little exhaust
  // rumble. The controller bends the pitch.
  EffectRecipe engine{"engine_loop", 1.0, true, {}, 0.05, 0.8f};
  const float partials[] = {1.0f, 0.7f, 0.45f, 0.3f, 0.2f, 0.12f};
  for (int h = 0; h < 6; ++h) {
    engine.layers.push_back(ToneLayer{Tone{.duration = 1.0, .freq = 48.0 * (h + 1),
                                           .wave = h == 0 ? Wave::Saw : Wave::Sine, .gain = 0.3f * partials[h],
                                           .env = kHeld}});
  }
  engine.layers.push_back(ToneLayer{
      Tone{.duration = 0.008, .freq = 180, .gain = 0.12f, .env = {0.001f, 0.004f, 0.3f, 0.003f}}, 96, 96});
  engine.layers.push_back(NoiseLayer{0, 1.0, 0.15f, 300, 0, 7});

  std::vector<EffectRecipe> t;
  t.push_back(std::move(engine));
  t.push_back({"nitro_loop", 1.5, true,
               {NoiseLayer{0, 1.5, 0.6f, 2500, 0, 21, 400},
                // 1800 cycles in 1.5 s: the loop closes.
                ToneLayer{Tone{.duration = 1.5, .freq = 1200, .wave = Wave::Sine, .gain = 0.08f, .env = kHeld}}},
               0.08, 0.7f});
  t.push_back({"skid_loop", 1.0, true,
               {NoiseLayer{0, 1.0, 0.4f, 3000, 0, 33, 700},
                ToneLayer{Tone{.duration = 1.0, .freq = 920, .wave = Wave::Triangle, .gain = 0.25f, .env = kHeld,
                               .vibratoHz = 7, .vibratoDepth = 0.02f}}},
               0.06, 0.7f});
  t.push_back(Crash("crash_1", 101, 90, 420, 0.9));
  t.push_back(Crash("crash_2", 202, 70, 610, 1.1));
  t.push_back(Crash("crash_3", 303, 110, 330, 0.7));
  t.push_back({"countdown_beep", 0.3, false,
               {ToneLayer{Tone{.duration = 0.25, .freq = 880, .wave = Wave::Square, .gain = 0.5f,
                               .env = {0.004f, 0.04f, 0.8f, 0.05f}}}},
               0, 0.7f});
  t.push_back({"race_start", 0.8, false,
               {ToneLayer{Tone{.duration = 0.7, .freq = 1760, .wave = Wave::Square, .gain = 0.5f,
                               .env = {0.004f, 0.1f, 0.7f, 0.2f}}},
                ToneLayer{Tone{.duration = 0.7, .freq = 880, .wave = Wave::Sine, .gain = 0.4f,
                               .env = {0.004f, 0.1f, 0.7f, 0.2f}}}},
               0, 0.75f});
  // E6 then A6.
  t.push_back({"checkpoint", 0.6, false,
               {Note(0, 0.45, 88, Wave::Triangle, 0.5f, {0.003f, 0.1f, 0.4f, 0.25f}),
                Note(0.11, 0.45 - 0.05, 93, Wave::Triangle, 0.5f, {0.003f, 0.1f, 0.4f, 0.25f})},
               0, 0.7f});
  // A camera shutter, then a rising tone.
  t.push_back({"speed_trap", 0.6, false,
               {NoiseLayer{0, 0.03, 0.8f, 0, 80, 44, 3000},
                ToneLayer{Tone{.start = 0.05, .duration = 0.45, .freq = 700, .freqEnd = 1600, .wave = Wave::Square,
                               .gain = 0.35f, .env = {0.005f, 0.1f, 0.7f, 0.15f}}}},
               0, 0.7f});
  t.push_back({"button_click", 0.05, false,
               {NoiseLayer{0, 0.012, 0.6f, 0, 200, 55, 1500},
                ToneLayer{Tone{.duration = 0.03, .freq = 2100, .gain = 0.4f, .env = {0.001f, 0.01f, 0.3f, 0.015f}}}},
               0, 0.6f});
  // A run up C5 E5 G5 C6, the chord held under a kick and a cymbal.
  EffectRecipe complete{"level_complete", 2.4, false, {}, 0, 0.8f};
  const int run[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    complete.layers.push_back(Note(i * 0.12, 0.16, run[i], Wave::Square, 0.25f, {0.003f, 0.05f, 0.6f, 0.05f}));
  }
  for (int n : run) complete.layers.push_back(Note(0.5, 1.8, n, Wave::Triangle, 0.2f, {0.01f, 0.3f, 0.6f, 0.9f}));
  complete.layers.push_back(KickLayer{0.5, 0.5f});
  complete.layers.push_back(NoiseLayer{0.5, 0.6, 0.12f, 0, 6, 77, 5000});
  t.push_back(std::move(complete));
  // A fall G4 F#4 F4 E4 onto a low E minor chord.
  EffectRecipe failed{"level_failed", 2.4, false, {}, 0, 0.75f};
  const int fall[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    failed.layers.push_back(Note(i * 0.32, 0.34, fall[i], Wave::Saw, 0.2f, {0.01f, 0.08f, 0.7f, 0.08f}));
  }
  for (int n : {40, 52, 55, 59}) {
    failed.layers.push_back(Note(1.3, 1.05, n, Wave::Triangle, 0.22f, {0.01f, 0.3f, 0.5f, 0.6f}));
  }
  t.push_back(std::move(failed));
  return t;
}
}  // namespace

const std::vector<EffectRecipe>& EffectTable() {
  static const std::vector<EffectRecipe> table = MakeTable();
  return table;
}

}  // namespace dm::content

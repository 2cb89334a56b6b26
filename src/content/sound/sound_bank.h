// SoundBank: the game's sounds by file name, each with the recipe that synthesises it. Effects
// and jingles are rows of layers (tones, noise bursts, kicks) in one table; the two music loops
// are composed in code. The build writes them as WAV files; the game loads those, or makes one
// in memory if its file is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "content/sound/synth.h"

namespace dm::content {

// A tone, struck COUNT times at RATE strikes a second (a train of engine pulses, say).
struct ToneLayer {
  synth::Tone tone;
  int count = 1;
  double rate = 1;
};

// Noise as synth::Buffer::AddNoise takes it.
struct NoiseLayer {
  double start = 0, duration = 0;
  float gain = 0, cutoff = 0, decay = 0;
  std::uint32_t seed = 0;
  float highpass = 0;
};

struct KickLayer {
  double start = 0;
  float gain = 0;
};

using SoundLayer = std::variant<ToneLayer, NoiseLayer, KickLayer>;

// One row of the effect table: layers added in order into a buffer of SECONDS, the seam of a
// loop crossfaded over SEALFADE, then normalised to PEAK.
struct EffectRecipe {
  const char* name;
  double seconds;
  bool loop;
  std::vector<SoundLayer> layers;
  double sealFade = 0;
  float peak = 0.7f;
};

// The effects and jingles (sound_effects.cpp).
const std::vector<EffectRecipe>& EffectTable();
std::vector<float> Render(const EffectRecipe& recipe);

struct SoundRecipe {
  const char* name;  // file name without ".wav", e.g. "engine_loop"
  bool loop;         // made to repeat without a seam
  std::function<std::vector<float>()> make;
};

// Every sound: the effect table's rows, then the music.
const std::vector<SoundRecipe>& SoundBank();
// Samples of the named sound at synth::kRate; empty for an unknown name.
std::vector<float> MakeSound(const std::string& name);

// The music loops (sound_music.cpp): eight bars over a chord progression.
namespace recipes {
std::vector<float> MusicMenu();
std::vector<float> MusicRace();
}  // namespace recipes

}  // namespace dm::content

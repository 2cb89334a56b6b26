// SoundBank: the game's sounds by file name, each with the recipe that synthesises it.
// The build writes them as WAV files; the game loads those, or makes one in memory if its
// file is missing.
#pragma once

#include <string>
#include <vector>

namespace dm::content {

struct SoundRecipe {
  const char* name;  // file name without ".wav", e.g. "engine_loop"
  bool loop;         // made to repeat without a seam
  std::vector<float> (*make)();
};

const std::vector<SoundRecipe>& SoundBank();
// Samples of the named sound at synth::kRate; empty for an unknown name.
std::vector<float> MakeSound(const std::string& name);

// The recipes, in sound_effects.cpp and sound_music.cpp.
namespace recipes {
std::vector<float> EngineLoop();
std::vector<float> NitroLoop();
std::vector<float> SkidLoop();
std::vector<float> Crash1();
std::vector<float> Crash2();
std::vector<float> Crash3();
std::vector<float> CountdownBeep();
std::vector<float> RaceStart();
std::vector<float> Checkpoint();
std::vector<float> SpeedTrap();
std::vector<float> ButtonClick();
std::vector<float> LevelComplete();
std::vector<float> LevelFailed();
std::vector<float> MusicMenu();
std::vector<float> MusicRace();
}  // namespace recipes

}  // namespace dm::content

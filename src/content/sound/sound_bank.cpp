// The sound list.
#include "content/sound/sound_bank.h"

namespace dm::content {

const std::vector<SoundRecipe>& SoundBank() {
  using namespace recipes;
  static const std::vector<SoundRecipe> bank = {
      {"engine_loop", true, EngineLoop},       {"nitro_loop", true, NitroLoop},
      {"skid_loop", true, SkidLoop},           {"crash_1", false, Crash1},
      {"crash_2", false, Crash2},              {"crash_3", false, Crash3},
      {"countdown_beep", false, CountdownBeep}, {"race_start", false, RaceStart},
      {"checkpoint", false, Checkpoint},       {"speed_trap", false, SpeedTrap},
      {"button_click", false, ButtonClick},    {"level_complete", false, LevelComplete},
      {"level_failed", false, LevelFailed},    {"music_menu", true, MusicMenu},
      {"music_race", true, MusicRace},
  };
  return bank;
}

std::vector<float> MakeSound(const std::string& name) {
  for (const SoundRecipe& r : SoundBank()) {
    if (name == r.name) return r.make();
  }
  return {};
}

}  // namespace dm::content

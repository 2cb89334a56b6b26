// Game sound loading with a synthesised fallback.
#include "content/sound/game_sounds.h"

#include <map>

#include "content/sound/sound_bank.h"
#include "content/sound/synth.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

#ifndef DUSTMARK_SOUND_DIR
// Turns a sound name into a clip by trying the cache, then the WAV file, then the synthesiser.
// This folder applies only when neither the build nor the "sounds_dir" setting names another.
#define DUSTMARK_SOUND_DIR "sounds"
#endif

namespace dm::content {

std::filesystem::path SoundDirectory() {
  return Settings::GetString("sounds_dir", DUSTMARK_SOUND_DIR);
}

AudioClipPtr LoadGameSound(const std::string& name) {
  static std::map<std::string, AudioClipPtr> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  bool known = false;
  // Unknown names stop here, before any file is read, so a stray WAV outside the bank is not
  // loaded.
  for (const SoundRecipe& r : SoundBank()) known = known || name == r.name;
  if (!known) {
    Log::Error(Str("No game sound is called '", name, "'."));
    return nullptr;
  }
  std::filesystem::path file = SoundDirectory() / (name + ".wav");
  AudioClipPtr clip;
  // With an error code the check reports failure instead of throwing, and the sound is then
  // synthesised.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) clip = AudioClip::LoadWav(file);
  if (!clip) {
    Log::Warning(Str("Sound file ", file.string(), " is missing or broken; synthesising '", name,
                     "' in memory (rebuild to write the sound files)."));
    std::vector<float> samples = MakeSound(name);
    clip = AudioClip::FromFloat(name, samples, 1, synth::kRate);
  }
  // Synthesised clips are cached too, so the warning appears once per name.
  cache[name] = clip;
  return clip;
}

}  // namespace dm::content

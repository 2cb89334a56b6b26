// The sound list and the effect table's renderer.
#include "content/sound/sound_bank.h"

namespace dm::content {

// Mixes a recipe's layers into a buffer and builds the list that finds each sound by name.
// Repeated tones are struck from a copy, leaving the shared table unchanged: 96 strikes at rate 96
// start at 0, 1/96 and so on up to 95/96 s. Normalising comes last, so the peak also holds after
// the loop seam is sealed.
std::vector<float> Render(const EffectRecipe& recipe) {
  synth::Buffer b(recipe.seconds, recipe.loop);
  for (const SoundLayer& layer : recipe.layers) {
    if (const auto* t = std::get_if<ToneLayer>(&layer)) {
      for (int k = 0; k < t->count; ++k) {
        synth::Tone tone = t->tone;
        tone.start += k / t->rate;
        b.AddTone(tone);
      }
    } else if (const auto* n = std::get_if<NoiseLayer>(&layer)) {
      b.AddNoise(n->start, n->duration, n->gain, n->cutoff, n->decay, n->seed, n->highpass);
    } else if (const auto* kick = std::get_if<KickLayer>(&layer)) {
      b.AddKick(kick->start, kick->gain);
    }
  }
  if (recipe.sealFade > 0) b.SealLoop(recipe.sealFade);
  b.Normalize(recipe.peak);
  return b.samples();
}

const std::vector<SoundRecipe>& SoundBank() {
  static const std::vector<SoundRecipe> bank = [] {
    std::vector<SoundRecipe> out;
    // The callback refers to the table row itself, which stays valid because the table is static
    // and const.
    for (const EffectRecipe& e : EffectTable()) out.push_back({e.name, e.loop, [&e] { return Render(e); }});
    out.push_back({"music_menu", true, recipes::MusicMenu});
    out.push_back({"music_race", true, recipes::MusicRace});
    return out;
  }();
  return bank;
}

std::vector<float> MakeSound(const std::string& name) {
  for (const SoundRecipe& r : SoundBank()) {
    if (name == r.name) return r.make();
  }
  return {};
}

}  // namespace dm::content

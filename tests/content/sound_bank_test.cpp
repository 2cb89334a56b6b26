// Generated sounds: every sound the game needs exists, is audible, fits the 16-bit range,
// and the loops join without a click; a missing file still gives a clip.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "content/sound/game_sounds.h"
#include "content/sound/sound_bank.h"
#include "content/sound/synth.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine_fixture.h"

namespace dm::content {
namespace {

// Checks the sound code from recipe to playable clip. Samples made by name or from a recipe are
// measured directly as floats for length, peak and loudness. A hand-written effect row is rendered
// to test how layers are placed in time, and a short sample list is encoded to check the WAV
// bytes. The last test loads clips through the settings and reads the log, so it runs on the
// engine fixture while the others are plain tests.
TEST(SoundBank, HasEverySoundTheGamePlaysAudibleAndInRange) {
  const char* needed[] = {"engine_loop", "nitro_loop", "skid_loop", "crash_1", "crash_2", "crash_3",
                          "countdown_beep", "race_start", "checkpoint", "speed_trap", "button_click",
                          "level_complete", "level_failed", "music_menu", "music_race"};
  for (const char* name : needed) {
    std::vector<float> s = MakeSound(name);
    SCOPED_TRACE(name);
    // An ASSERT, so an empty sound stops here and never reaches the division by s.size() below.
    ASSERT_GT(s.size(), static_cast<size_t>(synth::kRate / 50)) << "at least 20 ms";
    float peak = 0, energy = 0;
    for (float v : s) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
      energy += v * v;
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f) << "loud enough to hear";
    // Root mean square over the whole sound: a single click in a long silence passes the peak
    // check but fails this one.
    EXPECT_GT(std::sqrt(energy / s.size()), 0.02f);
  }
  EXPECT_TRUE(MakeSound("no_such_sound").empty());
}

TEST(SoundBank, LoopsJoinWithoutAJumpAndMusicLastsSeveralBars) {
  for (const SoundRecipe& r : SoundBank()) {
    if (!r.loop) continue;
    std::vector<float> s = r.make();
    SCOPED_TRACE(r.name);
    // Across the seam the wave moves no more than it does elsewhere in the sound.
    float biggestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep + 1e-6f);
    // rfind from position 0 can match only at the start, so this is a prefix test on the name.
    if (std::string(r.name).rfind("music", 0) == 0) {
      EXPECT_GT(s.size(), static_cast<size_t>(synth::kRate * 10));
    }
  }
}

TEST(SoundBank, ARowsLayersAddInOrderAndARepeatedToneStrikesAtItsRate) {
  EffectRecipe r{"test", 1.0, false,
                 {ToneLayer{synth::Tone{.duration = 0.05, .freq = 440, .gain = 0.5f}, 4, 4},
                  KickLayer{0.9, 0.5f}},
                 0, 0.5f};
  std::vector<float> s = Render(r);
  ASSERT_EQ(s.size(), static_cast<size_t>(synth::kRate));
  auto loudness = [&](double from, double to) {
    float peak = 0;
    for (long i = std::lround(from * synth::kRate); i < std::lround(to * synth::kRate); ++i) {
      peak = std::max(peak, std::fabs(s[static_cast<size_t>(i)]));
    }
    return peak;
  };
  for (double strike : {0.0, 0.25, 0.5, 0.75}) {
    EXPECT_GT(loudness(strike, strike + 0.05), 0.1f) << "a strike at " << strike;
    // A strike lasts 0.05 s, so the gap after it must be exactly zero. The last window is 0.81 to
    // 0.89 s and ends before the kick at 0.9 s.
    EXPECT_EQ(loudness(strike + 0.06, strike + 0.14), 0.0f) << "silence after " << strike;
  }
  EXPECT_GT(loudness(0.9, 1.0), 0.1f) << "the kick";
  EXPECT_NEAR(loudness(0, 1), 0.5f, 1e-4f) << "normalised to the row's peak";
  ASSERT_EQ(SoundBank().size(), EffectTable().size() + 2) << "the effect rows and the two music loops";
  for (size_t i = 0; i < EffectTable().size(); ++i) EXPECT_STREQ(SoundBank()[i].name, EffectTable()[i].name);
}

TEST(SoundBank, WavImageCarriesTheSamples) {
  std::vector<float> samples{0.0f, 0.5f, -1.0f, 2.0f};
  std::vector<std::uint8_t> wav = synth::EncodeWav(samples);
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
  // Joins two bytes, low byte first, after the 44-byte header: sample 1 is bytes 46 and 47. 0.5 *
  // 32767 is 16383.5, which is stored rounded to 16384.
  auto sample = [&](int i) { return static_cast<std::int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)); };
  EXPECT_EQ(sample(1), 16384);
  EXPECT_EQ(sample(2), -32767);
  EXPECT_EQ(sample(3), 32767) << "clipped, not wrapped";
}

// Where the sounds are is a setting, and settings belong to the running engine.
using GameSounds = test::EngineTest;

TEST_F(GameSounds, TheBuildWroteTheFilesAndAMissingOneIsSynthesised) {
  for (const SoundRecipe& r : SoundBank()) {
    EXPECT_TRUE(std::filesystem::is_regular_file(SoundDirectory() / (std::string(r.name) + ".wav"))) << r.name;
  }
  AudioClipPtr fromFile = LoadGameSound("checkpoint");
  ASSERT_NE(fromFile, nullptr);
  EXPECT_NEAR(fromFile->length(), 0.6f, 0.01f);

  Log::SetEcho(false);
  Settings::Set("sounds_dir", "/nonexistent/dustmark-sounds");
  AudioClipPtr made = LoadGameSound("crash_2");
  // Settings and echo are put back before the first ASSERT, since a failing one returns from the
  // test at once.
  Settings::Clear();
  Log::SetEcho(true);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(Log::Contains("synthesising 'crash_2'"));
  EXPECT_NEAR(made->length(), 1.1f, 0.01f);
  // The directory setting is already cleared here, yet the synthesised clip comes back, so a later
  // change of setting does not replace a clip once made.
  EXPECT_EQ(LoadGameSound("crash_2"), made) << "cached";
}

}  // namespace
}  // namespace dm::content

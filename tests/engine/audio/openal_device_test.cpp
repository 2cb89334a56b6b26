// The OpenAL backend on OpenAL Soft's "null" output driver, which mixes in real time with no
// sound hardware: voices really play out, pause and loop, and clips of any channel count
// upload. A device that cannot be opened falls back to the silent clock with one log line.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine_fixture.h"

namespace dm {
namespace {

// OpenAL Soft reads its driver list once, when it first starts: set it before any test.
const bool kNullDriver = (setenv("ALSOFT_DRIVERS", "null", 1), true);

AudioClipPtr Tone(double seconds, int channels) {
  const int rate = 22050;
  std::vector<float> samples(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels), 0.1f);
  return AudioClip::FromFloat("tone", samples, channels, rate);
}

class OpenAlDeviceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNullDriver);
    EngineTest::SetUp();
    Settings::Set("audio", "openal");
  }
  AudioSource* Source(const AudioClipPtr& clip) {
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = clip;
    return s;
  }
  // Real time passes while the mixer plays; frames let the system tidy up finished voices.
  static bool WaitUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
};

TEST_F(OpenAlDeviceTest, VoicesPlayOutPauseAndLoop) {
  AudioSource* shot = Source(Tone(0.05, 1));
  shot->Play();
  ASSERT_STREQ(AudioSystem::Get().deviceName(), "OpenAL");
  EXPECT_TRUE(shot->isPlaying());
  EXPECT_TRUE(WaitUntil([shot] { return !shot->isPlaying(); }, 5.0)) << "a 50 ms clip ends";

  AudioSource* song = Source(Tone(2.0, 2));
  song->Play();
  song->Pause();
  float held = song->time();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(song->isPlaying());
  EXPECT_FLOAT_EQ(song->time(), held) << "paused";
  song->UnPause();
  EXPECT_TRUE(song->isPlaying());
  song->Stop();
  EXPECT_FALSE(song->isPlaying());

  AudioSource* engine = Source(Tone(0.03, 1));
  engine->loop = true;
  engine->Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_TRUE(engine->isPlaying()) << "a looping clip plays on past its end";
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(OpenAlDeviceTest, PositionalOneShotsAndAnyChannelCountUpload) {
  auto* listener = GameObject::Create("Camera")->AddComponent<AudioListener>();
  listener->transform()->SetPosition({10, 0, 0});
  AudioSource* s = Source(nullptr);
  s->spatialBlend = 1;
  s->minDistance = 5;
  s->transform()->SetPosition({0, 0, 20});
  for (int channels : {1, 2, 6}) s->PlayOneShot(Tone(0.05, channels), 0.5f);
  EXPECT_EQ(s->activeOneShots(), 3);
  Frames(1);  // places the voices around the listener
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  EXPECT_TRUE(WaitUntil([s] { return s->activeOneShots() == 0; }, 5.0));
  Frames(1);
}

TEST_F(OpenAlDeviceTest, AClipDroppedAfterPlayingFreesItsBuffer) {
  AudioSource* s = Source(Tone(0.5, 1));
  s->Play();
  s->Stop();
  s->clip.reset();  // the last holder: the clip goes, and its buffer with it
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  s->clip = Tone(0.5, 1);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(OpenAlDeviceTest, DeviceThatWillNotOpenFallsBackToTheSilentClock) {
  Settings::Set("audio_device", "No Such Sound Card");
  AudioSource* s = Source(Tone(1.0, 1));
  s->Play();
  EXPECT_STREQ(AudioSystem::Get().deviceName(), "silent");
  EXPECT_EQ(Log::Count("could not be opened"), 1);
  EXPECT_TRUE(Log::Contains("No Such Sound Card"));
  EXPECT_TRUE(s->isPlaying()) << "the game goes on with silent playback";
}

}  // namespace
}  // namespace dm

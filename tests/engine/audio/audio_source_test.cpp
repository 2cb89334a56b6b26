// Sources on the silent device: a clip lasts its length in game time at the source's pitch,
// so code that waits for a sound to end behaves as it would with a speaker.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine_fixture.h"

namespace dm {
namespace {

// The tests put clips of zeros on sources, advance game time with Simulate or Frames, and read
// back isPlaying, time and the one-shot count. The playing position is measured in clip seconds
// and moves by game time multiplied by pitch, so no test waits for real time. Playlist polls a
// source each frame to chain clips. Settings, the time scale and the listener volume are global,
// so a test that changes one affects whatever it does afterwards. kFrame lets a test stop one
// frame short of a clip's end.
constexpr double kFrame = 1.0 / 60.0;

// At the default rate a sample lasts one millisecond, so 0.5 s makes 500 samples and the expected
// counts are easy to work out.
AudioClipPtr Silence(const std::string& name, double seconds, int rate = 1000) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate), 0.0f);
  return AudioClip::FromFloat(name, samples, 1, rate);
}

class AudioSourceTest : public test::EngineTest {
 protected:
  // playOnAwake is switched off before any frame runs, so playback starts only where a test calls
  // Play.
  AudioSource* MakeSource(const AudioClipPtr& clip, float pitch = 1, bool loop = false) {
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = clip;
    s->pitch = pitch;
    s->loop = loop;
    return s;
  }
};

TEST_F(AudioSourceTest, HeadlessRunsUseTheSilentDevice) {
  EXPECT_STREQ(AudioSystem::Get().deviceName(), "silent");
}

struct TimingCase {
  double length;
  float pitch;
  double playsFor;  // game seconds
};

// GoogleTest finds this through the type's namespace and uses it to show the parameter in readable
// form when a case fails.
void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.length << " s clip at pitch " << c.pitch << " plays " << c.playsFor << " s";
}

class AudioTimingTest : public AudioSourceTest, public ::testing::WithParamInterface<TimingCase> {};

// Checks both sides of the end, one frame apart. For a 1 s clip at pitch 2, after 0.5 - 1/60 =
// 0.483 s of game time the position must be about 0.967 s, and the next frame must end it.
TEST_P(AudioTimingTest, ClipEndsAfterItsLengthOverPitch) {
  const TimingCase c = GetParam();
  AudioSource* s = MakeSource(Silence("tone", c.length), c.pitch);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Simulate(c.playsFor - kFrame);
  EXPECT_TRUE(s->isPlaying()) << "still playing one frame before the end";
  EXPECT_NEAR(s->time(), (c.playsFor - kFrame) * c.pitch, 1e-3);
  Frames(1);
  EXPECT_FALSE(s->isPlaying()) << "ran out at " << c.playsFor << " s";
  // A clip that has run out goes back to position 0 instead of staying at its length.
  EXPECT_EQ(s->time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioTimingTest,
                         ::testing::Values(TimingCase{1.0, 1.0f, 1.0}, TimingCase{1.0, 2.0f, 0.5},
                                           TimingCase{1.0, 0.5f, 2.0}, TimingCase{0.25, 1.0f, 0.25}),
                         [](const auto& p) {
                           // Test names cannot hold a decimal point, so length is given in
                           // milliseconds and pitch in hundredths: 0.25 s at pitch 1 becomes
                           // length_250ms_pitch_100.
                           return "length_" + std::to_string(static_cast<int>(p.param.length * 1000)) + "ms_pitch_" +
                                  std::to_string(static_cast<int>(p.param.pitch * 100));
                         });

// "audio = null" rules out every device that plays samples: clips made then keep only their
// shape, and still last their length on the silent device.
TEST_F(AudioSourceTest, WithAudioNullClipsKeepTheirShapeWithoutSamplesAndStillLastTheirLength) {
  // Has to be made before the setting changes, because the last check needs a clip from the time
  // when samples were kept.
  AudioClipPtr before = Silence("before", 0.5);
  Settings::Set("audio", "null");
  struct Case {
    AudioClipPtr clip;
    int frames, channels;
  };
  const Case cases[] = {
      {Silence("generated", 0.5), 500, 1},
      {AudioClip::FromInt16("stereo", std::vector<std::int16_t>(2000, 7), 2, 2000), 1000, 2},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.clip, nullptr);
    SCOPED_TRACE(c.clip->name());
    EXPECT_TRUE(c.clip->data().empty());
    EXPECT_EQ(c.clip->samples(), c.frames);
    EXPECT_EQ(c.clip->channels(), c.channels);
    EXPECT_NEAR(c.clip->length(), 0.5f, 1e-6f);
    AudioSource* s = MakeSource(c.clip);
    s->Play();
    Simulate(0.5 - kFrame);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
  }
  EXPECT_EQ(before->data().size(), 500u) << "a clip made before keeps its samples";
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWrapsItsTime) {
  AudioSource* s = MakeSource(Silence("engine", 1.0), 1, true);
  s->Play();
  Simulate(3.25);
  EXPECT_TRUE(s->isPlaying());
  // Three full passes take 3 s of the 3.25, leaving the position at 0.25.
  EXPECT_NEAR(s->time(), 0.25, 1e-3);
}

TEST_F(AudioSourceTest, StopEndsAtOnceAndPauseHoldsThePlace) {
  AudioSource* s = MakeSource(Silence("song", 1.0));
  s->Play();
  Simulate(0.5);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // The wait is longer than the whole clip, so a pause that let time run on would show.
  Simulate(2.0);
  EXPECT_NEAR(s->time(), 0.5, 1e-3) << "a paused clip does not move on";
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // From 0.5 the clip reaches 0.9 here and is still playing; the next 0.2 s would take it to 1.1,
  // past its end.
  Simulate(0.4);
  EXPECT_TRUE(s->isPlaying());
  Simulate(0.2);
  EXPECT_FALSE(s->isPlaying()) << "the rest of the clip played after the pause";

  s->Play();
  Simulate(0.3);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
  AudioSource* s = MakeSource(Silence("song", 1.0));
  s->Play();
  Simulate(0.75);
  s->Play();
  // Without the restart the clip would have had 1.5 s and ended; with it the position is 0.75.
  Simulate(0.75);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.75, 1e-3);
}

TEST_F(AudioSourceTest, FrozenGameTimeHoldsPlayback) {
  AudioSource* s = MakeSource(Silence("song", 1.0));
  s->Play();
  Simulate(0.5);
  Time::SetTimeScale(0);
  Simulate(5.0);
  // Unlike Pause, a zero time scale leaves the source reported as playing, so code waiting for the
  // sound to end keeps waiting.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5, 1e-3);
}

// A playlist that starts the next track when the current one has run out, as the game's
// music does.
class Playlist : public Component {
 public:
  std::vector<AudioClipPtr> tracks;
  std::vector<std::string> played;
  AudioSource* source = nullptr;
  size_t index = 0;

  void Start() override { PlayTrack(0); }
  void Update() override {
    // The end is noticed by polling, so the next track starts in the first Update that finds the
    // source stopped. The modulo returns to track 0 after the last one, and tracks must not be
    // empty.
    if (!source->isPlaying()) PlayTrack((index + 1) % tracks.size());
  }
  void PlayTrack(size_t i) {
    index = i;
    source->clip = tracks[i];
    source->Play();
    played.push_back(tracks[i]->name());
  }
};

TEST_F(AudioSourceTest, NextTrackStartsWhenTheCurrentOneEnds) {
  GameObject* go = GameObject::Create("Music");
  // The component is added before its source and tracks are set, which works only because Start
  // runs later, once frames begin.
  auto* list = go->AddComponent<Playlist>();
  list->source = go->AddComponent<AudioSource>();
  list->tracks = {Silence("first", 1.0), Silence("second", 0.5), Silence("third", 2.0)};
  Simulate(0.9);
  EXPECT_EQ(list->played, (std::vector<std::string>{"first"}));
  Simulate(0.2);  // 1.1 s
  EXPECT_EQ(list->played, (std::vector<std::string>{"first", "second"}));
  Simulate(0.5);  // 1.6 s
  EXPECT_EQ(list->played, (std::vector<std::string>{"first", "second", "third"}));
  // The tracks last 1.0 + 0.5 + 2.0 = 3.5 s, so by 3.6 s the list has wrapped round to the first.
  Simulate(2.0);  // 3.6 s: third ended at 3.5
  EXPECT_EQ(list->played, (std::vector<std::string>{"first", "second", "third", "first"}));
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheMainClip) {
  // No main clip is set, which shows that one-shots do not need one.
  AudioSource* s = MakeSource(nullptr);
  auto bang = Silence("bang", 0.5);
  s->PlayOneShot(bang);
  s->PlayOneShot(bang, 0.5f);
  EXPECT_EQ(s->activeOneShots(), 2);
  EXPECT_FALSE(s->isPlaying()) << "one-shots do not count as the main clip";
  // At 0.4 s both 0.5 s shots are still sounding; at 0.6 s both have ended.
  Simulate(0.4);
  EXPECT_EQ(s->activeOneShots(), 2);
  Simulate(0.2);
  EXPECT_EQ(s->activeOneShots(), 0);

  s->PlayOneShot(bang);
  // Stop silences the one-shots as well as the main clip.
  s->Stop();
  EXPECT_EQ(s->activeOneShots(), 0);
  // A null clip is ignored and takes up no voice.
  s->PlayOneShot(nullptr);
  EXPECT_EQ(s->activeOneShots(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheSceneAndAgainWhenReenabled) {
  GameObject* go = GameObject::Create("Jingle");
  // playOnAwake is left at its default here, so this also checks that the default is on.
  auto* s = go->AddComponent<AudioSource>();
  s->clip = Silence("jingle", 1.0);
  auto* quiet = GameObject::Create("Quiet")->AddComponent<AudioSource>();
  quiet->clip = s->clip;
  quiet->playOnAwake = false;
  Frames(1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());

  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying()) << "a disabled source falls silent";
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  // No frame has run since the source was enabled again, so a position of 0 means it started over
  // and did not resume.
  EXPECT_NEAR(s->time(), 0.0, 1e-6);
}

TEST_F(AudioSourceTest, InactiveSourceDoesNotPlay) {
  AudioSource* s = MakeSource(Silence("tone", 1.0));
  s->gameObject()->SetActive(false);
  // Play on an inactive object is accepted but must start nothing.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceAndEngineRestartLeaveNoVoices) {
  AudioSource* s = MakeSource(Silence("tone", 1.0));
  s->Play();
  Destroy(s->gameObject());
  Frames(2);
  // This source loops, so it is still playing when the engine restarts below; a clip that could
  // run out would not prove as much.
  AudioSource* t = MakeSource(Silence("tone", 1.0), 1, true);
  t->Play();
  AudioListener::SetVolume(0.3f);
  Engine::Init();  // a fresh engine: sources die after the device closed
  EXPECT_FALSE(AudioSystem::Attached());
  // The restart also puts the listener volume back from 0.3 to full.
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  AudioSource* u = MakeSource(Silence("tone", 1.0));
  // Playing in the new engine has to work even though the audio system was not attached a moment
  // ago.
  u->Play();
  EXPECT_TRUE(u->isPlaying());
}

TEST_F(AudioSourceTest, ListenerListFollowsEnabling) {
  auto* a = GameObject::Create("A")->AddComponent<AudioListener>();
  auto* b = GameObject::Create("B")->AddComponent<AudioListener>();
  // The listener enabled last is the active one; when it is disabled, the earlier one takes over.
  EXPECT_EQ(AudioListener::active(), b);
  b->SetEnabled(false);
  EXPECT_EQ(AudioListener::active(), a);
  Destroy(a->gameObject());
  Frames(1);
  // b still exists but is disabled, so it must not be picked once a is gone.
  EXPECT_EQ(AudioListener::active(), nullptr);
}

}  // namespace
}  // namespace dm

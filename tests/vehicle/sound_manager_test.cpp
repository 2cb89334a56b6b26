// The sound manager: the playlist in order and at random, the master volume and its return
// after a pause, and named effects.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "vehicle/sound_manager.h"
#include "vehicle_fixture.h"

namespace dm::test {
namespace {

// One channel at 8000 samples a second, so half a second is 4000 samples. The tests time playback,
// so the length matters and the constant sample value does not.
AudioClipPtr Tone(const std::string& name, float seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.1f);
  return AudioClip::FromFloat(name, samples, 1, 8000);
}

// Builds a sound manager with short generated tracks and records which of them start, so whole
// playlists run in a few simulated seconds.
class SoundTest : public VehicleTest {
 protected:
  SoundManager* Manager(SoundManager::PlayMode mode, int tracks) {
    GameObject* go = GameObject::Create("SoundManager");
    // Inactive while the source, the mode and the playlist are put in, so start-up works with the
    // finished list.
    go->SetActive(false);
    go->AddComponent<AudioSource>()->playOnAwake = false;
    auto* m = go->AddComponent<SoundManager>();
    m->playMode = mode;
    // Tracks last half a second each, and the expected counts in the playlist tests follow from
    // that.
    for (int i = 0; i < tracks; ++i) m->backgroundMusic.push_back(Tone("track" + std::to_string(i), 0.5f));
    go->SetActive(true);
    return m;
  }
  // The playlist index of each track as it starts, over SECONDS.
  std::vector<int> Played(SoundManager* m, double seconds) {
    std::vector<int> out;
    AudioClip* current = nullptr;
    // Steps at 60 frames a second, so 2.6 seconds is about 156 frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      Frames(1);
      if (!m->bgmAudio) continue;
      // A start is noticed by the clip pointer changing; the empty check makes sure that the first
      // frame with a music source is recorded too.
      if (m->bgmAudio->clip.get() != current || out.empty()) out.push_back(m->lastIndex);
      current = m->bgmAudio->clip.get();
    }
    return out;
  }
};

TEST_F(SoundTest, ThePlaylistPlaysInOrderAndWraps) {
  SoundManager* m = Manager(SoundManager::PlayMode::Order, 3);
  const std::vector<int> played = Played(m, 2.6);
  // Five tracks of half a second take 2.5 seconds, and the fifth starts after about 2, so 2.6
  // seconds leaves room for small gaps. The fourth entry shows the wrap back to 0.
  ASSERT_GE(played.size(), 5u);
  EXPECT_EQ(std::vector<int>(played.begin(), played.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_FALSE(m->bgmAudio->loop);
  EXPECT_FLOAT_EQ(m->bgmAudio->volume, 0.25f);
  EXPECT_EQ(m->bgmAudio->gameObject()->name(), "Background Music");
}

TEST_F(SoundTest, RandomModeNeverPlaysTheSameTrackTwiceInARow) {
  SoundManager* m = Manager(SoundManager::PlayMode::Random, 2);
  const std::vector<int> played = Played(m, 10);
  // Ten seconds hold at most about 20 tracks; 15 allows for gaps between them. With two tracks, no
  // repeats means strict alternation.
  ASSERT_GE(played.size(), 15u);
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "at " << i;
}

TEST_F(SoundTest, OneTrackLoopsAndAnEmptyPlaylistPlaysNothing) {
  SoundManager* one = Manager(SoundManager::PlayMode::Random, 1);
  Frames(1);
  ASSERT_TRUE(one->bgmAudio);
  EXPECT_TRUE(one->bgmAudio->loop);
  // A fresh engine removes the first manager's music object, which the search by name below would
  // otherwise find. The race link is gone as well and is not used again here.
  Engine::Shutdown();
  Engine::Init({});
  SoundManager* none = Manager(SoundManager::PlayMode::Order, 0);
  Frames(1);
  EXPECT_FALSE(none->bgmAudio);
  EXPECT_EQ(GameObject::Find("Background Music"), nullptr);
}

TEST_F(SoundTest, TheStoredMasterVolumeComesBackAfterAPause) {
  Manager(SoundManager::PlayMode::Order, 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1) << "no stored volume: full";
  Prefs::SetFloat("MasterVolume", 0.3f);
  SoundManager::instance->SetVolume();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
  // This changes the listener but not the stored value, so SetVolume can bring back 0.3.
  AudioListener::SetVolume(0);  // what a pause does
  SoundManager::instance->SetVolume();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
}

TEST_F(SoundTest, EveryNamedEffectOfTheNamePlaysAndOtherNamesPlayNothing) {
  SoundManager* m = Manager(SoundManager::PlayMode::Order, 0);
  // Two of the three entries share a name, so one call starts two sounds. They last a second and
  // are still playing when counted.
  m->additionalGameSounds = {{"Button", Tone("a", 1)}, {"Horn", Tone("b", 1)}, {"Button", Tone("c", 1)}};
  Frames(1);
  m->PlaySound("Button", true);
  EXPECT_EQ(m->audioSource->activeOneShots(), 2);
  m->PlaySound("Nothing", true);
  EXPECT_EQ(m->audioSource->activeOneShots(), 2);
}

TEST_F(SoundTest, APositionalOneShotGoesWhenItHasPlayed) {
  SoundManager* m = Manager(SoundManager::PlayMode::Order, 0);
  m->PlayClip(Tone("crash", 0.5f), {3, 0, 4}, 0.7f, 5);
  GameObject* shot = GameObject::Find("One shot audio");
  ASSERT_NE(shot, nullptr);
  auto* source = shot->GetComponent<AudioSource>();
  EXPECT_FLOAT_EQ(source->spatialBlend, 1);
  EXPECT_FLOAT_EQ(source->minDistance, 5);
  // The clip lasts 0.5 seconds, so after 0.7 its temporary object must be gone.
  Simulate(0.7);
  EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

}  // namespace
}  // namespace dm::test

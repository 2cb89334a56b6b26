// The sound manager's volume, playlist, named and default sounds and positional one-shots.
#include "vehicle/sound_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"

namespace dm {

// Plays a scene's music and effects through two separate sources. Awake publishes the manager,
// finds the effects source on its own object and applies the stored master volume. StartMusic
// creates the music source on first use, and until then Update does nothing. After that Update
// polls the source each frame and starts the next track once the current one has stopped.
// Positional one-shots bypass both sources and get a temporary object each.
void SoundManager::Awake() {
  instance = this;
  audioSource = GetComponent<AudioSource>();
  SetVolume();
}

void SoundManager::Start() {
  if (musicStart == MusicStart::Immediate) StartMusic();
}

void SoundManager::SetVolume() { AudioListener::SetVolume(Prefs::GetFloat("MasterVolume", 1.0f)); }

void SoundManager::StartMusic() {
  if (backgroundMusic.empty()) return;
  if (!bgmAudio) {
    GameObject* music = GameObject::Create("Background Music");
    auto* source = music->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0;
    bgmAudio = source;
  }
  // A single track loops on the source itself. Longer lists must not loop, because Update moves on
  // only when the source stops playing.
  bgmAudio->loop = backgroundMusic.size() == 1;
  bgmAudio->volume = musicVolume;
  const int count = static_cast<int>(backgroundMusic.size());
  PlayMusicTrack(playMode == PlayMode::Random ? Random::Range(0, count) : 0);
}

void SoundManager::PlayMusicTrack(int index) {
  if (!bgmAudio || index < 0 || index >= static_cast<int>(backgroundMusic.size())) return;
  bgmAudio->clip = backgroundMusic[static_cast<size_t>(index)];
  bgmAudio->Play();
  lastIndex = index;
}

void SoundManager::Update() {
  if (!bgmAudio) return;
  const int count = static_cast<int>(backgroundMusic.size());
  if (!bgmAudio->isPlaying() && count > 0) {
    if (playMode == PlayMode::Random) {
      int next = lastIndex;
      // Redrawing until the index differs avoids an immediate repeat. With one track the only
      // index equals lastIndex, so the loop would never end without this check.
      if (count > 1) {
        while (next == lastIndex) next = Random::Range(0, count);
      }
      PlayMusicTrack(next);
    } else {
      // Three tracks play as 0, 1, 2 and then 0 again.
      trackIndex = trackIndex + 1 >= count ? 0 : trackIndex + 1;
      PlayMusicTrack(trackIndex);
    }
  }
  bgmAudio->volume = musicVolume;
}

void SoundManager::PlayDefaultSound(const AudioClipPtr& clip) {
  if (!audioSource || !clip) return;
  audioSource->spatialBlend = 0;
  audioSource->PlayOneShot(clip);
}

void SoundManager::PlaySound(const std::string& name, bool flat) {
  if (!audioSource) return;
  for (const AdditionalGameSounds& s : additionalGameSounds) {
    if (s.soundName != name || !s.sound) continue;
    // Set before each shot because flat and positional effects share this source.
    audioSource->spatialBlend = flat ? 0.0f : 1.0f;
    audioSource->PlayOneShot(s.sound);
  }
}

void SoundManager::PlaySoundAtLocation(const std::string& name, const Vector3& position) {
  for (const AdditionalGameSounds& s : additionalGameSounds) {
    if (s.soundName == name && s.sound) PlayClip(s.sound, position, 1.0f, 1.0f);
  }
}

void SoundManager::PlayClip(const AudioClipPtr& clip, const Vector3& position, float volume, float minDistance) {
  GameObject* shot = GameObject::Create("One shot audio");
  shot->transform()->SetPosition(position);
  auto* source = shot->AddComponent<AudioSource>();
  source->playOnAwake = false;  // played here, once
  source->spatialBlend = 1;
  source->clip = clip;
  source->volume = volume;
  source->minDistance = minDistance;
  source->Play();
  // The object lives as long as its clip; without a clip the delay is 0.
  Destroy(shot, clip ? clip->length() : 0.0f);
}

}  // namespace dm

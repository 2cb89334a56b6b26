// AudioSource: the main clip's transport and the one-shots, on the audio system's device.
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace dm {
namespace {
// Turns a component's settings into device voices: one main voice, created on the first successful
// Play and then reused, and a fresh voice for each one-shot. Play and PlayOneShot register the
// source with the AudioSystem, whose late frame then refreshes its voices and drops finished
// one-shots. Both call Refresh before the device's Play, so a sound starts with current
// parameters. Methods that stop, pause or query test Attached() first, because Get() would create
// a system just to find nothing playing.
bool gWarnedNoVoice = false;

void WarnNoVoice() {
  if (gWarnedNoVoice) return;
  gWarnedNoVoice = true;
  Log::Warning("Audio: the sound device has no free voice left; further sounds are skipped while it is full.");
}
}  // namespace

// Copies settings only. Voices, playingClip_ and paused_ start at their defaults, since two
// sources sharing a voice id would both destroy it.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), volume(other.volume), pitch(other.pitch),
      spatialBlend(other.spatialBlend), minDistance(other.minDistance), maxDistance(other.maxDistance),
      playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() {
  if (!AudioSystem::Attached()) return;
  AudioSystem& sys = AudioSystem::Get();
  if (mainVoice_) sys.device().DestroyVoice(mainVoice_);
  for (const OneShot& o : oneShots_) sys.device().DestroyVoice(o.voice);
  // The system keeps raw pointers, so the source must leave its list before the memory goes.
  sys.Untrack(this);
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  AudioSystem& sys = AudioSystem::Get();
  sys.Track(this);
  if (!mainVoice_) mainVoice_ = sys.device().CreateVoice();
  if (!mainVoice_) {
    WarnNoVoice();
    return;
  }
  // Keeps the sounding clip alive even if `clip` is reassigned meanwhile.
  playingClip_ = clip;
  paused_ = false;
  sys.Refresh(*this);
  sys.device().Play(mainVoice_, *playingClip_, 0);
}

// The main voice is kept for the next Play, while one-shot voices go back to the device.
void AudioSource::Stop() {
  if (!AudioSystem::Attached()) return;
  AudioSystem& sys = AudioSystem::Get();
  if (mainVoice_) sys.device().Stop(mainVoice_);
  for (const OneShot& o : oneShots_) sys.device().DestroyVoice(o.voice);
  oneShots_.clear();
  playingClip_.reset();
  paused_ = false;
}

void AudioSource::Pause() {
  if (!AudioSystem::Attached()) return;
  AudioDevice& dev = AudioSystem::Get().device();
  if (mainVoice_ && dev.State(mainVoice_) == VoiceState::Playing) {
    dev.Pause(mainVoice_);
    // Set only when the main clip was playing, so UnPause leaves a stopped one alone.
    paused_ = true;
  }
  for (const OneShot& o : oneShots_) dev.Pause(o.voice);
}

void AudioSource::UnPause() {
  if (!AudioSystem::Attached()) return;
  AudioDevice& dev = AudioSystem::Get().device();
  if (mainVoice_ && paused_) dev.Resume(mainVoice_);
  paused_ = false;
  for (const OneShot& o : oneShots_) dev.Resume(o.voice);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  AudioSystem& sys = AudioSystem::Get();
  sys.Track(this);
  AudioDevice::VoiceId voice = sys.device().CreateVoice();
  if (!voice) {
    WarnNoVoice();
    return;
  }
  // Must come before Refresh, which sets parameters only on one-shots found in this list. Volume
  // 0.5 and scale 0.5 at full master volume give a gain of 0.25.
  oneShots_.push_back(OneShot{voice, oneShot, volumeScale});
  sys.Refresh(*this);
  sys.device().Play(voice, *oneShot, 0);
}

bool AudioSource::isPlaying() const {
  if (!mainVoice_ || !AudioSystem::Attached()) return false;
  return AudioSystem::Get().device().State(mainVoice_) == VoiceState::Playing;
}

float AudioSource::time() const {
  if (!mainVoice_ || !AudioSystem::Attached()) return 0;
  return AudioSystem::Get().device().Offset(mainVoice_);
}

void AudioSource::SetTime(float seconds) {
  if (mainVoice_ && AudioSystem::Attached()) AudioSystem::Get().device().SetOffset(mainVoice_, seconds);
}

int AudioSource::activeOneShots() const {
  if (!AudioSystem::Attached()) return 0;
  AudioDevice& dev = AudioSystem::Get().device();
  int n = 0;
  // Paused one-shots count too. Finished ones stay in the list until the late frame, so its size
  // would overstate.
  for (const OneShot& o : oneShots_) n += dev.State(o.voice) != VoiceState::Stopped ? 1 : 0;
  return n;
}

void AudioSource::Start() {
  // A Play made before Start is left running, not restarted.
  if (playOnAwake && clip && !isPlaying()) Play();
}

void AudioSource::OnEnable() {
  // The first activation plays from Start, once the scene has set the clip.
  if (started() && playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace dm

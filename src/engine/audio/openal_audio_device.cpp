// The OpenAL Soft backend.
#include "engine/audio/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace dm {
namespace {

// Plays voices through OpenAL, using the source name itself as the voice id. voiceClips_ is the
// register of live voices, and calls with an id not in it do nothing. Play asks BufferFor for the
// clip's buffer, which is uploaded once per clip id, shared by the voices that play it and kept
// until ForgetClip or the destructor. Sources are listener-relative, so SetParams alone converts
// axes and distances. Open makes the context current before the other calls need it, and teardown
// runs from sources to buffers to context to device.
ALuint Src(AudioDevice::VoiceId v) { return static_cast<ALuint>(v); }

// OpenAL spatialises mono buffers only and takes at most stereo: more channels are
// folded into mono.
std::vector<std::int16_t> FoldToMono(const AudioClip& clip) {
  const int ch = clip.channels();
  const auto& in = clip.data();
  std::vector<std::int16_t> out(in.size() / static_cast<size_t>(ch));
  for (size_t f = 0; f < out.size(); ++f) {
    // Summed as int because the total can exceed 16 bits: three samples of 30000 make 90000, while
    // their average of 30000 fits again.
    int sum = 0;
    for (int c = 0; c < ch; ++c) sum += in[f * static_cast<size_t>(ch) + static_cast<size_t>(c)];
    out[f] = static_cast<std::int16_t>(sum / ch);
  }
  return out;
}

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(const std::string& deviceName) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    Log::Warning(deviceName.empty() ? std::string("Audio: no sound output device could be opened; the game plays silently.")
                                    : "Audio: the sound device '" + deviceName +
                                          "' (setting audio_device) could not be opened; the game plays silently.");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context may exist here but have failed to become current. It goes before the device,
    // which OpenAL will not close while it still has contexts.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    Log::Warning("Audio: the sound device opened but gave no OpenAL context; the game plays silently.");
    return nullptr;
  }
  // The usual game rolloff: full volume inside minDistance, then minDistance / distance,
  // no quieter beyond maxDistance.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Info(Str("Audio: playing through ", name ? name : "the default device", "."));
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(device, context));
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  // Sources go first, since OpenAL refuses to delete a buffer still attached to one. A cached 0
  // from a failed upload is harmless below: deleting buffer name 0 does nothing.
  for (auto& [voice, clip] : voiceClips_) {
    ALuint s = Src(voice);
    alSourceStop(s);
    alDeleteSources(1, &s);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

AudioDevice::VoiceId OpenAlAudioDevice::CreateVoice() {
  // Clears any older error, so the check below speaks only for alGenSources.
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR || s == 0) return 0;
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  // Registers the voice; 0 means it has no clip yet.
  voiceClips_[s] = 0;
  return s;
}

void OpenAlAudioDevice::DestroyVoice(VoiceId voice) {
  // Erasing doubles as the check that this device holds the voice, so an unknown id never reaches
  // OpenAL.
  if (!voiceClips_.erase(voice)) return;
  ALuint s = Src(voice);
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  alDeleteSources(1, &s);
}

unsigned OpenAlAudioDevice::BufferFor(const AudioClip& clip) {
  auto it = buffers_.find(clip.id());
  if (it != buffers_.end()) return it->second;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // Not cached, unlike a failed upload: the next Play of this clip tries again.
  if (alGetError() != AL_NO_ERROR) return 0;
  std::vector<std::int16_t> mono;
  const std::int16_t* data = clip.data().data();
  size_t count = clip.data().size();
  // Clips with more than two channels also get the mono format, because they are folded just
  // below.
  ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  if (clip.channels() > 2) {
    mono = FoldToMono(clip);
    data = mono.data();
    count = mono.size();
  }
  // The size is in bytes: 1000 samples make 2000. OpenAL copies the data here, so `mono` need only
  // live until this call returns.
  alBufferData(buffer, format, data, static_cast<ALsizei>(count * sizeof(std::int16_t)), clip.frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Warning(Str("Audio: clip '", clip.name(), "' could not be handed to the sound device; it stays silent."));
    // Remembering the failure as 0 keeps later plays from retrying and logging again, until
    // ForgetClip drops the entry.
    buffers_[clip.id()] = 0;
    return 0;
  }
  buffers_[clip.id()] = buffer;
  return buffer;
}

void OpenAlAudioDevice::Play(VoiceId voice, const AudioClip& clip, float offset) {
  auto it = voiceClips_.find(voice);
  if (it == voiceClips_.end()) return;
  ALuint s = Src(voice);
  // A source must not be playing or paused when its buffer is changed. If no buffer can be had,
  // the voice is simply left stopped.
  alSourceStop(s);
  ALuint buffer = BufferFor(clip);
  if (buffer == 0) return;
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
  // Lets ForgetClip find the voices attached to this clip's buffer.
  it->second = clip.id();
  alSourcef(s, AL_SEC_OFFSET, std::clamp(offset, 0.0f, clip.length()));
  alSourcePlay(s);
}

void OpenAlAudioDevice::Pause(VoiceId voice) {
  if (voiceClips_.count(voice) && State(voice) == VoiceState::Playing) alSourcePause(Src(voice));
}

void OpenAlAudioDevice::Resume(VoiceId voice) {
  // The Paused test matters: alSourcePlay on a playing source restarts it from the beginning, and
  // on a stopped one starts it again.
  if (voiceClips_.count(voice) && State(voice) == VoiceState::Paused) alSourcePlay(Src(voice));
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
  if (voiceClips_.count(voice)) alSourceStop(Src(voice));
}

void OpenAlAudioDevice::SetParams(VoiceId voice, const VoiceParams& p) {
  if (!voiceClips_.count(voice)) return;
  ALuint s = Src(voice);
  // OpenAL rejects a negative gain, so it is raised to 0.
  alSourcef(s, AL_GAIN, std::max(0.0f, p.gain));
  // OpenAL refuses a pitch of 0 or less; a stopped engine still hums at the lowest pitch.
  alSourcef(s, AL_PITCH, std::max(0.01f, p.pitch));
  alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  if (p.positional) {
    // Game axes are left-handed with z forward; OpenAL's listener looks down -z.
    alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
    // Keeps the far limit from falling below minDistance. With minDistance 2 and maxDistance 500,
    // a source 8 metres away plays at 2 / 8 = 0.25 of its gain, and beyond 500 it stays at 2 /
    // 500.
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
    alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    // Clears a position left from when the voice was positional, so it no longer pans; zero
    // rolloff removes distance from the gain.
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

VoiceState OpenAlAudioDevice::State(VoiceId voice) const {
  if (!voiceClips_.count(voice)) return VoiceState::Stopped;
  ALint state = AL_STOPPED;
  alGetSourcei(Src(voice), AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  // A source that has not played yet is in OpenAL's initial state and also counts as stopped.
  return VoiceState::Stopped;
}

float OpenAlAudioDevice::Offset(VoiceId voice) const {
  if (!voiceClips_.count(voice) || State(voice) == VoiceState::Stopped) return 0;
  ALfloat seconds = 0;
  alGetSourcef(Src(voice), AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioDevice::SetOffset(VoiceId voice, float seconds) {
  // OpenAL rejects a negative offset, so it is raised to 0.
  if (voiceClips_.count(voice)) alSourcef(Src(voice), AL_SEC_OFFSET, std::max(0.0f, seconds));
}

void OpenAlAudioDevice::ForgetClip(std::uint64_t clipId) {
  auto it = buffers_.find(clipId);
  if (it == buffers_.end()) return;
  // A buffer still queued on a source cannot be deleted: detach it first.
  for (auto& [voice, clip] : voiceClips_) {
    if (clip != clipId) continue;
    alSourceStop(Src(voice));
    alSourcei(Src(voice), AL_BUFFER, 0);
    // The voice itself stays registered and can play another clip.
    clip = 0;
  }
  // 0 marks a failed upload, which left no buffer to delete.
  if (it->second) alDeleteBuffers(1, &it->second);
  buffers_.erase(it);
}

}  // namespace dm

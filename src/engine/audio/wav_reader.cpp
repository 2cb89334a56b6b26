// Reading WAVE files into clips through SDL's own reader (PCM of 8 to 32 bits, float,
// ADPCM, A-law and mu-law), converted to 16-bit samples. A broken file is refused with SDL's
// reason; a truncated one keeps the whole frames it has.
#include <SDL2/SDL.h>

#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace dm {
namespace {

// More than an hour of 48 kHz audio is not a game sound effect or song.
constexpr std::uint64_t kMaxFrames = 48000ull * 3600;

struct Decoded {
  int channels = 0;
  int rate = 0;
  std::vector<std::int16_t> samples;
};

// Reads the WAVE behind RW (and closes it); the reason when it cannot.
std::optional<std::string> Read(SDL_RWops* rw, Decoded& out) {
  SDL_AudioSpec layout{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &layout, &buffer, &length)) return std::string(SDL_GetError());
  struct Free {
    Uint8* p;
    ~Free() { SDL_FreeWAV(p); }
  } freeBuffer{buffer};

  if (layout.channels < 1 || layout.channels > 8) return Str(static_cast<int>(layout.channels), " channels");
  if (layout.freq < 1000 || layout.freq > 384000) return Str("a sample rate of ", layout.freq, " Hz");
  const std::uint64_t frameBytes = static_cast<std::uint64_t>(layout.channels) * SDL_AUDIO_BITSIZE(layout.format) / 8;
  if (frameBytes == 0 || length / frameBytes > kMaxFrames) return "longer than an hour";

  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, layout.format, layout.channels, layout.freq, AUDIO_S16SYS, layout.channels, layout.freq);
  if (needed < 0) return Str("its samples cannot be converted (", SDL_GetError(), ")");
  std::vector<std::uint8_t> bytes(static_cast<size_t>(length) * static_cast<size_t>(needed ? cvt.len_mult : 1));
  std::memcpy(bytes.data(), buffer, length);
  size_t converted = length;
  if (needed) {
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return Str("its samples cannot be converted (", SDL_GetError(), ")");
    converted = static_cast<size_t>(cvt.len_cvt);
  }
  const size_t frames = converted / (sizeof(std::int16_t) * static_cast<size_t>(layout.channels));
  out.channels = layout.channels;
  out.rate = layout.freq;
  out.samples.resize(frames * static_cast<size_t>(layout.channels));
  std::memcpy(out.samples.data(), bytes.data(), out.samples.size() * sizeof(std::int16_t));
  return std::nullopt;
}

AudioClipPtr Finish(std::string name, std::optional<std::string> error, Decoded& d) {
  if (error) {
    Log::Warning(Str("Audio clip '", name, "' cannot be read: ", *error, "; it is skipped."));
    return nullptr;
  }
  return AudioClip::FromInt16(std::move(name), d.samples, d.channels, d.rate);
}

}  // namespace

AudioClipPtr AudioClip::DecodeWav(std::string name, std::span<const std::uint8_t> bytes) {
  Decoded d;
  std::optional<std::string> error;
  if (bytes.empty()) {
    error = "the file is empty";
  } else if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "larger than 2 GB";
  } else {
    error = Read(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), d);
  }
  return Finish(std::move(name), std::move(error), d);
}

AudioClipPtr AudioClip::LoadWav(const std::filesystem::path& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
  if (!rw) {
    Log::Warning(Str("Audio clip ", path.string(), " could not be opened; it is skipped."));
    return nullptr;
  }
  Decoded d;
  std::optional<std::string> error = Read(rw, d);
  return Finish(path.stem().string(), std::move(error), d);
}

}  // namespace dm

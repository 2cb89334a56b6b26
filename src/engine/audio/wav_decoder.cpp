// Reading RIFF WAVE files into clips: integer PCM of 8 to 32 bits and 32-bit float,
// plain or in the extensible header. Anything else is refused with a reason.
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace dm {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// More than an hour of 8-channel 48 kHz audio is not a game sound effect or song.
constexpr std::uint64_t kMaxFrames = 48000ull * 3600;

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

// One sample of BITS at P as a 16-bit value.
std::int16_t Sample16(const std::uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    float v;
    std::memcpy(&v, p, 4);
    if (!(v >= -1.0f)) v = v != v ? 0.0f : -1.0f;  // NaN reads as silence
    if (v > 1.0f) v = 1.0f;
    return static_cast<std::int16_t>(v * 32767.0f);
  }
  switch (f.bits) {
    case 8: return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16: return static_cast<std::int16_t>(U16(p));
    case 24: return static_cast<std::int16_t>(U16(p + 1));
    default: return static_cast<std::int16_t>(U16(p + 2));  // 32-bit: the top half
  }
}

std::optional<std::string> Decode(std::span<const std::uint8_t> b, Format& f, std::vector<std::int16_t>& out) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    return "not a RIFF WAVE file";
  }
  const std::uint8_t* data = nullptr;
  size_t dataSize = 0;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const std::uint8_t* chunk = b.data() + pos;
    size_t size = U32(chunk + 4);
    size_t avail = b.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) return "format chunk is cut short";
      f.tag = U16(chunk + 8);
      f.channels = U16(chunk + 10);
      f.rate = static_cast<int>(U32(chunk + 12));
      f.bits = U16(chunk + 22);
      if (f.tag == kFormatExtensible) {
        if (size < 40) return "extensible format chunk is cut short";
        f.tag = U16(chunk + 8 + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = std::min(size, avail);  // a truncated file keeps the samples it has
    }
    if (size > avail) break;
    pos += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) return "no format chunk";
  if (!data) return "no data chunk";
  if (f.channels < 1 || f.channels > 8) return Str(f.channels, " channels");
  if (f.rate < 1000 || f.rate > 384000) return Str("a sample rate of ", f.rate, " Hz");
  bool intOk = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  bool floatOk = f.tag == kFormatFloat && f.bits == 32;
  if (!intOk && !floatOk) return Str("sample format ", f.tag, " with ", f.bits, " bits (only PCM and 32-bit float)");
  const size_t frameBytes = static_cast<size_t>(f.channels) * static_cast<size_t>(f.bits / 8);
  const size_t frames = dataSize / frameBytes;
  if (frames > kMaxFrames) return "longer than an hour";
  out.resize(frames * static_cast<size_t>(f.channels));
  const size_t sampleBytes = static_cast<size_t>(f.bits / 8);
  for (size_t i = 0; i < out.size(); ++i) out[i] = Sample16(data + i * sampleBytes, f);
  return std::nullopt;
}

}  // namespace

AudioClipPtr AudioClip::DecodeWav(std::string name, std::span<const std::uint8_t> bytes) {
  Format f;
  std::vector<std::int16_t> samples;
  if (auto error = Decode(bytes, f, samples)) {
    Log::Warning(Str("Audio clip '", name, "' cannot be read: ", *error, "; it is skipped."));
    return nullptr;
  }
  return FromInt16(std::move(name), samples, f.channels, f.rate);
}

AudioClipPtr AudioClip::LoadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning(Str("Audio clip ", path.string(), " could not be opened; it is skipped."));
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeWav(path.stem().string(), bytes);
}

}  // namespace dm

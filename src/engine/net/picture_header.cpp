// Header sniffing for PNG (IHDR), GIF (logical screen) and JPEG (the first SOF marker).
#include "engine/net/picture_header.h"

#include <cstdint>

namespace dm {
namespace {
unsigned Byte(std::string_view b, size_t i) { return static_cast<unsigned char>(b[i]); }
unsigned Be16(std::string_view b, size_t i) { return Byte(b, i) << 8 | Byte(b, i + 1); }
std::uint32_t Be32(std::string_view b, size_t i) { return std::uint32_t(Be16(b, i)) << 16 | Be16(b, i + 2); }
unsigned Le16(std::string_view b, size_t i) { return Byte(b, i) | Byte(b, i + 1) << 8; }
int Clamp(std::uint32_t v) { return v > 0x7fffffffu ? 0x7fffffff : static_cast<int>(v); }
}  // namespace

std::optional<PictureSize> ReadPictureSize(std::string_view b) {
  if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) && b.substr(12, 4) == "IHDR")
    return PictureSize{Clamp(Be32(b, 16)), Clamp(Be32(b, 20))};
  if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"))
    return PictureSize{static_cast<int>(Le16(b, 6)), static_cast<int>(Le16(b, 8))};
  if (b.size() >= 4 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8) {
    size_t i = 2;
    while (i + 9 < b.size()) {
      if (Byte(b, i) != 0xFF) return std::nullopt;
      const unsigned marker = Byte(b, i + 1);
      if (marker == 0xFF) {  // fill byte
        ++i;
        continue;
      }
      // Start of frame: every SOFn except the DHT, JPG and DAC markers among C0..CF.
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        return PictureSize{static_cast<int>(Be16(b, i + 7)), static_cast<int>(Be16(b, i + 5))};
      if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
        i += 2;
        continue;
      }
      i += 2 + Be16(b, i + 2);
    }
  }
  return std::nullopt;
}

}  // namespace dm

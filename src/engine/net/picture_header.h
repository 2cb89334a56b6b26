// PictureHeader: the size a PNG, JPEG or GIF says it has, read from its first bytes, so a
// small download that would decode into a huge picture is refused before it is decoded.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace dm {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// None when BYTES is not one of the three formats or its header is cut short.
std::optional<PictureSize> ReadPictureSize(std::string_view bytes);

}  // namespace dm

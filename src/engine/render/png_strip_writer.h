// Private: writes a PNG a band of rows at a time, so a large picture never has to sit in
// memory whole (a screenshot read from the window strip by strip).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace dm::detail {

// Fills OUT with ROWS rows of RGBA pixels, top-down, starting at row FIRST (0 is the top).
using PngRowSource = std::function<void(int first, int rows, std::uint8_t* out)>;

// Writes a WIDTH x HEIGHT RGBA picture to PATH, asking SOURCE for STRIP rows at a time.
// False, with the reason in ERROR, when it cannot; PATH is then as it was.
bool WritePngInStrips(const std::filesystem::path& path, int width, int height, int strip,
                      const PngRowSource& source, std::string* error);

}  // namespace dm::detail

// FontLibrary: the one owner of the font library (SDL_ttf) and of every font file opened at a
// size, shared by the UI's glyph atlases and the 3D text pictures. Started on first use and
// kept for the whole run, so the faces it hands out stay valid for everyone who borrows them.
#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace dm {

class FontLibrary {
 public:
  static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 256;

  // The game's typeface: the setting "font_file" (a .ttf path), else the older "ui_font",
  // else DejaVu Sans.
  static std::string DefaultFile();
  // Whether the library started and FILE is there to be opened (a miss is logged once per file).
  static bool Available(const std::string& file);
  // FILE at PIXELSIZE (clamped to 4..256), opened once with light hinting and kerning on;
  // null when it cannot be had (logged once per file). Borrowed: never close it.
  static TTF_Font* Face(const std::string& file, int pixelSize);
};

}  // namespace dm

// The font library's start and the cache of opened faces.
#include "engine/render/font_library.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace dm {
namespace {

// Starts SDL_ttf on first need and keeps the opened faces in one cache keyed by file and size.
// Face looks there first; on a miss it asks Available, which starts the library and checks the
// file, then opens the face and stores the outcome. All of this state sits in the single Library
// object that L() hands out.
struct Library {
  bool tried = false;
  bool started = false;
  std::map<std::pair<std::string, int>, TTF_Font*> faces;
  std::set<std::string> missing;  // files already reported
};

// Never destroyed: closing faces at exit would race the font library's own shutdown.
Library& L() {
  static Library* library = new Library();
  return *library;
}

bool Start() {
  Library& l = L();
  if (l.tried) return l.started;
  // Set before the attempt, so a failed start is neither repeated nor logged again.
  l.tried = true;
  l.started = TTF_Init() == 0;
  if (!l.started) Log::Error(Str("Fonts: SDL_ttf did not start (", TTF_GetError(), "); texts will not be drawn."));
  return l.started;
}

void ReportMissing(const std::string& file, const std::string& why) {
  // insert reports false for a file already in the set, whatever the reason was the first time.
  if (!L().missing.insert(file).second) return;
  Log::Error(Str("Fonts: ", file, " ", why, "; install fonts-dejavu-core or set font_file to a .ttf file. "
                 "Texts in it will not be drawn."));
}

}  // namespace

std::string FontLibrary::DefaultFile() {
  return Settings::GetString("font_file", Settings::GetString("ui_font", kDefaultFile));
}

bool FontLibrary::Available(const std::string& file) {
  if (!Start()) return false;
  // With an error code the check does not throw; a path that cannot be examined counts as missing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) return true;
  ReportMissing(file, "is missing");
  return false;
}

TTF_Font* FontLibrary::Face(const std::string& file, int pixelSize) {
  // Clamped before the lookup, so sizes 300 and 1000 share the one face at 256.
  const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  Library& l = L();
  auto it = l.faces.find({file, size});
  if (it != l.faces.end()) return it->second;
  TTF_Font* font = nullptr;
  if (Available(file)) {
    font = TTF_OpenFont(file.c_str(), size);
    if (font) {
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
      TTF_SetFontKerning(font, 1);
    } else {
      ReportMissing(file, Str("cannot be opened (", TTF_GetError(), ")"));
    }
  }
  // A null is stored too, so later calls for that file and size skip the disk.
  l.faces.emplace(std::make_pair(file, size), font);
  return font;
}

}  // namespace dm

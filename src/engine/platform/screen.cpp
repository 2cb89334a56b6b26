// Screen size and mode, shared by the window, the renderer and the UI.
#include "engine/platform/screen.h"

#include <algorithm>

#include "engine/platform/sdl_window.h"

namespace dm {
namespace {
struct ScreenState {
  int width = 1280, height = 720;
  bool fullScreen = false;
  float dpi = 96;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }

void Screen::SetSize(int width, int height) {
  // Clamped to at least 1, so SetSize(0, -5) stores 1x1 and dividing by the size stays defined.
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}

bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetFullScreen(bool fullScreen) {
  S().fullScreen = fullScreen;
  // SdlWindow::SetFullscreen calls back into this method with the mode it ended up in. The
  // comparison stops the two from calling each other endlessly, and after a refused switch the
  // callback restores the old value stored above.
  if (SdlWindow* w = SdlWindow::Get(); w && w->fullscreen() != fullScreen) w->SetFullscreen(fullScreen);
}

float Screen::dpi() { return S().dpi; }
void Screen::SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : 96; }

}  // namespace dm

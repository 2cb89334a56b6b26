// Screen: the size of the picture the game draws into, in pixels. The window keeps it up
// to date; headless runs report the reference 1280x720 unless told otherwise.
#pragma once

namespace dm {

class Screen {
 public:
  static int width();
  static int height();
  // Set by the window on open and resize; headless runs and tests may set any size.
  static void SetSize(int width, int height);
  static bool fullScreen();
  // Asks the window to change mode; remembered for the next window when none is open.
  static void SetFullScreen(bool fullScreen);
  // Dots per inch of the display (96 when unknown or headless).
  static float dpi();
  static void SetDpi(float dpi);
};

}  // namespace dm

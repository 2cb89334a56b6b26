// SdlWindow: the game's one window with its OpenGL 3.3 core context, and the event pump.
// Platform glue: only engine backends (input, renderer, the app) include it, and it knows
// none of them (they subscribe to its events and to its closing). With no
// display it opens on SDL's offscreen driver, which still gives a real GL context (Mesa).
#pragma once

#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace dm {

struct WindowSettings {
  std::string title = "Dustmark";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // desktop-sized borderless
  bool vsync = true;        // where the driver offers it
  bool resizable = true;
  // "auto": the desktop driver when a display is there, else "offscreen".
  std::string videoDriver = "auto";
};

class SdlWindow {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;

  // Opens the window (one at a time) and makes its context current. Null, with the reason
  // logged, when no video driver or GL 3.3 context can be had.
  static SdlWindow* Open(const WindowSettings& settings = {});
  // The open window, or null.
  static SdlWindow* Get();
  // Closes the window and its context, after running the close hooks (a GL renderer frees
  // its objects there); listeners and hooks stay registered.
  static void Close();
  static int AddCloseHook(std::function<void()> hook);
  static void RemoveCloseHook(int id);
  // True when a desktop video driver (X11 or Wayland) can be started.
  static bool DisplayAvailable();

  // Every event the pump takes is handed to each listener, in registration order. Listeners
  // may be added before any window exists (input backends) and survive reopening.
  static int AddEventListener(EventListener listener);
  static void RemoveEventListener(int id);

  // Takes every pending event: hands it to the listeners, then handles the window's own:
  // quit (sets quitRequested), resize (Screen size), F11 (fullscreen toggle).
  void PumpEvents();
  bool quitRequested() const { return quitRequested_; }
  void ClearQuitRequest() { quitRequested_ = false; }

  void SwapBuffers();
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  void SetTitle(const std::string& title);

  // Drawable size in pixels (equals Screen::width/height while the window is open).
  int width() const { return width_; }
  int height() const { return height_; }
  bool offscreen() const { return offscreen_; }
  bool vsync() const { return vsync_; }
  const std::string& driver() const { return driver_; }
  SDL_Window* native() const { return window_; }

  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

 private:
  SdlWindow() = default;
  void UpdateSize();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false;
  bool offscreen_ = false;
  bool vsync_ = false;
  bool quitRequested_ = false;
  std::string driver_;
};

}  // namespace dm

// The SDL window, its GL context and the event pump.
#include "engine/platform/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/screen.h"

namespace dm {
namespace {

// The slot owns the window: Open fills it and Close empties it. Get and Open lend raw pointers,
// which dangle after Close, so callers should ask Get again instead of keeping one.
std::unique_ptr<SdlWindow>& WindowSlot() {
  static std::unique_ptr<SdlWindow> window;
  return window;
}

struct Listeners {
  // Ids only count up and are not reused, so removing an id a second time cannot hit a newer
  // listener.
  int nextId = 1;
  std::vector<std::pair<int, SdlWindow::EventListener>> list;
};
Listeners& L() {
  static Listeners l;
  return l;
}

struct CloseHookList {
  int nextId = 1;
  std::vector<std::pair<int, std::function<void()>>> list;
};
CloseHookList& CloseHooks() {
  static CloseHookList hooks;
  return hooks;
}

// A null name, as getenv gives for an unset variable, counts as not headless.
bool IsHeadlessDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}  // namespace

bool SdlWindow::DisplayAvailable() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
  if (const char* forced = std::getenv("SDL_VIDEODRIVER"); IsHeadlessDriver(forced)) return false;
  // With video already running, its current driver answers the question. The probe below must not
  // run then, because its SDL_VideoQuit would take down the video system under an open window.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
  if (SDL_VideoInit(nullptr) != 0) {
    Log::Warning(Str("A display is set but cannot be used (", SDL_GetError(), ")."));
    return false;
  }
  const bool real = !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
  // The probe is undone so that Open can set its driver hint and start video itself.
  SDL_VideoQuit();
  return real;
}

SdlWindow* SdlWindow::Get() { return WindowSlot().get(); }

SdlWindow* SdlWindow::Open(const WindowSettings& settings) {
  // A second call returns the open window as it is and ignores the new settings.
  if (WindowSlot()) return WindowSlot().get();
  std::string driver = settings.videoDriver;
  if (driver == "auto") {
    driver = DisplayAvailable() ? "" : "offscreen";
    if (!driver.empty()) Log::Info("No display: drawing on the offscreen video driver.");
  }
  // SDL reads this hint when video starts, so it has to be set before SDL_InitSubSystem.
  if (!driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(Str("No window: the video system did not start (", SDL_GetError(), "). Run with --headless."));
    return nullptr;
  }
  // SDL uses the GL attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown";
  // Judged from the driver that really started, which may differ from the one in the settings. An
  // offscreen window also drops the fullscreen flag below.
  w->offscreen_ = IsHeadlessDriver(w->driver_.c_str());
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen && !w->offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, settings.width), std::max(1, settings.height), flags);
  if (!w->window_) {
    Log::Error(Str("No window could be opened (", SDL_GetError(), ") on the '", w->driver_, "' video driver."));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Log::Error(Str("No OpenGL 3.3 core context (", SDL_GetError(),
                   "). Install Mesa (libgl1-mesa-dri) or update the graphics driver, or run --headless."));
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (settings.vsync) {
    // Adaptive vsync first, plain vsync next; some drivers offer neither.
    w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  w->fullscreen_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  float dpi = 0;
  // A failed query or a zero result leaves the value Screen already holds.
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::SetDpi(dpi);
  w->UpdateSize();
  Log::Info(Str("Window ", w->width_, "x", w->height_, " on the '", w->driver_, "' video driver",
                w->vsync_ ? ", vsync on" : ""));
  WindowSlot() = std::move(w);
  // Runs after the move into the slot because Screen looks the window up through Get. The two
  // modes match here, so this only records the window's real mode and switches nothing.
  Screen::SetFullScreen(WindowSlot()->fullscreen_);
  return WindowSlot().get();
}

void SdlWindow::Close() {
  if (!WindowSlot()) return;
  // GL objects must go while their context still exists: their owners hear it first.
  for (auto& [id, hook] : CloseHooks().list) {
    if (hook) hook();
  }
  // The slot is emptied only after the hooks, so during a hook Get still returns the window.
  WindowSlot().reset();
}

SdlWindow::~SdlWindow() {
  // Torn down in reverse order of creation: context, window, then the video subsystem.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::AddCloseHook(std::function<void()> hook) {
  const int id = CloseHooks().nextId++;
  CloseHooks().list.emplace_back(id, std::move(hook));
  return id;
}

void SdlWindow::RemoveCloseHook(int id) {
  std::erase_if(CloseHooks().list, [id](const auto& h) { return h.first == id; });
}

int SdlWindow::AddEventListener(EventListener listener) {
  const int id = L().nextId++;
  L().list.emplace_back(id, std::move(listener));
  return id;
}

void SdlWindow::RemoveEventListener(int id) {
  auto& list = L().list;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->first == id) {
      // Cleared rather than erased: the pump may be walking the list right now.
      it->second = nullptr;
      return;
    }
  }
}

void SdlWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    auto& list = L().list;
    // Walked by index with the size read anew each turn, since a listener may add another and make
    // the vector reallocate. One added during an event lands at the end and receives that same
    // event.
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].second) {
        auto listener = list[i].second;  // a listener may add or remove listeners
        listener(e);
      }
    }
    // The window reacts after the listeners, so on the first event of a resize a listener still
    // reads the previous size from Screen.
    switch (e.type) {
      case SDL_QUIT: quitRequested_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
        // Only raises the flag; the window stays open until someone calls Close.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
        break;
      case SDL_KEYDOWN:
        // Key repeats are ignored, otherwise holding F11 would flip the mode back and forth.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        break;
      default: break;
    }
  }
  // Entries cleared by RemoveEventListener are dropped here, once no loop in this call is walking
  // the list.
  auto& list = L().list;
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& p) { return !p.second; }), list.end());
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

// When SDL refuses the switch, fullscreen_ keeps its old value, and the last line passes that real
// mode to Screen instead of the requested one.
void SdlWindow::SetFullscreen(bool fullscreen) {
  if (offscreen_) {
    fullscreen_ = fullscreen;  // nothing to show; remember the wish
  } else if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen_ = fullscreen;
  } else {
    Log::Warning(Str("Fullscreen could not be switched: ", SDL_GetError()));
  }
  // Refreshed at once, so callers see the new size without waiting for the resize event to be
  // pumped.
  UpdateSize();
  Screen::SetFullScreen(fullscreen_);
}

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

// Prefers the drawable size, which is in pixels, and falls back to the window size when that is
// not positive. The floor of 1 applies to both the members and Screen.
void SdlWindow::UpdateSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  Screen::SetSize(width_, height_);
}

}  // namespace dm

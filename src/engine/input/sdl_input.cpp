// SDL's keyboard, mouse, touch, controller and sensor events in the engine's terms.
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/input/input_state.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer_feed.h"
#include "engine/platform/sdl_window.h"

namespace dm {
namespace {

// Translates SDL events into InputState and PointerFeed calls. Connect registers one window
// listener, through which events reach HandleEvent; the helpers convert key codes, button numbers
// and coordinates. Poll runs at the start of a frame, before the latch, for what has to be asked
// for or switched: the accelerometer reading and SDL's text input mode. Pads, finger ids and the
// sensor live in one static SdlState, apart from the engine's InputState, and all pads are merged
// into one set of buttons and axes before they are passed on.
struct Pad {
  SDL_GameController* controller = nullptr;
  std::array<bool, kJoystickButtonCount> buttons{};
  std::array<float, kControllerAxisCount> axes{};
};

struct SdlState {
  bool connected = false;
  std::map<SDL_JoystickID, Pad> pads;
  // An entry lasts from finger down to finger up; erasing it frees the small id for another
  // finger.
  std::map<SDL_FingerID, int> fingers;  // SDL's finger -> our small id
  SDL_Sensor* accelerometer = nullptr;
};

SdlState& S() {
  static SdlState s;
  return s;
}

// The range checks work because SDL and KeyCode both number these runs consecutively: SDLK_c is 2
// past SDLK_a, so it becomes A + 2, which is C. Digits start at 0 in both. A key with no
// counterpart becomes None.
KeyCode FromSdl(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    // The phone's back key reads as Escape, as the game's back handling expects.
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    default: return KeyCode::None;
  }
}

// SDL's controller buttons in the classic pad numbering of key_code.h; -1 for none.
int PadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    case SDL_CONTROLLER_BUTTON_BACK: return 6;
    case SDL_CONTROLLER_BUTTON_START: return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
    case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 11;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 12;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 13;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 14;
    case SDL_CONTROLLER_BUTTON_MISC1: return 15;
    case SDL_CONTROLLER_BUTTON_PADDLE1: return 16;
    case SDL_CONTROLLER_BUTTON_PADDLE2: return 17;
    case SDL_CONTROLLER_BUTTON_PADDLE3: return 18;
    case SDL_CONTROLLER_BUTTON_PADDLE4: return 19;
    default: return -1;
  }
}

// SDL's sticks read down positive; the game's axes read up positive.
bool PadAxis(Uint8 a, Sint16 raw, ControllerAxis& axis, float& value) {
  // A Sint16 goes down to -32768, which would divide to slightly below -1, so the low end is
  // clamped. A raw 16384 gives about 0.5.
  float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: axis = ControllerAxis::LeftX; value = v; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: axis = ControllerAxis::LeftY; value = -v; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: axis = ControllerAxis::RightX; value = v; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: axis = ControllerAxis::RightY; value = -v; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: axis = ControllerAxis::LeftTrigger; value = std::max(0.0f, v); return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: axis = ControllerAxis::RightTrigger; value = std::max(0.0f, v); return true;
    // AXIS and VALUE are left unwritten here, so callers may read them only after a true result.
    default: return false;
  }
}

// Several pads may be plugged in: a button is held when any pad holds it, an axis reads
// the pad pushed furthest.
void PushPads(InputState& state) {
  // The whole merged state is sent each time, not just what changed. With no pads left, every
  // button is sent as up and every axis as 0.
  for (int b = 0; b < kJoystickButtonCount; ++b) {
    bool down = std::any_of(S().pads.begin(), S().pads.end(), [b](const auto& p) { return p.second.buttons[static_cast<size_t>(b)]; });
    state.KeyEvent(JoystickButton(b), down);
  }
  for (int a = 0; a < kControllerAxisCount; ++a) {
    float best = 0;
    for (const auto& [id, pad] : S().pads) {
      float v = pad.axes[static_cast<size_t>(a)];
      // Sizes are compared but the signed value is kept: pads at -0.8 and 0.5 give -0.8. On a tie
      // the earlier pad in the map wins.
      if (std::abs(v) > std::abs(best)) best = v;
    }
    state.ControllerAxisEvent(static_cast<ControllerAxis>(a), best);
  }
}

// Window points to drawable pixels with the origin at the bottom-left.
Vector2 ToScreen(Uint32 windowId, float x, float y, bool normalised) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  // If the event's window id is unknown, the window of the current GL context gives the sizes.
  if (!w) w = SDL_GL_GetCurrentWindow();
  int pw = 0, ph = 0, ww = 0, wh = 0;
  if (w) {
    SDL_GL_GetDrawableSize(w, &pw, &ph);
    SDL_GetWindowSize(w, &ww, &wh);
  }
  // Without a drawable size there is nothing to scale or flip by, so the point is returned
  // unchanged.
  if (pw <= 0 || ph <= 0) return {x, y};
  // Finger positions come as 0 to 1 from the top-left: y = 0.25 on a drawable 800 pixels high
  // gives 600.
  if (normalised) return {x * static_cast<float>(pw), (1.0f - y) * static_cast<float>(ph)};
  // On high-density screens the drawable has more pixels than the window has points. With an
  // 800x600 window and a 1600x1200 drawable both scales are 2, so the point (100, 50) becomes
  // (200, 1100).
  float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
  float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
  return {x * sx, static_cast<float>(ph) - y * sy};
}

// Covers only the keys that edit or move within a field; typed characters arrive separately as
// SDL_TEXTINPUT.
std::optional<UiKey> EditKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_BACKSPACE: return UiKey::Backspace;
    case SDLK_DELETE: return UiKey::Delete;
    case SDLK_RETURN: case SDLK_KP_ENTER: return UiKey::Return;
    case SDLK_ESCAPE: return UiKey::Escape;
    case SDLK_TAB: return UiKey::Tab;
    case SDLK_LEFT: return UiKey::Left;
    case SDLK_RIGHT: return UiKey::Right;
    case SDLK_HOME: return UiKey::Home;
    case SDLK_END: return UiKey::End;
    default: return std::nullopt;
  }
}

// Only a finger-down event passes CREATE; for other events an unknown finger gives -1. With
// fingers 0 and 1 down, lifting the first frees 0, and the next finger down gets 0 while the other
// keeps 1.
int FingerSlot(SDL_FingerID id, bool create) {
  auto it = S().fingers.find(id);
  if (it != S().fingers.end()) return it->second;
  if (!create) return -1;
  int slot = 0;
  // The lowest id no finger holds, as touch screens number them.
  while (std::any_of(S().fingers.begin(), S().fingers.end(), [slot](const auto& f) { return f.second == slot; })) ++slot;
  S().fingers[id] = slot;
  return slot;
}

void OpenAccelerometer() {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    // If this sensor does not open, the loop tries the next one. The pointer stays null when none
    // opens, which Poll checks.
    S().accelerometer = SDL_SensorOpen(i);
    if (S().accelerometer) {
      Log::Info("Input: tilt from the device's accelerometer.");
      return;
    }
  }
}

}  // namespace

void SdlInput::Connect() {
  if (S().connected) return;
  // Set before the set-up below, so a later call neither retries a part that failed nor adds a
  // second listener, which would deliver each event twice.
  S().connected = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(Str("Input: game controllers are unavailable (", SDL_GetError(), "); keyboard, mouse and touch still work."));
  }
  std::string mappings = Settings::GetString("controller_mappings", "");
  if (!mappings.empty() && SDL_GameControllerAddMappingsFromFile(mappings.c_str()) < 0) {
    Log::Warning("Input: controller mappings " + mappings + " could not be read (" + SDL_GetError() +
                 "); SDL's built-in mappings are used.");
  }
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) OpenAccelerometer();
  // Events pumped while no engine runs (a window kept between engines) have no one to read them.
  SdlWindow::AddEventListener([](const SDL_Event& e) {
    // The state is looked up for each event instead of being captured, because it belongs to the
    // running engine and a later engine has its own.
    if (Engine::Running()) HandleEvent(e, InputSystem::Get().state());
  });
}

bool SdlInput::connected() { return S().connected; }

void SdlInput::HandleEvent(const SDL_Event& e, InputState& state) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Repeats made by the system are kept from the state, so holding a key counts as one press.
      if (!e.key.repeat) state.KeyEvent(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      // Editing keys repeat while held, as in any text box.
      if (e.type == SDL_KEYDOWN && PointerFeed::WantsText()) {
        // The key has already gone to the state above, so the game sees it as well as the text
        // field.
        if (auto k = EditKey(e.key.keysym.sym)) PointerFeed::EditKey(*k);
      }
      break;
    case SDL_TEXTINPUT:
      if (PointerFeed::WantsText()) PointerFeed::Text(e.text.text);
      break;
    case SDL_MOUSEMOTION: {
      Vector2 p = ToScreen(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false);
      // The previous point is converted too, so the subtraction cancels the origin and leaves a
      // delta in pixels with y up. At a scale of 2, a motion of (3, 4) points gives (6, -8).
      Vector2 p0 = ToScreen(e.motion.windowID, static_cast<float>(e.motion.x - e.motion.xrel),
                            static_cast<float>(e.motion.y - e.motion.yrel), false);
      state.MouseMove(p, p - p0);
      // A motion SDL makes from a touch still moves the pointer in the state, but the UI gets it
      // from the finger event instead.
      if (e.motion.which != SDL_TOUCH_MOUSEID) PointerFeed::Move(PointerFeed::kMouse, p);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL numbers the middle button 2 and the right one 3, while the engine has right as 1 and
      // middle as 2, so the number cannot simply be shifted. Other buttons become -1.
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      Vector2 p = ToScreen(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y), false);
      // The pointer is placed first so the press happens where the event says. The delta is zero
      // because movement is counted from motion events.
      state.MouseMove(p, {0, 0});
      bool fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
      state.MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, fromTouch);
      // The UI hears the finger itself; the mouse SDL makes of it would press twice.
      if (button == 0 && !fromTouch) {
        if (e.type == SDL_MOUSEBUTTONDOWN) PointerFeed::Down(PointerFeed::kMouse, p);
        else PointerFeed::Up(PointerFeed::kMouse, p);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      // The precise values keep the fractions of a step that smooth wheels and trackpads report.
      state.MouseScroll({e.wheel.preciseX, e.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      // A motion or lift whose finger-down was not recorded is dropped here.
      if (slot < 0) break;
      Vector2 p = ToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
      if (e.type == SDL_FINGERDOWN) {
        state.FingerDown(slot, p);
        PointerFeed::Down(slot, p);
      }
      if (e.type == SDL_FINGERMOTION) {
        state.FingerMove(slot, p);
        PointerFeed::Move(slot, p);
      }
      if (e.type == SDL_FINGERUP) {
        // The lift carries its own position, which has to be stored while the finger is still
        // down.
        state.FingerMove(slot, p);
        state.FingerUp(slot);
        PointerFeed::Up(slot, p);
        // Erased last, once the slot has been used for the state and the UI.
        S().fingers.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        // In the added event, which is a device index; the removal, button and axis events carry
        // the instance id. The map is keyed by the instance id so that those events find their
        // pad.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // Indexing creates the entry, or reuses it if this pad was already added, so one pad never
        // counts twice in the merge.
        S().pads[id].controller = c;
        Log::Info(Str("Input: game controller '", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed",
                      "' connected."));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = S().pads.find(e.cdevice.which);
      if (it == S().pads.end()) break;
      // The entry holds the handle, so it is closed before the entry is erased.
      SDL_GameControllerClose(it->second.controller);
      S().pads.erase(it);
      // Runs after the erase so the merge no longer counts this pad: a button only it held goes
      // up, and one another pad also holds stays down.
      PushPads(state);
      Log::Info("Input: game controller disconnected.");
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int b = PadButton(e.cbutton.button);
      auto it = S().pads.find(e.cbutton.which);
      // Skips buttons with no number in the pad order, which would index outside the array, and
      // pads that were not opened.
      if (b < 0 || it == S().pads.end()) break;
      it->second.buttons[static_cast<size_t>(b)] = e.type == SDL_CONTROLLERBUTTONDOWN;
      PushPads(state);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      ControllerAxis axis;
      float value;
      auto it = S().pads.find(e.caxis.which);
      // PadAxis must be part of this test, since AXIS and VALUE hold something only when it
      // returns true.
      if (it == S().pads.end() || !PadAxis(e.caxis.axis, e.caxis.value, axis, value)) break;
      it->second.axes[static_cast<size_t>(axis)] = value;
      PushPads(state);
      break;
    }
    case SDL_WINDOWEVENT:
      // Keys let go while another window has the focus would otherwise stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.ReleaseAll();
      break;
    default:
      break;
  }
}

void SdlInput::Poll(InputState& state) {
  if (!S().connected) return;
  // SDL sends typed text only while asked to (on a phone this raises the keyboard).
  bool wantText = PointerFeed::WantsText();
  // SDL is called only when the wish and its current mode differ, so a focused field does not
  // restart text input every frame.
  if (wantText != static_cast<bool>(SDL_IsTextInputActive())) {
    if (wantText) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
  // With no sensor the stored acceleration is left alone, so a value set by a script stays. With
  // one, each successful reading replaces it.
  if (!S().accelerometer) return;
  float v[3] = {0, 0, 0};
  // A failed read keeps the last acceleration instead of reporting zero gravity.
  if (SDL_SensorGetData(S().accelerometer, v, 3) != 0) return;
  // SDL reports the reaction to gravity in m/s^2; the game reads gravity itself in g.
  state.SetAcceleration(Vector3{-v[0], -v[1], -v[2]} / SDL_STANDARD_GRAVITY);
}

}  // namespace dm

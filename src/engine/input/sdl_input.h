// SdlInput: the window's SDL events turned into input events: keys, mouse, fingers, game
// controllers (through SDL's controller mapping, so any known pad reads as the classic
// layout), and the accelerometer where the device has one. The only SDL code of input.
#pragma once

union SDL_Event;

namespace dm {

class InputState;

class SdlInput {
 public:
  // Subscribes to the window's events and opens SDL's controller and sensor parts (once).
  // The setting "controller_mappings" may name an extra SDL mapping file.
  static void Connect();
  static bool connected();
  // Translates one event into STATE (screen positions flipped to a bottom-left origin).
  static void HandleEvent(const SDL_Event& event, InputState& state);
  // Reads what events do not carry (the accelerometer) at the start of a frame.
  static void Poll(InputState& state);
};

}  // namespace dm

// InputSystem: the engine's input backend, owned by the running engine and made the first
// time input is read or scripted. At the start of every frame it latches the events that came
// since the last one (scripted releases first), so the whole frame sees one input state.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/input/input_state.h"

namespace dm {

class SdlInput;

class InputSystem : public EngineSystem {
 public:
  static InputSystem& Get();
  static bool Attached();

  // Takes the window's events from now on (keyboard, mouse, fingers, game controllers,
  // the accelerometer) and opens SDL's controller and sensor parts. Call once the window is
  // open; calling again does nothing. Pointer events also go to the UI's event system.
  static void ConnectWindow();

  InputState& state() { return state_; }

  // Releases KEY once it has been seen held for HELDSECONDS of game time, counted from the
  // first frame that sees it; 0 releases it at the frame after (scripted taps and holds).
  void ScheduleRelease(KeyCode key, double heldSeconds);
  // Forgets scheduled releases (the keys stay as they are).
  void CancelScheduledReleases() { releases_.clear(); }

  void OnFrameStart() override;
  void OnShutdown() override;

  ~InputSystem() override;

 private:
  friend class Engine;
  InputSystem();
  struct Release {
    KeyCode key;
    double seconds;
    double until = 0;   // game time of the release, once seen
    bool seen = false;  // a latch has shown the press
  };

  InputState state_;
  std::vector<Release> releases_;
};

}  // namespace dm

// InputSystem: the engine's input backend. It joins the running engine the first time
// input is read or scripted, and at the start of every frame latches the events that came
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

  // Releases KEY once a frame has seen it pressed and game time has reached UNTILGAMETIME
  // (scripted taps and holds).
  void ScheduleRelease(KeyCode key, double untilGameTime);
  // Forgets scheduled releases (the keys stay as they are).
  void CancelScheduledReleases() { releases_.clear(); }

  void OnFrameStart() override;
  void OnShutdown() override;

  ~InputSystem() override;

 private:
  struct Release {
    KeyCode key;
    double until;
    bool seen = false;  // a latch has shown the press
  };

  void Attach();

  InputState state_;
  std::vector<Release> releases_;
  bool attached_ = false;
};

}  // namespace dm

// The frame's latch and the scripted release schedule.
#include "engine/input/input_system.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/sdl_input.h"

namespace dm {

InputSystem& InputSystem::Get() { return Engine::Get().System<InputSystem>(); }

bool InputSystem::Attached() { return Engine::Current<InputSystem>() != nullptr; }

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

void InputSystem::ConnectWindow() { SdlInput::Connect(); }

void InputSystem::ScheduleRelease(KeyCode key, double heldSeconds) {
  releases_.push_back(Release{key, heldSeconds});
}

void InputSystem::OnFrameStart() {
  SdlInput::Poll(state_);
  std::erase_if(releases_, [this](Release& r) {
    if (!r.seen || Time::timeAsDouble() + 1e-9 < r.until) return false;
    state_.KeyEvent(r.key, false);
    return true;
  });
  state_.Latch(Time::unscaledDeltaTime());
  // The hold is counted from the first frame that sees the press, so a hold of S seconds
  // is read as held for S seconds of frames.
  for (Release& r : releases_) {
    if (r.seen) continue;
    r.seen = true;
    r.until = Time::timeAsDouble() + r.seconds;
  }
}

void InputSystem::OnShutdown() {
  state_ = InputState{};
  releases_.clear();
}

}  // namespace dm

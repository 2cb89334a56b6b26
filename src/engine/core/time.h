// The game clock. Game time advances by the frame's (capped) real time times timeScale;
// with timeScale 0 no fixed step runs and game-time waits stand still. Unscaled time goes on.
// Holds (a full-screen advertisement) stop the clock too, without touching the game's timeScale.
// The values belong to the running engine (its GameClock); Time:: only forwards to it.
#pragma once

#include <cstdint>

#include "engine/core/engine_system.h"

namespace dm {

// One engine's clock: made by Engine::Init, advanced by its frame, gone with Shutdown.
class GameClock final : public EngineSystem {
 public:
  float time = 0;               // game seconds since start
  double timeAsDouble = 0;      // the same, without float drift (waits use it)
  float deltaTime = 0;          // game seconds this frame (fixedDeltaTime inside a fixed step)
  float fixedDeltaTime = 0.02f;  // seconds per physics step (50 Hz)
  float fixedTime = 0;          // game seconds of the last fixed step
  float timeScale = 1;          // 0 freezes the game; 1 is real speed
  float unscaledDeltaTime = 0;  // real seconds this frame
  float unscaledTime = 0;       // real seconds since start
  float realtimeSinceStartup = 0;
  float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's game time
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;  // whole physics ticks since start
  bool inFixedStep = false;
  int holds = 0;  // while any is taken the clock stands still, whatever timeScale says

  // The scale the clock runs at this frame: timeScale, or 0 while held.
  float EffectiveScale() const { return holds > 0 ? 0.0f : (timeScale > 0 ? timeScale : 0.0f); }
};

// Thin front on the running engine's clock. With no engine running every call is the
// engine's "used before Engine::Init" error.
struct Time {
  static GameClock& Clock();

  static float time() { return Clock().time; }
  static double timeAsDouble() { return Clock().timeAsDouble; }
  static float deltaTime() { return Clock().deltaTime; }
  static float fixedDeltaTime() { return Clock().fixedDeltaTime; }
  static float fixedTime() { return Clock().fixedTime; }
  static float timeScale() { return Clock().timeScale; }
  static float unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
  static float unscaledTime() { return Clock().unscaledTime; }
  static float realtimeSinceStartup() { return Clock().realtimeSinceStartup; }
  static float maximumDeltaTime() { return Clock().maximumDeltaTime; }
  static std::int64_t frameCount() { return Clock().frameCount; }
  static std::int64_t fixedStepCount() { return Clock().fixedStepCount; }
  static bool inFixedStep() { return Clock().inFixedStep; }

  static void SetTimeScale(float scale) { Clock().timeScale = scale; }

  static void Hold() { ++Clock().holds; }
  // Safe with no engine (an overlay torn down after Shutdown): nothing is held then.
  static void Release();
  static float EffectiveScale() { return Clock().EffectiveScale(); }

  // Back to a fresh clock (a new engine starts with one anyway).
  static void Reset() { Clock() = GameClock(); }
};

}  // namespace dm

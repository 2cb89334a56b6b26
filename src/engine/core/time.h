// The game clock. Game time advances by the frame's (capped) real time times timeScale;
// with timeScale 0 no fixed step runs and game-time waits stand still. Unscaled time goes on.
// Holds (a full-screen advertisement) stop the clock too, without touching the game's timeScale.
#pragma once

#include <cstdint>

namespace dm {

struct Time {
  static inline float time = 0;               // game seconds since start
  static inline double timeAsDouble = 0;      // the same, without float drift (waits use it)
  static inline float deltaTime = 0;          // game seconds this frame (fixedDeltaTime inside a fixed step)
  static inline float fixedDeltaTime = 0.02f;  // seconds per physics step (50 Hz)
  static inline float fixedTime = 0;          // game seconds of the last fixed step
  static inline float timeScale = 1;          // 0 freezes the game; 1 is real speed
  static inline float unscaledDeltaTime = 0;  // real seconds this frame
  static inline float unscaledTime = 0;       // real seconds since start
  static inline float realtimeSinceStartup = 0;
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's game time
  static inline std::int64_t frameCount = 0;
  static inline std::int64_t fixedStepCount = 0;  // whole physics ticks since start
  static inline bool inFixedStep = false;
  static inline int holds = 0;  // while any is taken the clock stands still, whatever timeScale says

  static void Hold() { ++holds; }
  static void Release() {
    if (holds > 0) --holds;
  }
  // The scale the clock runs at this frame: timeScale, or 0 while held.
  static float EffectiveScale() { return holds > 0 ? 0.0f : (timeScale > 0 ? timeScale : 0.0f); }

  static void Reset() {
    timeAsDouble = 0;
    time = deltaTime = fixedTime = unscaledDeltaTime = unscaledTime = realtimeSinceStartup = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = fixedStepCount = 0;
    inFixedStep = false;
    holds = 0;
  }
};

}  // namespace dm

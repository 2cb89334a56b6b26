// Enumerations every game subsystem shares: race kind, race state, opponent difficulty,
// race clock direction and page type. Values are fixed: some are stored or compared as ints.
#pragma once

namespace dm {

enum class RaceType {
  Circuit = 0,
  LapKnockout = 1,
  TimeTrial = 2,
  SpeedTrap = 3,
  Checkpoints = 4,
  Elimination = 5,
  Drift = 6,
};

enum class RaceState {
  StartingGrid = 0,
  Racing = 1,
  Paused = 2,
  Complete = 3,
  KnockedOut = 4,
  Replay = 5,
};

// "Meduim" is the stored and compared spelling of value 2.
enum class AiDifficulty {
  Custom = 0,
  Easy = 1,
  Meduim = 2,
  Hard = 3,
};

enum class TimerType {
  CountUp = 0,
  CountDown = 1,
};

// Pages reported to the promotion hub's page events.
enum class PageType {
  Menu = 0,
  LvlSelection = 1,
  Upgrade = 2,
  InGame = 3,
  LC = 4,     // level complete
  LF = 5,     // level failed
  PreLF = 6,  // before level failed
};

}  // namespace dm

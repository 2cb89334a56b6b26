// GameServices: the game-services front (local player, achievements, leaderboard). There is
// no such service on a desktop: the local player is never signed in and nothing is sent.
#pragma once

#include <functional>
#include <string>

namespace dm {

class GameServices {
 public:
  static bool IsSignedIn() { return false; }
  // Answers false at the next frame: there is nobody to sign in with.
  static void Authenticate(const std::function<void(bool)>& onResult);
};

}  // namespace dm

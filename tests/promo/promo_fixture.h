// PromoTest: a headless engine with the game's first and menu scenes registered (the menu
// holding a stand-in MenuManager), helpers to run the start-up, and a bare hub for the
// page-event and reward rules.
#pragma once

#include <functional>

#include "engine_fixture.h"
#include "promo/ad_manager.h"

namespace dm::test {

class PromoTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers "First" (index 0) and "Menu" (index 1) as the game builds them.
  static void RegisterScenes();
  // Loads the first scene and runs until its objects have started.
  void StartGame();
  // Runs frames, pacing them a little against the wall clock so that background transfers
  // arrive, until PRED holds or SECONDS of game time have passed; true when it held.
  bool RunUntil(const std::function<bool()>& pred, double seconds);
  // A hub on its own, past its start-up (gift given, menu loaded): page events and rewards.
  AdManager& MakeHub();
  bool InMenu() const;
};

}  // namespace dm::test

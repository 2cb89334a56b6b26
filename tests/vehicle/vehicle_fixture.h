// A race link that records what the player's controls ask of the race, and a fixture that
// sets up the input manager, the link and a player's vehicle in a headless engine.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine_fixture.h"
#include "vehicle/input_manager.h"
#include "vehicle/player_control.h"
#include "vehicle/race_link.h"

namespace dm::test {

// Stands in for the race: commands are recorded or counted, and questions are answered from public
// fields that a test sets beforehand.
class FakeRaceLink : public RaceLink {
 public:
  std::vector<DriveInputs> sent;
  int pauses = 0, respawns = 0, pauseResumes = 0;
  bool director = true, display = true, replaying = false;
  RaceState state = RaceState::StartingGrid;
  GameObject* spots = nullptr;

  bool SendInputs(GameObject&, const DriveInputs& inputs) override {
    // Adds one entry per call and keeps the earlier ones, so an empty list means that nothing was
    // sent.
    sent.push_back(inputs);
    return true;
  }
  bool HasVehicleController(GameObject&) override { return true; }
  void PauseRace() override { ++pauses; }
  void Respawn(GameObject&) override { ++respawns; }
  // Without a director every state question gets false, whatever the state field holds.
  bool RaceStateIs(RaceState s) override { return director && state == s; }
  bool HasRaceDirector() override { return director; }
  bool ReplayPlaying() override { return replaying; }
  bool HasRaceDisplay() override { return display; }
  void PauseResume() override { ++pauseResumes; }
  GameObject* CinematicCameraParent() override { return spots; }
};

// Gives each test a running engine, cleared preferences and input, and a race link.
class VehicleTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base goes first because the link below is an object in the engine.
    EngineTest::SetUp();
    Prefs::DeleteAll();
    ScriptedInput::ReleaseAll();
    link = GameObject::Create("RaceLink")->AddComponent<FakeRaceLink>();
  }
  void TearDown() override {
    ScriptedInput::ReleaseAll();
    Prefs::DeleteAll();
    // The base goes last, mirroring SetUp.
    EngineTest::TearDown();
  }

  InputManager* MakeInputManager() { return GameObject::Create("InputManager")->AddComponent<InputManager>(); }
  PlayerControl* MakePlayer(PlayerControl::InputTypes type) {
    GameObject* truck = GameObject::Create("Truck");
    // Kept inactive until the input type is set, so the control does not start with the default
    // type.
    truck->SetActive(false);
    auto* control = truck->AddComponent<PlayerControl>();
    control->inputType = type;
    truck->SetActive(true);
    return control;
  }
  // Needs at least one sent input, as back() on an empty vector is undefined. The next send may
  // move the storage, so do not keep the reference across frames.
  const DriveInputs& Last() const { return link->sent.back(); }

  FakeRaceLink* link = nullptr;
};

}  // namespace dm::test

// RaceManager: the race director of a race scene, published in `instance`. It adjusts the
// settings to the race kind, spawns and names the racers, counts down, starts, pauses and
// respawns, and ends the race: finish, rewards, unlocking, knock-outs and eliminations.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "game/game_types.h"

namespace dm {

class GameObject;
class Statistics;

class RaceManager : public Component {
 public:
  enum class PlayerSpawnPosition { Randomized = 0, Selected = 1 };
  enum class AISpawnType { Randomized = 0, Order = 1 };

  // The director of the current race scene; empty outside a race.
  static inline Ref<RaceManager> instance;

  AiDifficulty aiDifficulty = AiDifficulty::Custom;
  RaceType _raceType = RaceType::Circuit;
  RaceState _raceState = RaceState::StartingGrid;  // changed through SwitchRaceState
  PlayerSpawnPosition _playerSpawnPosition = PlayerSpawnPosition::Randomized;
  AISpawnType _aiSpawnType = AISpawnType::Randomized;
  TimerType timerType = TimerType::CountUp;

  int totalLaps = 3;
  int totalRacers = 4;       // the player included
  int playerStartRank = 4;   // 1-based grid slot
  int countdownFrom = 3;
  int currentCountdownTime = 0;
  float countdownDelay = 3.0f;  // seconds from the countdown's start to its first step
  float countdownTimer = 1.0f;  // seconds to the next number
  float initialCheckpointTime = 10.0f;
  float driftTimeLimit = 60.0f;
  float eliminationTime = 30.0f;  // seconds between two eliminations
  float eliminationCounter = 0;   // seconds to the next elimination
  float ghostAlpha = 0.3f;
  float goldDriftPoints = 10000, silverDriftPoints = 5000, bronzeDriftPoints = 1000;

  Ref<GameObject> pathContainer;        // racing-line nodes, with the route on it
  Ref<GameObject> spawnpointContainer;  // grid slots
  Ref<GameObject> checkpointContainer;  // lap checkpoints
  Ref<GameObject> timeTrialStartPoint;
  Ref<GameObject> playerCar;  // template of the player's vehicle
  Ref<GameObject> playerPointer, opponentPointer, racerName;  // marker and label templates
  Ref<GameObject> activeGhostCar;
  std::vector<Ref<GameObject>> opponentCars;  // opponent templates
  std::vector<Ref<GameObject>> spawnpoints;
  std::vector<std::string> opponentNamesList;  // names not yet given
  std::vector<Ref<Statistics>> eliminationList;
  std::string opponentNames;  // the racer-name resource once loaded
  std::string playerName = "You";
  MaterialPtr ghostMaterial;
  bool startCountdown = false;
  bool continueAfterFinish = true;
  bool showRacerNames = true, showRacerPointers = true, showRaceInfoMessages = true;
  bool forceWrongwayRespawn = false;
  bool raceStarted = false;
  bool raceCompleted = false;
  bool loadRacePreferences = false;
  bool allowDuplicateRacers = false;
  bool assignAiRacerNames = true, assignPlayerName = true;
  bool enableGhostVehicle = true;
  bool useGhostMaterial = false;
  bool enableReplay = true;
  bool autoStartReplay = false;
  bool showStartingGrid = false;
  bool timeTrialAutoDrive = true;
  bool timeLimit = false;  // a drift race runs against the clock
  Ref<GameObject> mainplayer;
  std::string title, reason;  // texts of the knock-out panel

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- set-up ----
  void ConfigureNodes();
  void SpawnRacers();
  void SetRacerPreferences();
  void LoadRacerNames();
  // MAX above MAX, 1 at or below 0, else VALUE.
  int SetValue(int value, int max);
  static std::string ReplaceString(std::string text, const std::string& part);

  // ---- countdown, start, state ----
  // The countdown as a routine; a race has one: a second start while one runs, or after
  // it, ends at once.
  Routine Countdown(float delay);
  void StartRace();
  void SwitchRaceState(RaceState state);
  void PauseRace();

  // ---- racers ----
  void RespawnRacer(GameObject* racer, GameObject* target, float ignoreCollisionTime);
  void CreateGhostVehicle(GameObject* vehicle);
  // Sets the layer on every descendant of ROOT; ROOT keeps its own.
  static void ChangeLayer(GameObject* root, const std::string& layerName);
  void ChangeMaterial(GameObject* root);
  // Takes the racer's truck from its driver. FINISHED marks its race as finished; a truck handed
  // to a replay is only held out of the race logic, so one still running is not shown finished.
  void DisableRacerInput(GameObject* racer, bool finished = true);

  // ---- race end ----
  void EndRace(int rank);
  Routine EndRaceRoutine(int rank);
  void CalculateRaceRewards(int rank);
  void KnockoutRacer(Statistics* racer);
  Statistics* GetLastPlace();
  void CalculateEliminationTime();
  void AllOpponentsEliminated();
  void ChangeVal(float value);
  void AfterDelayFail();
  void AutoStartReplay();

  // "mm:ss:hh": minutes, seconds and hundredths, two digits each.
  static std::string FormatTime(float seconds);
  static std::string AI_FormatTime(float seconds);

  // The spawned player's statistics, or null.
  Statistics* PlayerStatistics() const;

 private:
  Routine RespawnRoutine(Ref<GameObject> racer, float ignoreCollisionTime);
  GameObject* SpawnVehicle(GameObject* templ, GameObject* at);
  bool countdownRequested_ = false;  // one countdown per race
};

}  // namespace dm

// OpponentControl: the computer driver of a vehicle. It steers at the racer's look-ahead point,
// slows for bends and brake zones, wanders, overtakes and avoids other racers, backs out of
// walls, asks for a respawn when stuck and fires nitro; it writes only the vehicle's input record.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "game/game_types.h"
#include "race/opponent_control_drift.h"

namespace dm {

class Car_Controller;
class GameObject;
class RayNeighbourhood;
class Statistics;
struct RaycastHit;

class OpponentControl : public Component {
 public:
  enum class AiState { FollowingPath = 0, Overtaking = 1 };

  // The most recently created computer driver.
  static inline Ref<OpponentControl> mee;

  OpponentControl() = default;
  OpponentControl(const OpponentControl&) = default;

  AiDifficulty difficulty = AiDifficulty::Meduim;
  AiState aiState = AiState::FollowingPath;
  // This vehicle's parts (there is no motorbike controller in this game: trucks only).
  Ref<Statistics> stats;
  Ref<Car_Controller> car_controller;

  float accelerationSensitivity = 1.0f;     // throttle per mph short of the wanted speed
  float accelerationWander = 0.1f;          // share of the throttle that wanders with noise, 0..1
  float accelerationFluctationRate = 0.5f;  // speed of that noise (per second)
  float brakeSensitivity = 1.0f;            // brake per mph over the wanted speed
  float steerSensitivity = 0.01f;           // steer per degree of angle to the aim point
  float avoidanceSensitivity = 0.1f;        // strength of the sideways push away from a racer alongside
  float maxWanderDistance = 3.0f;           // largest sideways wander of the aim point (m)
  float wanderRate = 0.1f;                  // speed of the wander noise (per second)
  float cautionSpeed = 0.3f;                // share of the top speed kept in the sharpest turns, 0..1
  float overtakeStrength = 1.5f;            // sideways shift of the aim point while overtaking (m)
  float nitroProbability = 0.5f;            // chance of nitro at a nitro trigger, 0..1
  float cautionAngle = 45.0f;               // angle to the look-ahead heading of full caution (degrees)
  float cautionAmount = 30.0f;              // degrees of caution per rad/s of spin
  float maxOvertakeTime = 5.0f;             // longest overtaking manoeuvre (s)
  bool randomBehaviour = true;              // draw wander and fluctuation rates at start
  float forwardDistance = 18.0f;            // length of the three forward rays (m)
  float forwardLateralDistance = 1.5f;      // sideways offset of the outer forward rays (m)
  float sidewayDistance = 2.5f;             // length of the side rays (m)
  float angleDistance = 8.0f;               // length of the diagonal rays (m)
  float sensorHeight = 0;                   // ray origins above the vehicle's origin (m)
  float respawnTime = 10.0f;                // seconds stuck before a respawn
  float brakeSpeed = 50.0f;                 // top speed in a brake zone (mph); the zone's own replaces it
  // Share of the top speed, and of each brake zone's speed, this driver asks for, 0..1: the
  // difficulty draws it, so a harder field is quicker by more than luck and a field spreads.
  float pace = 1.0f;

  Ref<GameObject> target;          // the racer's look-ahead point
  Ref<GameObject> overtakeTarget;  // the racer being overtaken
  Vector3 offsetTargetPos{0};      // aim point (world)
  Vector3 steerVector{0};          // aim point in the vehicle's frame

  float newSteer = 0, avoidanceSteer = 0, avoidOffset = 0, randomValue = 0, requiredSpeed = 0;
  float aproachingAngle = 0, spinningAngle = 0, cautionRequired = 0, throttleSensitvity = 0, throttle = 0;
  float targetAngle = 0, stuckTimer = 0, reverseTimer = 0, topSpeed = 0, currentSpeed = 0, overtakeCounter = 0;
  // Nothing reads whether the flank rays met something that is not a racer, so they are cast
  // only when they may meet one: there are no "something left/right" flags. Whether something
  // is in front is asked of SomethingInFront.
  bool overtakeNow = false, reverse = false;
  bool brakezone = false;
  // A racer within 5 m dead ahead (the centre ray) at the last sweep: the wanted speed is
  // halved until the next. Halving it in the sweep alone did nothing, as each step works the
  // wanted speed out anew.
  bool racerCloseAhead = false;

  // Respawns this driver asked for in this race.
  int respawnCount = 0;
  // Seconds without getting on along the route; a truck spinning round and round is as
  // stuck as one against a wall, though its speed never drops.
  float noProgressTimer = 0;

  // Whether the forward rays of the last sweep met something. A sweep casts them only when
  // something may ask before the next sweep (the stuck handling, a nitro trigger within reach),
  // and the centre one also when a racer may be in its way; asked all the same, they are cast then.
  bool SomethingInFront();

  void SetDifficulty(AiDifficulty d);
  void RandomizeAIBehaviour();
  void Sensors();
  void NavigateAI();
  void FeedInput(float accel, float brake, float steer);
  // In a drift race, slides the bends over the inputs FeedInput gave (opponent_control_drift.cpp).
  void DriftLine();
  OpponentDrift drift;
  // Share of the throttle kept while the truck slides: 1 when it travels where it points.
  float SlideLift() const;
  // Metres to the right the aim point moves to bring a truck that strayed from the racing line
  // back to it: aiming at a point round a hairpin cuts across the inside onto the inner wall,
  // and a truck pushed wide in a pack would otherwise run on along the barrier.
  float BackToLine() const;
  // Drift races want the slides the ordinary line avoids.
  static bool InDriftRace();
  void CheckIfStuck();
  Routine AttemptOvertake();
  void EndOvertake();
  Routine Reverse();
  Routine UseNitro(float seconds);
  void RespawnRacer();
  static float PositionDifference(const Vector3& a, const Vector3& b);
  // Perlin noise of the plane, in [0, 1].
  static float Noise(float x, float y);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void StartOvertake(GameObject* racer);
  // The first hit of a ray that is not this vehicle; false when it meets nothing else.
  // NEAR: the sweep's neighbourhood, or null for lone rays.
  bool CastSensor(RayNeighbourhood* near, const Vector3& origin, const Vector3& direction, float length,
                  RaycastHit& hit) const;
  // Whether the forward rays beside the centre one, from ORIGIN, meet something.
  bool OuterRaysMeet(RayNeighbourhood* near, const Vector3& origin) const;
  // The racer whose collider HIT found, or null when it is none (or see-through).
  GameObject* CountingRacer(const RaycastHit& hit) const;
  // Before the first sweep nothing is in front.
  bool somethingFront_ = false;
  bool frontKnown_ = true;  // somethingFront_ is the last sweep's (or was asked since)
  float bestProgress_ = -1e9f;          // furthest along the route so far (m)
  std::int64_t lastNitroTrigger_ = 0;  // the trigger last drawn for, and when: a truck's
  float lastNitroTime_ = -100;         // two colliders enter it one after the other
};

}  // namespace dm

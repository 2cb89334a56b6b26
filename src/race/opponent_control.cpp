// The computer driver's set-up, difficulty, navigation and the input it feeds the vehicle.
#include "race/opponent_control.h"

#include <algorithm>
#include <cmath>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/physics/rigidbody.h"
#include "race/car_controller.h"
#include "race/progress_tracker.h"
#include "race/race_manager.h"
#include "race/statistics.h"

namespace dm {

namespace {
constexpr float kDegrees = 57.29578f;
constexpr float kBendOffsetCut = 0.75f;  // share of the wander or overtaking offset dropped in the sharpest bends
constexpr float kSlideMinSpeed = 4.0f;   // m/s below which a slide is no slide
constexpr float kSlideFullSpeed = 8.0f;  // m/s from which the whole lift applies
constexpr float kSlideFrom = 12.0f;     // degrees between heading and travel where lifting starts
constexpr float kSlideFull = 35.0f;     // degrees at which the throttle is off
constexpr float kLineBand = 3.0f;       // m either side of the racing line a truck may stray freely
constexpr float kLineReturn = 2.0f;     // m the aim point moves back across the line per metre beyond
}

float OpponentControl::Noise(float x, float y) {
  return Maths::Clamp01(0.5f + 0.5f * stb_perlin_noise3(x, y, 0, 0, 0, 0));
}

float OpponentControl::PositionDifference(const Vector3& a, const Vector3& b) { return Vec3::Distance(a, b); }

void OpponentControl::Awake() {
  mee = this;
  stats = GetComponent<Statistics>();
  car_controller = GetComponent<Car_Controller>();
  randomValue = Random::value() * 100.0f;
  Bind("Sensors", [this] { Sensors(); });
}

void OpponentControl::Start() {
  SetDifficulty(difficulty);
  RandomizeAIBehaviour();
  InvokeRepeating("Sensors", 1.0f, 0.1f);
}

void OpponentControl::SetDifficulty(AiDifficulty d) {
  switch (d) {
    case AiDifficulty::Custom:
      return;  // the driver keeps its own settings, its difficulty too
    case AiDifficulty::Easy:
      accelerationSensitivity = 0.5f;
      brakeSensitivity = 0.5f;
      accelerationWander = Random::Range(0.5f, 0.75f);
      nitroProbability = Random::Range(0.0f, 0.25f);
      pace = Random::Range(0.86f, 0.90f);
      break;
    case AiDifficulty::Meduim:
      accelerationSensitivity = 0.8f;
      brakeSensitivity = 0.8f;
      accelerationWander = Random::Range(0.1f, 0.25f);
      nitroProbability = Random::Range(0.25f, 0.75f);
      pace = Random::Range(0.92f, 0.95f);
      break;
    case AiDifficulty::Hard:
      accelerationSensitivity = 1.0f;
      brakeSensitivity = 1.0f;
      accelerationWander = 0;
      nitroProbability = Random::Range(0.5f, 1.0f);
      pace = Random::Range(0.97f, 1.0f);
      break;
  }
  difficulty = d;
}

void OpponentControl::RandomizeAIBehaviour() {
  if (!randomBehaviour) return;
  wanderRate = Random::Range(0.01f, 0.25f);
  accelerationFluctationRate = Random::Range(0.1f, 1.0f);
}

void OpponentControl::FixedUpdate() {
  Statistics* s = stats.Get();
  Car_Controller* car = car_controller.Get();
  if (!s || !car) return;
  currentSpeed = car->currentSpeed;
  car->turnAssistToSteer = !InDriftRace();
  // This driver's pace: the share of the truck's (or the zone's) top speed it asks for.
  topSpeed = ((brakezone || s->knockedOut) ? brakeSpeed : car->topSpeed) * pace;
  NavigateAI();
}

void OpponentControl::NavigateAI() {
  target = stats ? stats->target : Ref<GameObject>();
  GameObject* aim = target.Get();
  if (!aim) return;
  requiredSpeed = topSpeed;

  Transform* self = transform();
  Transform* point = aim->transform();
  aproachingAngle = Vec3::Angle(point->forward(), self->forward());
  const Rigidbody* body = car_controller && car_controller->rigid ? car_controller->rigid.Get() : GetComponent<Rigidbody>();
  spinningAngle = body ? Vec3::Magnitude(body->angularVelocity()) * cautionAmount : 0.0f;
  cautionRequired = cautionAngle > 0 ? Maths::Clamp01(std::max(spinningAngle, aproachingAngle) / cautionAngle) : 1.0f;
  requiredSpeed = Maths::Lerp(topSpeed, topSpeed * cautionSpeed, cautionRequired);
  if (racerCloseAhead) requiredSpeed *= 0.5f;

  const float now = Time::time();
  const float offset = overtakeNow ? avoidOffset : maxWanderDistance * (2 * Noise(now * wanderRate, randomValue) - 1);
  // Tight bends are taken on the line: the aim point already cuts inside there, and an offset
  // on top put trucks on the inner wall of a hairpin.
  offsetTargetPos = point->position() + point->right() * (offset * (1 - kBendOffsetCut * cautionRequired) + BackToLine());

  throttleSensitvity = requiredSpeed < currentSpeed ? brakeSensitivity : accelerationSensitivity;
  const float fluctuation = (1 - accelerationWander) + Noise(now * accelerationFluctationRate, randomValue) * accelerationWander;
  throttle = std::clamp((requiredSpeed - currentSpeed) * throttleSensitvity, -1.0f, 1.0f) * fluctuation;
  if (throttle > 0 && !InDriftRace()) throttle *= SlideLift();

  steerVector = self->InverseTransformPoint(offsetTargetPos);
  targetAngle = std::atan2(steerVector.x, steerVector.z) * kDegrees;
  newSteer = std::clamp(targetAngle * steerSensitivity, -1.0f, 1.0f) * (currentSpeed >= 0 ? 1.0f : -1.0f);
  FeedInput(throttle, throttle, newSteer);
  DriftLine();
}

float OpponentControl::BackToLine() const {
  // The drift line is tuned to swing wide through the bends on its own aim.
  const auto* tracker = GetComponent<ProgressTracker>();
  if (!tracker || InDriftRace()) return 0;
  const RoutePoint& line = tracker->progressPoint;
  const Vector3 right = Vec3::Normalized(Vec3::Cross(Vec3::up, line.direction));
  const float side = Vec3::Dot(transform()->position() - line.position, right);
  const float beyond = std::max(0.0f, std::fabs(side) - kLineBand);
  return (side > 0 ? -beyond : beyond) * kLineReturn;
}

void OpponentControl::OnDisable() {
  // The player takes the truck back with the full turning assist.
  if (car_controller) car_controller->turnAssistToSteer = false;
}

bool OpponentControl::InDriftRace() {
  const RaceManager* director = RaceManager::instance.Get();
  return director && director->_raceType == RaceType::Drift;
}

float OpponentControl::SlideLift() const {
  // A driver lifts off in a slide: full throttle on a sliding rear axle, as out of a tight
  // hairpin or after a knock, only swings the tail further round.
  const Rigidbody* body = car_controller && car_controller->rigid ? car_controller->rigid.Get() : GetComponent<Rigidbody>();
  if (!body) return 1;
  const Vector3 local = transform()->InverseTransformDirection(body->velocity());
  // Slow, it needs the throttle to turn and pull away (a truck sliding sideways down a slope
  // at walking pace would otherwise never get going), so the lift comes in with the speed.
  const float speed = std::hypot(local.x, local.z);
  const float fast = Maths::Clamp01((speed - kSlideMinSpeed) / (kSlideFullSpeed - kSlideMinSpeed));
  const float slip = std::atan2(std::fabs(local.x), std::max(local.z, 0.0f)) * kDegrees;
  return 1 - fast * Maths::Clamp01((slip - kSlideFrom) / (kSlideFull - kSlideFrom));
}

void OpponentControl::FeedInput(float accel, float brake, float steer) {
  if (reverse) {
    accel = 0;
    brake = 1;
    steer = -steer;
  } else {
    accel = std::clamp(accel, 0.0f, 1.0f);
    brake = -std::clamp(brake, -1.0f, 0.0f);
  }
  steer += avoidanceSteer;
  Car_Controller* car = car_controller.Get();
  if (!car) return;
  car->motorInput = accel;
  car->brakeInput = brake;
  // The avoidance goes in once more on top: a racer alongside pushes twice as hard.
  car->steerInput = steer + avoidanceSteer;
  car->handbrakeInput = 0;
}

}  // namespace dm

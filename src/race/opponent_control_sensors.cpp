// The computer driver's sensors, overtaking, stuck handling with reverse and respawn, nitro and
// brake zones.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/ray_neighbourhood.h"
#include "engine/physics/rigidbody.h"
#include "race/brakezone.h"
#include "race/car_controller.h"
#include "race/opponent_control.h"
#include "race/progress_tracker.h"
#include "race/race_manager.h"
#include "race/statistics.h"

namespace dm {

namespace {
constexpr float kDegrees = 57.29578f;
constexpr float kNitroSeconds = 5.0f;
constexpr float kStuckSpeed = 3.0f;     // mph at or below which the truck counts as stuck
constexpr float kReverseAfter = 3.0f;   // seconds stuck before backing out
constexpr float kReverseFor = 3.0f;     // seconds of backing out
constexpr float kCloseAhead = 5.0f;     // m: a racer this close ahead halves the wanted speed
constexpr float kProgressStep = 5.0f;   // m along the route that count as getting on
constexpr float kNoPassCaution = 0.75f;  // caution (of the sharpest bends') from which no pass starts
constexpr float kSameTriggerGap = 1.0f;  // s: a second collider entering the same trigger is the same pass
// Longest game time from one sweep to the next (s): their 0.1 s and the longest frame, rounded up.
constexpr float kUntilNextSweep = 0.5f;
// Metres from a truck's origin within which all its colliders lie, with room: the longest
// truck is under 6 m.
constexpr float kTruckReach = 5.0f;

// Where RACER lies seen from SELF: degrees off the heading, positive to the right.
float AngleTo(const Transform* self, const Vector3& at) {
  const Vector3 local = self->InverseTransformPoint(at);
  return std::atan2(local.x, local.z) * kDegrees;
}
}  // namespace

bool OpponentControl::CastSensor(RayNeighbourhood* near, const Vector3& origin, const Vector3& direction, float length,
                                 RaycastHit& hit) const {
  const Rigidbody* own = car_controller && car_controller->rigid ? car_controller->rigid.Get() : nullptr;
  // The rays start inside our own body; should the backend report it, look on past it.
  float skipped = 0;
  for (int pass = 0; pass < 3 && skipped < length; ++pass) {
    const Vector3 from = origin + direction * skipped;
    if (!(near ? near->Raycast(from, direction, hit, length - skipped) : Physics::Raycast(from, direction, hit, length - skipped))) {
      return false;
    }
    const bool self = (own && hit.rigidbody == own) || (hit.gameObject && hit.gameObject->transform()->root() == transform()->root());
    if (!self) {
      hit.distance += skipped;
      return true;
    }
    skipped += hit.distance + 0.01f;
  }
  return false;
}

bool OpponentControl::OuterRaysMeet(RayNeighbourhood* near, const Vector3& origin) const {
  const Vector3 forward = transform()->forward();
  const Vector3 outer = transform()->right() * forwardLateralDistance;
  RaycastHit hit;
  for (const Vector3& start : {origin + outer, origin - outer}) {
    if (CastSensor(near, start, forward, forwardDistance, hit)) return true;
  }
  return false;
}

bool OpponentControl::SomethingInFront() {
  if (!frontKnown_) {
    const Vector3 origin = transform()->position() + Vector3(0, sensorHeight, 0);
    RaycastHit centre;
    somethingFront_ = CastSensor(nullptr, origin, transform()->forward(), forwardDistance, centre) || OuterRaysMeet(nullptr, origin);
    frontKnown_ = true;
  }
  return somethingFront_;
}

GameObject* OpponentControl::CountingRacer(const RaycastHit& hit) const {
  GameObject* go = hit.gameObject;
  if (!go || go->layer() == LayerMask::kIgnoreCollision) return nullptr;
  GameObject* root = go->transform()->root()->gameObject();
  if (root == transform()->root()->gameObject() || !root->GetComponent<Statistics>()) return nullptr;
  return root;
}

void OpponentControl::Sensors() {
  // A switched-off driver (the player's truck in the player's hands) looks at nothing.
  if (!isActiveAndEnabled()) return;
  avoidanceSteer = 0;
  racerCloseAhead = false;
  Transform* self = transform();
  const Vector3 origin = self->position() + Vector3(0, sensorHeight, 0);
  const Vector3 forward = self->forward();
  const Vector3 outer = self->right() * forwardLateralDistance;
  // Diagonal rays, then side rays; a later ray's push replaces an earlier one's.
  const struct {
    float side, length;
    Vector3 direction;
  } flanks[] = {{1, angleDistance, Quat::AngleAxis(30, self->up()) * forward},
                {-1, angleDistance, Quat::AngleAxis(-30, self->up()) * forward},
                {1, sidewayDistance, Quat::AngleAxis(90, self->up()) * forward},
                {-1, sidewayDistance, Quat::AngleAxis(-90, self->up()) * forward}};
  // Where the truck can be by the next sweep: a nitro trigger it may meet there asks what is
  // in front.
  const Rigidbody* body = car_controller && car_controller->rigid ? car_controller->rigid.Get() : nullptr;
  const Vector3 ahead = self->position() + (body ? body->velocity() : Vector3(0)) * kUntilNextSweep;
  const Vector3 reachLo = glm::min(self->position(), ahead) - Vector3(kTruckReach);
  const Vector3 reachHi = glm::max(self->position(), ahead) + Vector3(kTruckReach);
  // Every ray of the sweep, and that reach, lie in this box: the broadphase is walked once.
  Vector3 lo = reachLo, hi = reachHi;
  const auto reach = [&](const Vector3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  for (const Vector3& start : {origin, origin + outer, origin - outer}) {
    reach(start);
    reach(start + forward * forwardDistance);
  }
  for (const auto& flank : flanks) reach(origin + flank.direction * flank.length);
  RayNeighbourhood near(lo, hi);
  const Transform* ownRoot = self->root();
  near.Mark([ownRoot](Transform* t) {
    Transform* root = t->root();
    return root != ownRoot && root->gameObject()->GetComponent<Statistics>() != nullptr;
  });

  // The centre ray tells whether there is a racer ahead to pass; it and the outer rays tell
  // whether something is in front, which only the stuck handling and a nitro trigger ask.
  // Rays whose answer nothing can ask before the next sweep wait until asked.
  const bool asked = stuckTimer >= kReverseAfter - kUntilNextSweep ||
                     near.AnyTouching(reachLo, reachHi, [](Transform* t) { return t->gameObject()->CompareTag("NitroTrigger"); });
  somethingFront_ = false;
  frontKnown_ = false;
  RaycastHit centre;
  if ((asked || near.MayHitMarked(origin, forward, forwardDistance)) && CastSensor(&near, origin, forward, forwardDistance, centre)) {
    somethingFront_ = frontKnown_ = true;
    if (GameObject* racer = CountingRacer(centre)) {
      StartOvertake(racer);
      if (centre.distance < kCloseAhead) racerCloseAhead = true;
    }
  } else if (asked) {
    // The outer rays only see: slowing for a racer they caught made a truck that was drawing
    // alongside to pass drop back behind it again.
    somethingFront_ = OuterRaysMeet(&near, origin);
    frontKnown_ = true;
  }
  RaycastHit hit;
  for (const auto& flank : flanks) {
    // Only a racer met pushes the truck aside: a ray that can meet none is not cast.
    if (!near.MayHitMarked(origin, flank.direction, flank.length)) continue;
    if (CastSensor(&near, origin, flank.direction, flank.length, hit) && CountingRacer(hit)) {
      avoidanceSteer = -flank.side * 0.5f * avoidanceSensitivity;
    }
  }
}

void OpponentControl::StartOvertake(GameObject* racer) {
  overtakeTarget = racer;
  // No dive up the inside of a hairpin: passes start where the road lets two trucks through.
  if (!overtakeNow && cautionRequired < kNoPassCaution) StartRoutine(AttemptOvertake());
}

Routine OpponentControl::AttemptOvertake() {
  aiState = AiState::Overtaking;
  overtakeNow = true;
  while (overtakeNow) {
    overtakeCounter += Time::deltaTime();
    GameObject* other = overtakeTarget.Get();
    if (overtakeCounter > maxOvertakeTime || !other) {
      EndOvertake();
      co_return;
    }
    const Vector3 at = other->transform()->position();
    const float angle = AngleTo(transform(), at);
    // The aim point moves to the side away from the racer being passed.
    avoidOffset = -overtakeStrength * (angle >= 0 ? 1.0f : -1.0f);
    const float distance = PositionDifference(transform()->position(), at);
    if ((std::fabs(angle) > 90 && distance > 5) || distance > 20) {
      EndOvertake();
      co_return;
    }
    co_await NextFrame{};
  }
}

void OpponentControl::EndOvertake() {
  aiState = AiState::FollowingPath;
  overtakeCounter = 0;
  overtakeNow = false;
}

void OpponentControl::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other) return;
  GameObject* root = other->transform()->root()->gameObject();
  if (root == transform()->root()->gameObject() || !root->GetComponent<Statistics>()) return;
  if (std::fabs(AngleTo(transform(), root->transform()->position())) < 90) StartOvertake(root);
}

void OpponentControl::Update() { CheckIfStuck(); }

void OpponentControl::CheckIfStuck() {
  RaceManager* director = RaceManager::instance.Get();
  if (!director || !director->raceStarted) return;
  if (stats && (stats->finishedRace || stats->knockedOut)) return;
  if (car_controller) currentSpeed = car_controller->currentSpeed;
  if (const auto* tracker = GetComponent<ProgressTracker>()) {
    if (tracker->progressDistance > bestProgress_ + kProgressStep) {
      bestProgress_ = tracker->progressDistance;
      noProgressTimer = 0;
    } else {
      noProgressTimer += Time::deltaTime();
      if (noProgressTimer >= respawnTime) {
        noProgressTimer = 0;
        RespawnRacer();
        return;
      }
    }
  }
  if (currentSpeed > kStuckSpeed) {
    stuckTimer = 0;
    return;
  }
  stuckTimer += Time::deltaTime();
  if (stuckTimer >= kReverseAfter && !reverse && SomethingInFront()) StartRoutine(Reverse());
  if (stuckTimer >= respawnTime) RespawnRacer();
}

Routine OpponentControl::Reverse() {
  reverse = true;
  while (reverse) {
    reverseTimer += Time::deltaTime();
    if (reverseTimer >= kReverseFor) {
      reverseTimer = 0;
      reverse = false;
      co_return;
    }
    co_await NextFrame{};
  }
}

void OpponentControl::RespawnRacer() {
  stuckTimer = 0;
  RaceManager* director = RaceManager::instance.Get();
  if (!director || !stats) return;
  ++respawnCount;
  director->RespawnRacer(gameObject(), stats->lastPassedNode.Get(), 3.0f);
}

Routine OpponentControl::UseNitro(float seconds) {
  if (!isActiveAndEnabled() || (stats && stats->knockedOut)) co_return;
  Car_Controller* car = car_controller.Get();
  if (!car || car->usingNitro || brakezone) co_return;
  car->usingNitro = !SomethingInFront();
  co_await Seconds(seconds);
  if (car_controller) car_controller->usingNitro = false;
}

void OpponentControl::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("NitroTrigger")) return;
  const std::int64_t id = other->GetInstanceID();
  // One draw per pass: the body and the cab each report entering the same trigger.
  if (id == lastNitroTrigger_ && Time::time() - lastNitroTime_ < kSameTriggerGap) return;
  lastNitroTrigger_ = id;
  lastNitroTime_ = Time::time();
  if (Random::value() <= nitroProbability) StartRoutine(UseNitro(kNitroSeconds));
}

void OpponentControl::OnTriggerStay(Collider* other) {
  if (!other) return;
  if (const Brakezone* zone = other->gameObject()->GetComponent<Brakezone>()) {
    brakezone = true;
    // The drift line is tuned to come into a bend at the bend's own speed, to kick the slide.
    brakeSpeed = InDriftRace() ? zone->targetSpeed : zone->AllowedSpeed();
  }
}

void OpponentControl::OnTriggerExit(Collider* other) {
  if (other && other->gameObject()->GetComponent<Brakezone>()) brakezone = false;
}

}  // namespace dm

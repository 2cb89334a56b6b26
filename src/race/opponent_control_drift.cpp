// The computer driver in a drift race: approach, kick and counter-steered slide, written over
// the inputs the ordinary line gave.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "race/car_controller.h"
#include "race/drift_handling.h"
#include "race/opponent_control.h"
#include "race/race_manager.h"

namespace dm {
namespace {
constexpr float kCooldown = 1.0f;   // s between a slide's end and the next kick
constexpr float kSlideStarted = 15;  // degrees between heading and travel: the tail is out
constexpr float kEaseThrottle = 0.32f;  // just above the hold's least throttle, so the hold stays on
constexpr float kLostSlide = 60;        // degrees of slide past which the driver gives it up
}  // namespace

void OpponentControl::DriftLine() {
  RaceManager* director = RaceManager::instance.Get();
  Car_Controller* car = car_controller.Get();
  DriftHandling* handling = GetComponent<DriftHandling>();
  if (!director || director->_raceType != RaceType::Drift || !car || !handling || reverse) return;
  const Rigidbody* body = car->rigid.Get();
  if (!body) return;
  OpponentDrift& d = drift;
  const float dt = Time::fixedDeltaTime();
  const Vector3 velocity = body->velocity();
  const float speed = Vec3::Magnitude(velocity);
  const float slide = speed > 1 ? Vec3::SignedAngle(transform()->forward(), velocity, Vec3::up) : 0.0f;
  // How far the route ahead turns from the heading: the bend coming up.
  const GameObject* aim = target.Get();
  const float bend = aim ? Vec3::SignedAngle(transform()->forward(), aim->transform()->forward(), Vec3::up) : 0.0f;
  d.phaseTime += dt;
  d.cooldown = std::max(0.0f, d.cooldown - dt);
  auto enter = [&](OpponentDrift::Phase p) {
    d.phase = p;
    d.phaseTime = 0;
  };

  switch (d.phase) {
    case OpponentDrift::Phase::Cruise:
      if (speed > d.approachSpeed) {
        car->motorInput = 0;
        car->brakeInput = speed > d.approachSpeed + 3 ? 0.5f : 0.0f;
      }
      if (d.cooldown <= 0 && speed > d.approachSpeed - 4 && std::abs(bend) > d.kickAngle) {
        d.side = bend > 0 ? 1.0f : -1.0f;
        enter(OpponentDrift::Phase::Kick);
      }
      break;
    case OpponentDrift::Phase::Kick:
      car->motorInput = 1;
      car->brakeInput = 0;
      car->steerInput = d.side;
      if (handling->sliding && std::abs(slide) > kSlideStarted) {
        enter(OpponentDrift::Phase::Slide);
      } else if (d.phaseTime > d.kickSeconds) {
        d.cooldown = kCooldown;
        enter(OpponentDrift::Phase::Cruise);
      }
      break;
    case OpponentDrift::Phase::Slide: {
      // Front wheels along the way the truck goes, turned a little towards the aim point.
      const float wheels = slide + d.aimShare * (targetAngle - slide);
      car->steerInput = std::clamp(wheels / std::max(car->currentSteerAngle, 1.0f), -1.0f, 1.0f);
      car->motorInput = speed > d.slideSpeed ? kEaseThrottle : 1.0f;
      car->brakeInput = 0;
      // Too fast or too far round to hold: let go and let the ordinary line catch it.
      if (!handling->sliding || speed > d.slideSpeed + 5 || std::abs(slide) > kLostSlide) {
        FeedInput(throttle, throttle, newSteer);
        d.cooldown = kCooldown;
        enter(OpponentDrift::Phase::Cruise);
      }
      break;
    }
  }
}

}  // namespace dm

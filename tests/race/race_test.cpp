// The race test world: trucks built on the physics test truck with the vehicle controller.
#include "race_test.h"

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "race/wheels.h"

namespace dm::test {

// The dot product keeps the sign, so a truck rolling backwards gives a negative speed, and
// sideways sliding adds nothing.
float RaceTruck::forwardSpeed() const {
  return Vec3::Dot(truck.body->velocity(), truck.root->transform()->forward());
}

// Adds the wheel models, Wheels components, engine source and controller to a plain physics truck.
// Index order is FL, FR, RL, RR throughout, and the controller's fields below rely on it.
RaceTruck RaceTest::SpawnTruck(const Vector3& position, float yawDegrees,
                               const std::function<void(Car_Controller&)>& configure,
                               const TestTruckSettings& settings) {
  RaceTruck out;
  out.truck = TestWorld::CreateTruck(position, yawDegrees, settings);
  static const char* kNames[4] = {"FL", "FR", "RL", "RR"};
  for (int i = 0; i < 4; ++i) {
    out.models[i] = GameObject::Create(std::string(kNames[i]) + "_Model", out.truck.root->transform());
    out.wheels[i] = out.truck.wheelObjects[i]->AddComponent<Wheels>();
  }
  out.engineSource = out.truck.root->AddComponent<AudioSource>();
  out.engineSource->playOnAwake = false;

  Car_Controller* c = out.truck.root->AddComponent<Car_Controller>();
  c->FL_Wheel = out.models[0];
  c->FR_Wheel = out.models[1];
  c->RL_Wheel = out.models[2];
  c->RR_Wheel = out.models[3];
  c->FL_WheelCollider = out.truck.wheels[0];
  c->FR_WheelCollider = out.truck.wheels[1];
  c->RL_WheelCollider = out.truck.wheels[2];
  c->RR_WheelCollider = out.truck.wheels[3];
  c->centerOfMass = settings.centerOfMass;
  c->engineAudioSource = out.engineSource;
  c->engineSound = ToneClip("engine");
  c->controllable = true;
  c->enableNitro = false;
  c->enableSlipstream = false;
  // The callback comes after the assignments above, so a test can override them, for instance to
  // turn nitro back on. It is empty by default, and calling an empty std::function throws.
  if (configure) configure(*c);
  out.controller = c;
  return out;
}

// Inputs are set aside in list order and cleared, so that no throttle or brake disturbs the free
// roll, and are handed back in the same order at the end.
void RaceTest::Launch(std::initializer_list<const RaceTruck*> trucks, float metresPerSecond) {
  std::vector<VehicleInput> held;
  for (const RaceTruck* t : trucks) {
    held.push_back(t->controller->input());
    t->controller->SetInput({});
    t->body()->SetVelocity(t->root()->transform()->forward() * metresPerSecond);
  }
  // A wheel without ground contact is passed over, so a truck in the air counts as gripping.
  auto wheelsGrip = [&] {
    for (const RaceTruck* t : trucks) {
      for (WheelCollider* w : t->truck.wheels) {
        WheelHit hit;
        if (w->GetGroundHit(hit) && std::abs(hit.forwardSlip) > 0.01f) return false;
      }
    }
    return true;
  };
  // At least two steps run before slip is consulted, and at most 200; if the wheels still slip
  // then, the launch goes on without failing.
  for (int i = 0; i < 200 && (i < 2 || !wheelsGrip()); ++i) Ticks(1);
  size_t k = 0;
  for (const RaceTruck* t : trucks) {
    t->body()->SetVelocity(t->root()->transform()->forward() * metresPerSecond);
    t->controller->SetInput(held[k++]);
  }
}

// The default half second gives 4000 mono samples; 0.1 radian per sample at 8000 Hz is a quiet
// tone of about 127 Hz.
AudioClipPtr RaceTest::ToneClip(const char* name, float seconds) {
  const int rate = 8000;
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.1f);
  return AudioClip::FromFloat(name, samples, 1, rate);
}

std::vector<GameObject*> OneShotObjects() {
  std::vector<GameObject*> out;
  for (const auto& go : GameObject::All()) {
    // Objects already marked for destruction can still be listed, so they are left out.
    if (go->name() == "One shot audio" && !go->destroyPending()) out.push_back(go.get());
  }
  return out;
}

}  // namespace dm::test

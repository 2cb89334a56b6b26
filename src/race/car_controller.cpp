// Car_Controller: creation, the per-frame work (gears, engine sound, wheel models, spin and
// drift flags, penalty surface, speed) and the collision sound.
#include "race/car_controller.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/instance_map.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/maths.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "race/drift_point_controller.h"
#include "race/race_manager.h"
#include "race/wheels.h"
#include "vehicle/sound_manager.h"

namespace dm {

namespace {
constexpr float kWheelMass = 50;        // kg
constexpr float kWheelSpring = 25000;   // N/m
constexpr float kWheelDamper = 2000;    // N·s/m
constexpr float kLastGearMargin = 60;   // the last gear's threshold lies this far above topSpeed
constexpr float kSoundMinDistance = 3;  // m
constexpr float kPlayerSoundMinDistance = 12;  // m: beyond the chase camera's distance at speed
constexpr float kEngineSoundStep = 0.05f;  // largest change of pitch and volume per frame
constexpr float kCrashMinImpact = 5;    // m/s of relative speed below which a hit is silent
constexpr float kCrashSilentSpeed = 5;  // display speed at which a crash is at volume 0
constexpr float kCrashFullVolumeSpeed = 100;  // display speed of a full-volume crash
constexpr float kCrashMinDistance = 1;  // m
}  // namespace

float Car_Controller::SpeedFactor() const {
  return _speedUnit == SpeedUnit::MPH ? kMphPerMetrePerSecond : kKphPerMetrePerSecond;
}

void Car_Controller::Awake() {
  mee = this;
  extent_ = Extent{};  // a copy measures its own at Start
  std::erase_if(awake_, [](const Ref<Car_Controller>& c) { return !c; });
  awake_.emplace_back(this);
}

void Car_Controller::OnDestroy() {
  std::erase_if(awake_, [this](const Ref<Car_Controller>& c) { return !c || c.Get() == this; });
}

void Car_Controller::Start() {
  mydrifter = GetComponent<DriftPointController>();

  rigid = GetComponent<Rigidbody>();
  if (rigid) {
    rigid->SetCenterOfMass(centerOfMass);
    rigid->SetDrag(0.01f);
    rigid->SetAngularDrag(0);
  }

  wheeltransformList = {FL_Wheel, FR_Wheel, RL_Wheel, RR_Wheel};
  wheelcolliderList = {FL_WheelCollider, FR_WheelCollider, RL_WheelCollider, RR_WheelCollider};
  wheelsComponent.clear();
  bool wheelsComplete = true;
  for (int i = 0; i < 4; ++i) {
    Wheels* wheel = wheelcolliderList[i] ? wheelcolliderList[i]->GetComponent<Wheels>() : nullptr;
    wheelsComponent.push_back(wheel);
    if (!wheeltransformList[i] || !wheelcolliderList[i] || !wheel) wheelsComplete = false;
  }
  for (auto& wheel : wheelsComponent) {
    if (wheel) wheel->SetupWheelCollider(kWheelMass, kWheelSpring, kWheelDamper);
  }
  if (RaceManager::instance && RaceManager::instance->_raceType == RaceType::Drift) {
    // Drifting needs the tail to slide: no yaw correction, no extra grip, rear drive.
    steerHelper = 0;
    traction = 0;
    if (_propulsion == Propulsion::FWD) {
      _propulsion = Propulsion::RWD;
      Log::Info("Setting propulsion to RWD for the drift race");
    }
  }

  if (numberOfGears < 2) {
    Log::Warning(Str("Car_Controller on '", name(), "': numberOfGears is ", numberOfGears,
                     "; it needs at least 2, using 2."));
    numberOfGears = 2;
  }
  gearSpeeds.assign(numberOfGears, 0.0f);
  for (int i = 0; i < numberOfGears; ++i) {
    gearSpeeds[i] = topSpeed * static_cast<float>(i) / static_cast<float>(numberOfGears);
  }
  gearSpeeds.back() = topSpeed + kLastGearMargin;
  currentGear = 1;

  // Engines and nitro are heard from the trucks, louder near the listener, so a field of
  // opponents does not sound as loud as the player's own truck; the player's is at full volume
  // from the chase view.
  const float soundMinDistance = IsAi ? kSoundMinDistance : kPlayerSoundMinDistance;
  if (engineAudioSource) {
    engineAudioSource->clip = engineSound;
    engineAudioSource->loop = true;
    engineAudioSource->spatialBlend = 1;
    engineAudioSource->minDistance = soundMinDistance;
    engineAudioSource->Play();
  }
  if (nitroAudioSource) {
    nitroAudioSource->clip = nitroSound;
    nitroAudioSource->loop = true;
    nitroAudioSource->spatialBlend = 1;
    nitroAudioSource->minDistance = soundMinDistance;
    nitroAudioSource->playOnAwake = false;  // silent until the first burn, whatever starts first
    nitroAudioSource->Stop();
  }

  topspeedCache = topSpeed;
  speedLimit = topSpeed;
  nitroTopSpeed = topSpeed + nitroAddedSpeed;
  if (brakelightGroup) brakelightGroup->SetActive(false);
  if (nitroGroup) {
    nitroGroup->SetActive(true);
    // The burn emits flames one by one; continuous emission would run without nitro.
    for (Transform* child : nitroGroup->transform()->children()) {
      if (auto* flames = child->gameObject()->GetComponent<ParticleSystem>()) flames->SetEmission(false);
    }
  }
  if (controllable && RaceManager::instance) controllable = false;  // the race start hands control over
  nitroCapacity = 0;

  MeasureExtent();
  ready_ = rigid && wheelsComplete;
  if (!ready_) {
    Log::Error(Str("Car_Controller on '", name(),
                   "' is missing its rigid body, a wheel model, a wheel collider or a wheel's Wheels "
                   "component; the vehicle stays still. Set all four wheels and add a Rigidbody."));
  }
}

void Car_Controller::Update() {
  if (!ready_) return;
  ShiftGears();
  // Only drawing reads the wheel models (replays and ghosts record the bodies), and a
  // headless run draws nothing.
  if (!Application::isHeadless()) WheelAllignment();
  WheelSpin();
  DriftController();
  onPenaltySurface = CheckForPenalty();
  currentSpeed = CalculateSpeed();
}

void Car_Controller::ShiftGears() {
  // The bounds hold with any speed the limiter allows; they also hold if something throws the
  // vehicle faster than the last gear's threshold.
  const bool frontLeftRolling = wheelcolliderList[0] && wheelcolliderList[0]->rpm() > 0;
  if (currentGear + 1 < numberOfGears && currentSpeed >= gearSpeeds[currentGear] && frontLeftRolling) {
    ++currentGear;
  }
  if (currentGear > 1 && currentSpeed < gearSpeeds[currentGear - 1]) --currentGear;
  EngineSound();
}

void Car_Controller::EngineSound() {
  if (!engineAudioSource) return;
  const float gearTop = gearSpeeds[currentGear];
  const float targetPitch = (gearTop > 0 ? currentSpeed / gearTop : 0.0f) + 0.8f;
  const float targetVolume = std::abs(motorInput) + 0.75f;
  engineAudioSource->pitch = Maths::MoveTowards(engineAudioSource->pitch, targetPitch, kEngineSoundStep);
  engineAudioSource->volume = Maths::MoveTowards(engineAudioSource->volume, targetVolume, kEngineSoundStep);
}

void Car_Controller::WheelAllignment() {
  for (size_t i = 0; i < wheelcolliderList.size() && i < wheeltransformList.size(); ++i) {
    if (!wheelcolliderList[i] || !wheeltransformList[i]) continue;
    WheelCollider* wheel = wheelcolliderList[i].Get();
    Transform* model = wheeltransformList[i]->transform();
    Vector3 position;
    Quaternion rotation;
    // A model beside its collider under an unscaled parent is placed in that parent's frame,
    // which spares a world matrix and its inverse per wheel and frame.
    const Transform* parent = wheel->transform()->parent();
    if (parent && model->parent() == parent && parent->lossyScale() == Vector3(1)) {
      wheel->GetLocalPose(position, rotation);
      model->SetLocalPosition(position);
      model->SetLocalRotation(rotation);
    } else {
      wheel->GetWorldPose(position, rotation);
      model->SetPositionAndRotation(position, rotation);
    }
  }
}

void Car_Controller::WheelSpin() {
  for (size_t i = 0; i < wheelcolliderList.size(); ++i) {
    WheelHit hit;
    if (wheelcolliderList[i]) wheelcolliderList[i]->GetGroundHit(hit);  // slips stay 0 without contact
    const float forward = std::abs(hit.forwardSlip);
    const float sideways = std::abs(hit.sidewaysSlip);
    if (wheelsComponent[i]) wheelsComponent[i]->shouldEmit = forward >= forwardSlipLimit || sideways >= sidewaySlipLimit;
  }
}

// The one writer of the scorer's flag: the rear-left wheel's slide past the slip limit. The
// spin check above leaves it alone, so the order of the frame's steps cannot change it.
void Car_Controller::DriftController() {
  if (!mydrifter) return;
  WheelHit hit;
  wheelcolliderList[2]->GetGroundHit(hit);
  mydrifter->drifting = std::abs(hit.sidewaysSlip) > sidewaySlipLimit;
}

bool Car_Controller::CheckForPenalty() const {
  return wheelsComponent.size() > 3 && wheelsComponent[3] && wheelsComponent[3]->wheelOnPenaltySurface;
}

float Car_Controller::CalculateSpeed() const {
  if (!rigid) return 0;
  return Maths::Round(Vec3::Magnitude(rigid->velocity()) * SpeedFactor());
}

void Car_Controller::OnCollisionEnter(const Collision& collision) {
  if (Vec3::Magnitude(collision.relativeVelocity) < kCrashMinImpact) return;
  const float volume = Maths::Clamp01((currentSpeed - kCrashSilentSpeed) / (kCrashFullVolumeSpeed - kCrashSilentSpeed));
  for (const ContactPoint& contact : collision.contacts) {
    if (SoundManager::instance && !crashSounds.empty()) {
      const int pick = Random::Range(0, static_cast<int>(crashSounds.size()));
      SoundManager::instance->PlayClip(crashSounds[pick], contact.point, volume, kCrashMinDistance);
    }
  }
}

}  // namespace dm

namespace dm {

void Car_Controller::RemapReferences(const InstanceMap& map) {
  for (Ref<GameObject>* r : {&FL_Wheel, &FR_Wheel, &RL_Wheel, &RR_Wheel, &brakelightGroup, &steeringWheel, &nitroGroup}) {
    *r = map.Map(*r);
  }
  for (Ref<WheelCollider>* r : {&FL_WheelCollider, &FR_WheelCollider, &RL_WheelCollider, &RR_WheelCollider}) {
    *r = map.Map(*r);
  }
  for (auto& r : wheeltransformList) r = map.Map(r);
  for (auto& r : wheelcolliderList) r = map.Map(r);
  for (auto& r : wheelsComponent) r = map.Map(r);
  rigid = map.Map(rigid);
  engineAudioSource = map.Map(engineAudioSource);
  nitroAudioSource = map.Map(nitroAudioSource);
  mydrifter = map.Map(mydrifter);
}

}  // namespace dm

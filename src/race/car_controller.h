// Car_Controller: the four-wheeled vehicle controller. Turns its driver's input record into
// wheel torques, steering and body forces every physics step, and shifts gears, places the
// wheel models, reports spin, drifting and penalty surfaces and drives the engine sound every frame.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "race/vehicle_input.h"

namespace dm {

class AudioSource;
class DriftPointController;
class GameObject;
class Rigidbody;
class WheelCollider;
class Wheels;

// The driver's fields (`motorInput`, `brakeInput`, `steerInput`, `handbrakeInput`,
// `usingNitro`) come from the input record, so a driver can write them one by one or hand
// over a whole record (replay) with SetInput.
class Car_Controller : public Component, public VehicleInput {
 public:
  enum class Propulsion { RWD = 0, FWD = 1 };  // driven axle: rear or front
  enum class SpeedUnit { MPH = 0, KPH = 1 };

  // Speeds below (topSpeed, currentSpeed, maxReverseSpeed, speedLimit, gearSpeeds) are in the
  // display unit; the body's velocity is in m/s.
  static constexpr float kMphPerMetrePerSecond = 2.237f;
  static constexpr float kKphPerMetrePerSecond = 3.6f;

  Propulsion _propulsion = Propulsion::RWD;
  SpeedUnit _speedUnit = SpeedUnit::MPH;

  // Wheel models and physics wheels, set per vehicle; the lists are rebuilt at Start in the
  // order front left, front right, rear left, rear right.
  Ref<GameObject> FL_Wheel, FR_Wheel, RL_Wheel, RR_Wheel;
  std::vector<Ref<GameObject>> wheeltransformList;
  Ref<WheelCollider> FL_WheelCollider, FR_WheelCollider, RL_WheelCollider, RR_WheelCollider;
  std::vector<Ref<WheelCollider>> wheelcolliderList;
  std::vector<Ref<Wheels>> wheelsComponent;

  float engineTorque = 800;       // motor torque per driven wheel at full throttle (N·m)
  float brakeTorque = 2000;       // brake torque per driven wheel at full brake (N·m)
  float handbrakeTourque = 6000;  // brake torque per rear wheel at full handbrake (N·m)
  float maxSteerAngle = 30;       // largest front steer angle (degrees)
  float topSpeed = 150;           // forward limit; raised while nitro burns
  float boost = 100;              // extra forward force while accelerating below the limit (N)
  float currentSpeed = 0;         // whole number in the display unit, as of the last frame (shown, not used by the step)
  float maxReverseSpeed = 75;
  float currentSteerAngle = 0;    // steer angle allowed at the current speed (degrees)
  float brakeForce = 15000;       // body force whenever the brake is on, whatever its amount (N)
  int numberOfGears = 6;          // at least 2
  int currentGear = 1;            // 1 .. numberOfGears - 1
  std::vector<float> gearSpeeds;  // up-shift speed of each gear, built at Start
  Ref<Rigidbody> rigid;
  Vector3 centerOfMass{0};        // in the vehicle's own frame (m)
  float antiRollAmount = 8000;    // anti-roll force per unit of travel difference (N)
  float downforce = 50;           // N per m/s of speed
  float steerHelper = 0.8f;       // share of the heading change given to the velocity, 0 = none
  float traction = 0.5f;          // added sideways stiffness of the driven wheels
  float forwardSlipLimit = 0.4f;  // forward slip from which a wheel spins visibly
  float sidewaySlipLimit = 0.35f;  // sideways slip from which a wheel slides and the vehicle drifts

  Ref<AudioSource> engineAudioSource;  // engine loop, required
  Ref<AudioSource> nitroAudioSource;   // nitro loop, optional
  AudioClipPtr engineSound, nitroSound;
  std::vector<AudioClipPtr> crashSounds;  // one is drawn per contact point

  bool IsAi = true;  // false on the player's vehicle: enables the player-only nitro effects
  bool controllable = false;  // wheels are driven only while set; a race scene sets it at the start
  bool reversing = false;     // backing up under the brake input
  bool enableSlipstream = true;
  bool enableNitro = true;
  bool onPenaltySurface = false;  // the rear-right wheel stands on a penalty surface
  // The turning assist stops at the yaw rate the steering asks for, scaled by the mass. The
  // computer driver sets it outside drift races; a player (or a drift) wants the full assist.
  bool turnAssistToSteer = false;
  Ref<GameObject> brakelightGroup;  // optional
  Ref<GameObject> steeringWheel;    // optional cab model
  float speedLimit = 0;             // topSpeed or maxReverseSpeed
  Vector3 velocityDir{0};           // body velocity in the vehicle's frame at the last step (m/s)
  float currentRotation = 0;        // heading at the last steer-helper step (degrees)
  float topspeedCache = 0;          // topSpeed without nitro
  float slipstreamRayHeight = 0;    // m above the vehicle's origin
  float slipstreamRayLength = 20;   // m
  float slipstreamStrength = 2.5f;  // m/s², whatever the mass
  float nitroStrength = 5;          // m/s², whatever the mass
  float nitroRegenerationRate = 0.01f;  // tank per second while nitro is not requested
  float nitroDepletionRate = 0.05f;     // tank per second while burning
  float nitroCapacity = 0;              // tank, 0..1
  float nitroAddedSpeed = 12;           // added to topSpeed while burning; keep below 60
  float nitroTopSpeed = 0;
  Ref<GameObject> nitroGroup;  // optional: flames as particle systems on its direct children

  // The most recently created controller.
  static inline Ref<Car_Controller> mee;
  Ref<DriftPointController> mydrifter;  // optional

  Car_Controller() = default;
  Car_Controller(const Car_Controller&) = default;

  const VehicleInput& input() const { return *this; }
  void SetInput(const VehicleInput& record) { static_cast<VehicleInput&>(*this) = record; }
  // Display units per m/s: 2.237 for MPH, 3.6 for KPH.
  float SpeedFactor() const;

  // ---- every frame, in this order ----
  void ShiftGears();  // ends with EngineSound
  void EngineSound();
  void WheelAllignment();
  void WheelSpin();
  void DriftController();
  bool CheckForPenalty() const;
  float CalculateSpeed() const;

  // ---- every physics step, in this order ----
  void Drive();  // Brake, SteerHelper, Traction, then Slipstream and Nitro when enabled
  void SpeedLimiter();
  void ApplyDownforce();
  void StabilizerBars();
  Vector3 CalculateVelocityDirection() const;
  // Front steer angle allowed at SPEED in the display unit (degrees).
  float SteerLockAt(float speed) const;
  // Yaw torque of the turning assist at full steer and throttle (N·m): 5000, or less under
  // turnAssistToSteer.
  float TurnAssistTorque() const;

  void Brake();
  void SteerHelper();
  void Traction();
  void Slipstream();
  void Nitro();

  void Awake() override;
  void OnDestroy() override;
  // A copied vehicle drives its own wheels, not the template's.
  void RemapReferences(const InstanceMap& map) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  // Motor torque on the driven axle.
  void SetDrivenMotorTorque(float torque);
  WheelCollider* DrivenWheel(int side) const;  // 0 left, 1 right
  WheelCollider* UndrivenWheel(int side) const;
  bool ready_ = false;  // the required parts were found at Start

  // This truck's colliders in its body's frame (from the centre of mass, along the body's
  // axes), measured at Start as they ride the body from then on: a box, and the radius about
  // that centre it lies within; the radius is below 0 while unknown.
  struct Extent {
    Vector3 min{0}, max{0};
    float radius = -1;
  };
  void MeasureExtent();
  // Whether any other truck's extent meets the segment of LENGTH from ORIGIN along the unit
  // DIRECTION; true too while one's extent is unknown.
  bool TruckNearRay(const Vector3& origin, const Vector3& direction, float length) const;
  Extent extent_;
  // Every awake controller, for that look. Refs, so a truck gone without OnDestroy reads as empty.
  static inline std::vector<Ref<Car_Controller>> awake_;
};

}  // namespace dm

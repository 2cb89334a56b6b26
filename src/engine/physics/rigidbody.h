// Rigidbody: makes its object (and the colliders on it and below) move under forces,
// gravity and contacts. Dynamic bodies write their pose back to the transform after every
// physics step; a kinematic body follows its transform (or MovePosition/MoveRotation) instead.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace dm {

struct BodyState;

// How AddForce and its kin read their argument. Everything added between two steps is
// summed and applied in the next step.
enum class ForceMode {
  Force,           // N, for the whole step
  Acceleration,    // m/s², for the whole step, whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

class Rigidbody final : public Component {
 public:
  // Plain settings; copies (Instantiate) take these and start at rest.
  struct Settings {
    float mass = 1;            // kg, > 0
    float drag = 0;            // 1/s: with no force, velocity decays as e^(-drag·t)
    float angularDrag = 0.05f;  // 1/s, the same for the spin
    float maxAngularVelocity = 7;  // rad/s
    bool useGravity = true;
    bool isKinematic = false;
    bool autoCenterOfMass = true;  // centre of the colliders until SetCenterOfMass is called
    Vector3 centerOfMass{0};       // in the object's own frame (m)
    // Drawn between its last two physics poses at the frame's time, so a body followed by
    // the camera moves smoothly when frames and 50 Hz steps do not line up. Only what is
    // drawn moves: components and steps always see the physics pose.
    bool interpolate = false;
  };

  Rigidbody();
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return settings_.mass; }
  void SetMass(float kg);
  float drag() const { return settings_.drag; }
  void SetDrag(float perSecond);
  float angularDrag() const { return settings_.angularDrag; }
  void SetAngularDrag(float perSecond);
  float maxAngularVelocity() const { return settings_.maxAngularVelocity; }
  void SetMaxAngularVelocity(float radiansPerSecond);
  bool useGravity() const { return settings_.useGravity; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return settings_.isKinematic; }
  bool interpolate() const { return settings_.interpolate; }
  void SetInterpolate(bool on) { settings_.interpolate = on; }
  void SetIsKinematic(bool kinematic);

  // Centre of mass in the object's own frame (m).
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  // World velocity of the centre of mass (m/s) and spin about it (rad/s, world axes).
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  // Velocity of the body's material at a world point, spin included (m/s).
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;
  Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

  // Pose of the object as the physics sees it (the transform matches after each step).
  Vector3 position() const;
  Quaternion rotation() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // FORCE given in the body's own axes.
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // A force at a world point: pushes and turns.
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // Torque about world axes (N·m); positive about up turns forward towards right.
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // Torque about the body's own axes.
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // Kinematic bodies move there during the next step (pushing what is in the way);
  // dynamic bodies are placed there at once.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  const Settings& settings() const { return settings_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Backend state; not for game code.
  BodyState* state() const { return state_.get(); }

 private:
  Settings settings_;
  std::unique_ptr<BodyState> state_;
};

}  // namespace dm

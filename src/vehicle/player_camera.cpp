// The player camera's views, its view cycle and its effects.
#include "vehicle/player_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "vehicle/camera_manager.h"
#include "vehicle/child_camera_position.h"
#include "vehicle/input_manager.h"
#include "vehicle/race_link.h"

namespace dm {
namespace {

// Places the camera in one of three views around the target. FixedUpdate records the target's pose
// before each physics step, Update finds the target and reads the input, and LateUpdate sets the
// camera from a pose blended between steps. The chase view keeps its damped height, angle and
// distance from frame to frame, and leaves the target's local velocity for the next input read.
// The mount views take their pose from the mount that index selects.
constexpr float kChaseFieldOfView = 50;
constexpr float kFirstPersonFieldOfView = 60;
// Backing up at this speed or more turns the chase view round (m/s).
constexpr float kReverseLookSpeed = 2;

// Takes off one turn at most: 370 becomes 10, but 800 becomes 440. The callers clamp the result
// afterwards.
float WrapLimit(float angle) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return angle;
}

}  // namespace

void PlayerCamera::Awake() {
  mee = this;
  Bind("SwitchCameras", [this] { SwitchCameras(); });
  Bind("UseFirstPersonView", [this] { UseFirstPersonView(); });
}

void PlayerCamera::UseFirstPersonView() {
  // Without mounts the request is ignored and the current view stays.
  if (fixedCamPosition.empty()) return;
  if (index < 0) index = 0;
  cameraMode = CameraMode::FirstPerson;
}

void PlayerCamera::Start() {
  index = -1;
  if (auto* cam = GetComponent<Camera>()) cam->depth = -1;
}

void PlayerCamera::FindTarget() {
  GameObject* player = GameObject::FindWithTag("Player");
  if (!player) return;
  target = player;
  rigid = player->GetComponent<Rigidbody>();
  // The truck is drawn between its physics poses, as the view follows it between them.
  if (rigid) rigid->SetInterpolate(true);
  fixedCamPosition.clear();
  for (ChildCameraPosition* mount : player->GetComponentsInChildren<ChildCameraPosition>(true)) {
    // A marker on the player object itself is not taken as a mount.
    if (mount->gameObject() != player) fixedCamPosition.emplace_back(mount->gameObject());
  }
  // The recorded pose may belong to an earlier target; dropping it prevents a blend from there to
  // the new one.
  havePose_ = false;
}

void PlayerCamera::Update() {
  if (!target) FindTarget();
  ReadCameraInput();
}

void PlayerCamera::ReadCameraInput() {
  InputManager* manager = InputManager::instance.Get();
  if (!manager) return;
  if (manager->SwitchCameraPressed()) SwitchCameras();
  lookLeft = manager->LookLeftHeld();
  lookRight = manager->LookRightHeld();
  // Holding both side looks means look back. With neither held, reversing does it too: a local z
  // velocity of -2.5 turns the view, -1 does not. The velocity is the one the chase view last
  // stored.
  lookBack = (lookLeft && lookRight) || manager->LookBackHeld() ||
             (!lookLeft && !lookRight && velocityDir.z <= -kReverseLookSpeed);
  orbitX = manager->OrbitX();
  orbitY = manager->OrbitY();
}

void PlayerCamera::FixedUpdate() {
  if (!target) return;
  // Runs before the step moves the body: this is the pose the step starts from.
  prevPosition_ = target->transform()->position();
  prevRotation_ = target->transform()->rotation();
  havePose_ = true;
}

Vector3 PlayerCamera::TargetPosition() const {
  const Vector3 now = target ? target->transform()->position() : Vector3(0);
  // Until a step has been recorded there is nothing to blend from, and a zero step length could
  // not be divided by.
  if (!havePose_ || Time::fixedDeltaTime() <= 0) return now;
  // With steps of 0.02 s, a frame 0.005 s after the last step gets 0.25, a quarter of the way from
  // the recorded pose to the current one.
  const float alpha = static_cast<float>((Time::timeAsDouble() - Time::fixedTime()) / Time::fixedDeltaTime());
  return Vec3::Lerp(prevPosition_, now, alpha);
}

Quaternion PlayerCamera::TargetRotation() const {
  const Quaternion now = target ? target->transform()->rotation() : Quat::identity;
  if (!havePose_ || Time::fixedDeltaTime() <= 0) return now;
  // The same fraction as in TargetPosition, so position and rotation describe the same moment.
  const float alpha = static_cast<float>((Time::timeAsDouble() - Time::fixedTime()) / Time::fixedDeltaTime());
  return Quat::Slerp(prevRotation_, now, alpha);
}

void PlayerCamera::LateUpdate() {
  if (!target) return;
  if (cameraMode != CameraMode::Chase) chaseLive_ = false;  // the chase view picks up from where the camera is
  switch (cameraMode) {
    case CameraMode::Chase: ChaseView(Time::deltaTime()); break;
    case CameraMode::Fixed: MountView(false); break;
    case CameraMode::FirstPerson: MountView(true); break;
  }
}

void PlayerCamera::ChaseView(float dt) {
  Transform* cam = transform();
  const Vector3 targetPosition = TargetPosition();
  const float targetHeading = Quat::EulerAngles(TargetRotation()).y;

  wantedHeight = targetPosition.y + height;
  // The unclipped chase pose carries the damping, so a pull-in off a barrier never feeds back.
  currentHeight = chaseLive_ ? wantedPosition.y : cam->position().y;
  // On the first chase frame the damping starts from where the camera really is, so the view
  // glides over from a mount instead of jumping.
  if (!chaseLive_) currentRotationAngle = cam->eulerAngles().y;
  if (!lookLeft && !lookRight && !lookBack) wantedRotationAngle = targetHeading;

  // Closes a share of the remaining gap each frame: at 60 frames per second 2.5 / 60 is about
  // 0.042, so a 90 degree gap shrinks by 3.75 degrees in the first frame.
  currentRotationAngle = Maths::LerpAngle(currentRotationAngle, wantedRotationAngle, rotationDamping * dt);
  currentHeight = Maths::Lerp(currentHeight, wantedHeight, heightDamping * dt);

  const float speed = rigid ? Vec3::Magnitude(rigid->velocity()) : 0.0f;
  // With the default values, 20 m/s gives 5 + 0.05 * 20 = 6 m.
  const float wantedDistance = distanceBasedOnVelocity ? distance + distanceMultiplier * speed : distance;
  currentDistance = Maths::Lerp(currentDistance, wantedDistance, distanceZoomSpeed * dt);

  currentRotation = Quat::Euler(0, currentRotationAngle, 0);
  if (rigid) velocityDir = target->transform()->InverseTransformDirection(rigid->velocity());

  // These angles are used by the damping of the next frame, which leaves them alone while a look
  // flag is set. The last match wins, so holding both sides, which also sets lookBack, ends at
  // 180.
  if (lookLeft) wantedRotationAngle = targetHeading - 90;
  if (lookRight) wantedRotationAngle = targetHeading + 90;
  if (lookBack) wantedRotationAngle = targetHeading + 180;

  wantedPosition = Vector3(targetPosition.x, currentHeight, targetPosition.z) - currentRotation * Vec3::forward * currentDistance;
  lookAtVector = targetPosition + Vec3::up * lookAtHeight;
  const Vector3 placed = avoidTrackClipping ? AvoidClipping(lookAtVector, wantedPosition) : wantedPosition;
  cam->SetPosition(placed);
  cam->LookAt(lookAtVector);
  SetFieldOfView(kChaseFieldOfView);
  chaseLive_ = true;
}

Vector3 PlayerCamera::AvoidClipping(const Vector3& aim, const Vector3& wanted) const {
  const int track = 1 << LayerMask::kTrack;
  Vector3 placed = wanted;
  const Vector3 back = wanted - aim;
  const float length = Vec3::Magnitude(back);
  RaycastHit hit;
  // The ray runs on past the camera by the clearance, so a wall just behind it counts too. With 5
  // m to the camera and a hit at 5.2 m, the camera goes to 4.85 m. The limit at zero keeps a very
  // close hit from pushing it beyond the aim point.
  if (length > 1e-3f && Physics::Raycast(aim, back / length, hit, length + clipClearance, track)) {
    placed = aim + back / length * std::max(0.0f, hit.distance - clipClearance);
  }
  // A floor under the camera: over a crest the road can rise between the aim and the camera
  // without crossing the ray.
  const float probe = 3;
  // Starts 3 m above the camera and ends 0.35 m below it by default. The camera is only ever
  // raised: at height 10.1 over road at 10 it goes to 10.35.
  if (Physics::Raycast(placed + Vec3::up * probe, Vec3::down, hit, probe + clipClearance, track)) {
    placed.y = std::max(placed.y, hit.point.y + clipClearance);
  }
  return placed;
}

// On false neither output is written, and MountView then leaves the camera where it is. Index -1
// is rejected here as well.
bool PlayerCamera::MountPose(int mount, Vector3& position, Quaternion& rotation) const {
  if (mount < 0 || mount >= static_cast<int>(fixedCamPosition.size()) || !fixedCamPosition[mount] || !target) return false;
  const Transform* t = target->transform();
  const Transform* m = fixedCamPosition[mount]->transform();
  // The mount's pose in the target's frame, carried by the interpolated target pose.
  const Vector3 local = t->InverseTransformDirection(m->position() - t->position());
  const Quaternion localRotation = Quat::Inverse(t->rotation()) * m->rotation();
  const Quaternion r = TargetRotation();
  position = TargetPosition() + r * local;
  rotation = r * localRotation;
  return true;
}

void PlayerCamera::MountView(bool firstPerson) {
  Vector3 position;
  Quaternion rotation;
  if (!firstPerson) {
    if (!MountPose(index, position, rotation)) return;
    transform()->SetPositionAndRotation(position, rotation);
    return;
  }
  // Wrapping comes before the clamp, so a pitch of 370 counts as 10 instead of being cut to the
  // upper limit.
  y = std::clamp(WrapLimit(y), yMinLimit, yMaxLimit);
  x = std::clamp(WrapLimit(x), xMinLimit, xMaxLimit);
  if (!MountPose(index, position, rotation)) return;
  // Multiplied on the right, the offsets turn within the mount's own frame and so tilt along with
  // the truck.
  transform()->SetPositionAndRotation(position, rotation * Quat::Euler(y, x, 0));
  SetFieldOfView(kFirstPersonFieldOfView);
}

void PlayerCamera::SwitchCameras() {
  ++index;
  Log::Info(Str("CamMode", index));
  const int mounts = static_cast<int>(fixedCamPosition.size());
  if (index < mounts) {
    if (index == 1) index = 2;  // mount 1 is never used
  }
  // A truck with exactly two mounts steps from mount 0 to a mount 2 it lacks: back to chase.
  if (index < mounts) {
    // If the mount is gone, the mode stays as it was and the next press moves on.
    if (fixedCamPosition[index] && fixedCamPosition[index]->GetComponent<ChildCameraPosition>()) cameraMode = CameraMode::Fixed;
    return;
  }
  currentRotationAngle = transform()->eulerAngles().y;
  cameraMode = CameraMode::Chase;
  index = -1;
  // During a replay the end of the cycle hands over to the cinematic camera; CameraManager's
  // replay button leads back from there.
  if (RaceLink::instance && RaceLink::instance->ReplayPlaying() && CameraManager::instance) {
    CameraManager::instance->ActivateCinematicCamera();
  }
}

void PlayerCamera::ChangeCameraToGreyScaleEnable() {
  greyScale = true;
  Camera* main = Camera::main();
  if (!main) return;
  auto* effect = main->GetComponent<GreyscaleEffect>();
  // The effect is added at the first use and from then on only switched on and off.
  if (!effect) effect = main->gameObject()->AddComponent<GreyscaleEffect>();
  effect->SetEnabled(true);
}

void PlayerCamera::ChangeCameraToGreyScaleDisable() {
  greyScale = false;
  Camera* main = Camera::main();
  if (!main) return;
  if (auto* effect = main->GetComponent<GreyscaleEffect>()) effect->SetEnabled(false);
}

void PlayerCamera::SetFieldOfView(float degrees) {
  if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = degrees;
}

}  // namespace dm

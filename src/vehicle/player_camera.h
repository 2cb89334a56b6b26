// PlayerCamera: the camera that follows the player's truck, published in `mee`. Three views:
// chase behind the truck, fixed views from the truck's camera mounts, and first person. It
// also carries the knock-out greyscale switch and the win particles.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace dm {

class Camera;
class Rigidbody;
class Transform;

class PlayerCamera : public Component {
 public:
  enum class CameraMode { Chase = 0, Fixed = 1, FirstPerson = 2 };

  static inline Ref<PlayerCamera> mee;

  PlayerCamera() = default;
  PlayerCamera(const PlayerCamera&) = default;

  CameraMode cameraMode = CameraMode::Chase;
  Ref<Rigidbody> rigid;
  Ref<GameObject> target;
  float distance = 5.0f;             // behind the target at rest (m)
  float height = 1.5f;               // above the target (m)
  float lookAtHeight = 0.5f;         // above the target's origin, where the view aims (m)
  float heightDamping = 5.0f;        // per second
  float rotationDamping = 2.5f;      // per second
  float distanceZoomSpeed = 5.0f;    // per second
  float distanceMultiplier = 0.05f;  // extra metres per m/s of the target's speed
  bool distanceBasedOnVelocity = true;
  float currentDistance = 0, wantedRotationAngle = 0, wantedHeight = 0, currentRotationAngle = 45, currentHeight = 0;
  Quaternion currentRotation = Quat::identity;
  Vector3 lookAtVector{0}, wantedPosition{0}, velocityDir{0};
  bool lookLeft = false, lookRight = false, lookBack = false;
  float xSpeed = 100, ySpeed = 100;
  float yMinLimit = -20, yMaxLimit = 30;  // first-person pitch limits (degrees)
  float xMinLimit = -60, xMaxLimit = 60;  // first-person yaw limits (degrees)
  float x = 0, y = 0;                     // first-person yaw and pitch offsets (degrees)
  bool canOrbit = false, allowOrbit = true, autoSnapRotation = true;
  float orbitX = 0, orbitY = 0;
  float autoSnapTimer = 0;
  std::vector<Ref<GameObject>> fixedCamPosition;  // the truck's camera mounts, hierarchy order
  int index = -1;                                 // current mount; -1 is the chase view
  bool IsNitroStarted = false;
  Ref<GameObject> WinParticle;  // shown when the player wins
  bool greyScale = false;       // the knock-out greyscale is on (on the scene's main camera)
  // Keeps the chase view out of the road and the barriers (a ray from the aim point back
  // to the camera against the track, and a floor under the camera).
  bool avoidTrackClipping = true;
  float clipClearance = 0.35f;  // metres kept between the camera and the track

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  // The next view: chase, mount 0, mount 2, mount 3, ..., chase (mount 1 is skipped).
  void SwitchCameras();
  void ChangeCameraToGreyScaleEnable();
  void ChangeCameraToGreyScaleDisable();
  // The first-person view from the mount in use (mount 0 from the chase view): the scene's
  // way into it, as the view cycle never reaches it.
  void UseFirstPersonView();
  void EnableNitroBlurEffect() {}
  void DisableNitroBlurEffect() {}

  // The target's pose between the last two physics steps at this frame's time, so that the
  // view moves smoothly when frames and the 50 Hz steps do not line up.
  Vector3 TargetPosition() const;
  Quaternion TargetRotation() const;

 private:
  void FindTarget();
  void ReadCameraInput();
  void ChaseView(float dt);
  void MountView(bool firstPerson);
  // Pose of mount INDEX in the world, from the interpolated target pose.
  bool MountPose(int mount, Vector3& position, Quaternion& rotation) const;
  Vector3 AvoidClipping(const Vector3& aim, const Vector3& wanted) const;
  void SetFieldOfView(float degrees);

  // The target's pose when the last physics step began.
  Vector3 prevPosition_{0};
  Quaternion prevRotation_ = Quat::identity;
  bool havePose_ = false;
  bool chaseLive_ = false;  // the chase view ran last frame (its working values are current)
};

}  // namespace dm

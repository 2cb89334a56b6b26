// WheelSolver: every physics step, before Bullet moves the bodies, finds the ground under
// each body's wheels, works out suspension and tyre forces and puts them on the bodies.
// Owned by the world, with scratch buffers it reuses. Private to the folder.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/wheel_ground_query.h"

namespace dm {

class PhysicsWorld;
struct BodyState;
struct WheelState;

class WheelSolver {
 public:
  void Run(PhysicsWorld& world, float dt);

  // Per-wheel shares of MASS whose moments about the centre of mass balance in the body's
  // x-z plane, as near to equal as the wheel positions (relative to that centre) allow.
  static void SprungMasses(const Vector3* positions, int count, float mass, float* out);

 private:
  // Per wheel of the body being solved; any number of wheels.
  struct Mount {
    WheelState* state = nullptr;
    Vector3 origin{0}, up{0};  // ray start (fully compressed centre) and suspension axis, world
    Quaternion rotation{1, 0, 0, 0};
    float rawCompression = 0;
  };
  // Per wheel, what the wheel's settings gave last step: the same settings, bit for bit,
  // give the same numbers, so the cosine and the steering turn are not worked out again.
  struct WheelMemo {
    std::uint32_t maxSlopeBits = 0x7fc00000;  // NaN's bits: no setting seen yet
    float minUpDot = -1;
    std::uint32_t steerBits = 0x7fc00000;
    Quaternion steerTurn{1, 0, 0, 0};
  };
  // Per body, in the order Run meets them. The sprung masses depend only on the mass and
  // the mounts about the centre of mass, which stay put while the truck is built alike.
  struct BodyMemo {
    std::uint32_t massBits = 0x7fc00000;
    std::vector<Vector3> locals;  // mounts relative to the centre of mass, body axes
    std::vector<float> sprung;
    std::vector<WheelMemo> wheels;
  };
  void SolveBody(PhysicsWorld& world, BodyState& body, BodyMemo& memo, float dt);

  std::vector<Mount> mounts_;
  std::vector<Vector3> locals_;  // this step's, compared with the memo's
  std::vector<BodyMemo> memos_;
  std::vector<WheelGroundQuery::Ray> rays_;
  std::vector<WheelGroundQuery::Hit> hits_;
  WheelGroundQuery ground_;
};

}  // namespace dm

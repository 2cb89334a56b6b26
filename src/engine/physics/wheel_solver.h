// WheelSolver: every physics step, before Bullet moves the bodies, casts each wheel's ray,
// works out suspension and tyre forces and puts them on the bodies. Private to the folder.
#pragma once

namespace dm {

class PhysicsWorld;
struct BodyState;

class WheelSolver {
 public:
  static void Run(PhysicsWorld& world, float dt);

 private:
  static void SolveBody(PhysicsWorld& world, BodyState& body, float dt);
};

}  // namespace dm

// TestWorld: builds small physics scenes in code for tests and benchmarks: a flat
// triangle-mesh ground, a slope, a wall, a long road, and a 1,500 kg truck on four wheels.
#pragma once

#include <array>
#include <memory>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace dm {

class GameObject;
class MeshCollider;
class Rigidbody;
class WheelCollider;
struct CollisionMesh;

struct TestTruckSettings {
  float mass = 1500;                       // kg
  Vector3 bodySize{2.0f, 1.0f, 4.5f};      // box, full extents (m)
  Vector3 centerOfMass{0, -0.3f, 0};       // in the truck's frame (m)
  float track = 1.8f;                      // left to right wheel distance (m)
  float wheelBase = 3.0f;                  // front to rear axle distance (m)
  float mountHeight = -0.1f;               // fully compressed wheel centre below the origin (m)
  // Wheel values the vehicle controller sets on every wheel at creation.
  float wheelMass = 50;
  float spring = 25000;
  float damper = 2000;
  float wheelDampingRate = 1;
  // Extra sideways stiffness the controller gives the driven (rear) wheels.
  float rearSidewaysStiffness = 1.5f;
};

struct TestTruck {
  enum Wheel { kFL = 0, kFR = 1, kRL = 2, kRR = 3 };
  GameObject* root = nullptr;
  Rigidbody* body = nullptr;
  std::array<GameObject*, 4> wheelObjects{};  // FL, FR, RL, RR
  std::array<WheelCollider*, 4> wheels{};     // FL, FR, RL, RR

  // Sets motor torque on the rear wheels, brake torque on all four, steer on the front.
  void Drive(float rearMotorTorque, float brakeTorqueAll, float steerDegrees) const;
  Vector3 position() const;
  float speed() const;  // |velocity| (m/s)
};

struct TestWorld {
  // Height of the truck origin above flat ground when the wheels rest at their target (m).
  static float TruckRideHeight(const TestTruckSettings& s = {});

  // A square of SIZE metres of flat ground on the "Track" layer, CELLS × CELLS quads.
  static GameObject* CreateGround(float size = 400, int cells = 8, float height = 0);
  // A ramp rising DEGREES along +z from z = 0, LENGTH long and WIDTH wide, on the "Track" layer.
  static GameObject* CreateSlope(float degrees = 8, float length = 60, float width = 20,
                                 const Vector3& origin = Vector3(0));
  // A static box wall on the "Track" layer.
  static GameObject* CreateWall(const Vector3& center, const Vector3& size, float yawDegrees = 0);
  // A road strip along +z with gentle bumps, of about TRIANGLES triangles (for benchmarks).
  static GameObject* CreateRoad(int triangles = 20000, float length = 2000, float width = 40);
  // Triangle data of a rectangular patch of COLUMNS × ROWS quads on a height field.
  static std::shared_ptr<CollisionMesh> GridMesh(float sizeX, float sizeZ, int columns, int rows,
                                                 float (*height)(float x, float z) = nullptr);

  // A truck with its wheels at their rest travel, standing at POSITION with heading YAW.
  static TestTruck CreateTruck(const Vector3& position, float yawDegrees = 0, const TestTruckSettings& s = {});
};

}  // namespace dm

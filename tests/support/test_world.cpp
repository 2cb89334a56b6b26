// Small physics scenes built in code: grounds, a slope, walls, a long road and a truck.
#include "test_world.h"

#include <cmath>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace dm {
namespace {

// Builds simple collision scenes and a four-wheeled truck for physics tests. Ground, slope and
// road take the same path: Grid samples a height function into a triangle mesh centred on the
// origin, MeshObject puts it on a track-layer object, and the caller moves that object into place.
// Walls use a box collider instead. CreateTruck assembles body and wheels at the height
// TruckRideHeight works out, and the returned TestTruck is then steered through Drive.
std::shared_ptr<CollisionMesh> Grid(float sizeX, float sizeZ, int columns, int rows,
                                    const std::function<float(float, float)>& height) {
  // At least one cell each way, since both counts are divisors below.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices.reserve(size_t(columns + 1) * (rows + 1));
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      // Runs from minus half the size to plus half. A width of 10 with 4 columns gives -5, -2.5,
      // 0, 2.5 and 5, which is why there is one more vertex than cells in a row.
      float x = -0.5f * sizeX + sizeX * i / columns;
      float z = -0.5f * sizeZ + sizeZ * j / rows;
      mesh->vertices.push_back(Vector3(x, height ? height(x, z) : 0.0f, z));
    }
  }
  mesh->triangles.reserve(size_t(columns) * rows * 6);
  const int stride = columns + 1;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      // Corners of one cell: a and b on the near row, c and d on the next. With 2 columns the
      // stride is 3, so the first cell is 0, 1, 3, 4 and gives the triangles 0-3-4 and 0-4-1.
      int a = j * stride + i, b = a + 1, c = a + stride, d = c + 1;
      // Wound so that the face normal points up.
      mesh->triangles.insert(mesh->triangles.end(), {a, c, d, a, d, b});
    }
  }
  return mesh;
}

GameObject* MeshObject(const std::string& name, std::shared_ptr<CollisionMesh> mesh) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(LayerMask::kTrack);
  go->AddComponent<MeshCollider>(std::move(mesh));
  return go;
}

}  // namespace

// Motor torque goes to the wheels from kRL on and steering to those before it, while the brake
// acts on all four. The other wheels are set to 0, so a new call replaces the earlier input
// completely.
void TestTruck::Drive(float rearMotorTorque, float brakeTorqueAll, float steerDegrees) const {
  for (int i = 0; i < 4; ++i) {
    wheels[i]->motorTorque = i >= kRL ? rearMotorTorque : 0;
    wheels[i]->brakeTorque = brakeTorqueAll;
    wheels[i]->steerAngle = i < kRL ? steerDegrees : 0;
  }
}

Vector3 TestTruck::position() const { return root->transform()->position(); }

float TestTruck::speed() const { return glm::length(body->velocity()); }

float TestWorld::TruckRideHeight(const TestTruckSettings& s) {
  // CreateTruck leaves these three settings alone on its wheels. If it ever sets them, or the
  // defaults change, these numbers must follow or trucks will start too high or too low.
  constexpr float kTravel = 0.3f, kRadius = 0.5f, kTarget = 0.5f;  // the wheel's defaults
  return -s.mountHeight + kTravel * (1 - kTarget) + kRadius;
}

std::shared_ptr<CollisionMesh> TestWorld::GridMesh(float sizeX, float sizeZ, int columns, int rows,
                                                   float (*height)(float x, float z)) {
  return Grid(sizeX, sizeZ, columns, rows, height ? std::function<float(float, float)>(height) : nullptr);
}

GameObject* TestWorld::CreateGround(float size, int cells, float height) {
  GameObject* go = MeshObject("Ground", GridMesh(size, size, cells, cells));
  go->transform()->SetPosition(Vector3(0, height, 0));
  return go;
}

GameObject* TestWorld::CreateSlope(float degrees, float length, float width, const Vector3& origin) {
  const float rise = std::tan(degrees * 3.14159265f / 180.0f);
  // Height is zero at the near edge and rises along z. The length is measured on the flat: 10
  // degrees over 40 climbs about 7.05.
  auto mesh = Grid(width, length, 4, 8, [=](float, float z) { return (z + 0.5f * length) * rise; });
  GameObject* go = MeshObject("Slope", std::move(mesh));
  // The mesh is centred, so moving it by half its length puts the middle of the foot of the slope
  // at the origin given.
  go->transform()->SetPosition(origin + Vector3(0, 0, 0.5f * length));
  return go;
}

GameObject* TestWorld::CreateWall(const Vector3& center, const Vector3& size, float yawDegrees) {
  GameObject* go = GameObject::Create("Wall");
  go->SetLayer(LayerMask::kTrack);
  go->transform()->SetPositionAndRotation(center, Quat::Euler(0, yawDegrees, 0));
  go->AddComponent<BoxCollider>(size);
  return go;
}

GameObject* TestWorld::CreateRoad(int triangles, float length, float width) {
  const int columns = 10;
  // Each row has 10 cells of two triangles, so the request is rounded down to a multiple of 20: 50
  // gives 2 rows and 40 triangles. Anything below 20 still gets one row.
  const int rows = std::max(1, triangles / (2 * columns));
  // Two waves that together stay within 0.2 of level, with z measured from the middle of the road
  // and not from its start.
  auto bumps = [](float x, float z) { return 0.15f * std::sin(z * 0.07f) + 0.05f * std::sin(x * 0.4f + z * 0.3f); };
  GameObject* go = MeshObject("Road", Grid(width, length, columns, rows, bumps));
  go->transform()->SetPosition(Vector3(0, 0, 0.5f * length));
  return go;
}

TestTruck TestWorld::CreateTruck(const Vector3& position, float yawDegrees, const TestTruckSettings& s) {
  TestTruck t;
  t.root = GameObject::Create("Truck");
  // The position given is the point on the ground under the truck; the ride height is added here.
  t.root->transform()->SetPositionAndRotation(position + Vector3(0, TruckRideHeight(s), 0),
                                              Quat::Euler(0, yawDegrees, 0));
  t.body = t.root->AddComponent<Rigidbody>();
  t.body->SetMass(s.mass);
  t.body->SetCenterOfMass(s.centerOfMass);
  // The box sits on a child, as in the game's trucks, so a layer change of the racer's
  // descendants takes the body along.
  GameObject* box = GameObject::Create("Body", t.root->transform());
  box->AddComponent<BoxCollider>(s.bodySize);

  const char* names[4] = {"FL", "FR", "RL", "RR"};
  for (int i = 0; i < 4; ++i) {
    // Even indices are on the left (-x) and the first two at the front (+z), matching the names
    // above. Index 1 lands at plus half the track and plus half the wheel base.
    float x = (i % 2 == 0 ? -0.5f : 0.5f) * s.track;
    float z = (i < 2 ? 0.5f : -0.5f) * s.wheelBase;
    GameObject* w = GameObject::Create(names[i], t.root->transform());
    w->transform()->SetLocalPosition(Vector3(x, s.mountHeight, z));
    WheelCollider* wc = w->AddComponent<WheelCollider>();
    wc->mass = s.wheelMass;
    wc->suspensionSpring.spring = s.spring;
    wc->suspensionSpring.damper = s.damper;
    wc->wheelDampingRate = s.wheelDampingRate;
    // Front wheels keep their default sideways stiffness, so the setting shifts the grip balance
    // between the axles.
    if (i >= TestTruck::kRL) wc->sidewaysFriction.stiffness = s.rearSidewaysStiffness;
    t.wheelObjects[i] = w;
    t.wheels[i] = wc;
  }
  return t;
}

}  // namespace dm

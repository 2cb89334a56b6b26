// The baseline: Bullet's btRaycastVehicle in a plain Bullet world, same road, same chassis.
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_scene.h"
#include "engine/physics/collider.h"
#include "test_world.h"

namespace dm::bench {
namespace {

// The truck of TestWorld: 1,500 kg box, centre of mass 0.3 m below the origin, wheels on
// a 1.8 m track and a 3 m base, 0.5 m radius, 0.3 m travel.
constexpr float kMass = 1500;
constexpr float kComDrop = 0.3f;

// Builds one static road and COUNT trucks in a single Bullet world, the trucks sharing one chassis
// shape and one ray caster. Step turns each body's pose into steering and engine force, then
// advances the world, which runs the vehicles as actions. Reset puts the trucks back on their
// start spots and settles them.
class RaycastVehicleScene final : public Scene {
 public:
  explicit RaycastVehicleScene(int count) {
    dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_, &config_);
    world_->setGravity(btVector3(0, -9.81f, 0));

    // The same road as TestWorld::CreateRoad, from its triangle data.
    const int rows = kRoadTriangles / 20;
    // The two sines add up to at most 0.2 m, the height Reset adds so that trucks start clear of
    // the bumps.
    mesh_ = TestWorld::GridMesh(40, kRoadLength, 10, rows, [](float x, float z) {
      return 0.15f * std::sin(z * 0.07f) + 0.05f * std::sin(x * 0.4f + z * 0.3f);
    });
    // Heights were computed at the unshifted z, so the bumps move along with the vertices.
    for (const Vector3& v : mesh_->vertices) vertices_.push_back(btVector3(v.x, v.y, v.z + 0.5f * kRoadLength));
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh_->triangles.size() / 3);
    // Bullet keeps these pointers and copies nothing, so mesh_ and vertices_ must stay unchanged
    // while the road shape lives.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
    part.m_vertexStride = sizeof(btVector3);
    meshInterface_.addIndexedMesh(part, PHY_INTEGER);
    // The constructor builds the triangle tree at once, so the mesh part has to be added before
    // this.
    roadShape_ = std::make_unique<btBvhTriangleMeshShape>(&meshInterface_, true);
    // Bullet's vehicle ray caster only stands on rigid bodies.
    road_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, roadShape_.get()));
    // Its mass of 0 makes the road static.
    world_->addRigidBody(road_.get());

    // Half extents: the box is 2 m wide, 1 m high and 4.5 m long.
    box_ = std::make_unique<btBoxShape>(btVector3(1.0f, 0.5f, 2.25f));
    chassisShape_ = std::make_unique<btCompoundShape>(false, 1);
    // Bullet puts the centre of mass at the shape's origin, so lifting the box by 0.3 m lowers the
    // centre of mass by as much.
    chassisShape_->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, kComDrop, 0)), box_.get());
    raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(world_.get());
    btVector3 inertia;
    chassisShape_->calculateLocalInertia(kMass, inertia);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 25000 / (kMass / 4);
    tuning.m_suspensionDamping = 2000 / (kMass / 4);
    tuning.m_suspensionCompression = 2000 / (kMass / 4);
    tuning.m_frictionSlip = 1.0f;
    tuning.m_maxSuspensionForce = 20000;
    // This one is in centimetres, 30 being the 0.3 m of travel.
    tuning.m_maxSuspensionTravelCm = 30;
    for (int i = 0; i < count; ++i) {
      Vehicle v;
      v.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, chassisShape_.get(), inertia));
      // Keeps Bullet from putting a slow or resting truck to sleep.
      v.body->setActivationState(DISABLE_DEACTIVATION);
      world_->addRigidBody(v.body.get());
      v.vehicle = std::make_unique<btRaycastVehicle>(tuning, v.body.get(), raycaster_.get());
      // Right is x, up is y and forward is z, which is why Step reads basis column 2 as forward.
      v.vehicle->setCoordinateSystem(0, 1, 2);
      for (int w = 0; w < 4; ++w) {
        // Wheels 0 and 1 are in front, 2 and 3 behind, even ones at negative x. Heights count from
        // the centre of mass: -0.1 + 0.3 = 0.2.
        btVector3 at((w % 2 == 0 ? -0.9f : 0.9f), -0.1f + kComDrop, w < 2 ? 1.5f : -1.5f);
        btWheelInfo& info = v.vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.5f, tuning, w < 2);
        // Sideways tyre impulses act at a tenth of their lever arm below the centre of mass, which
        // curbs body roll.
        info.m_rollInfluence = 0.1f;
      }
      world_->addAction(v.vehicle.get());
      vehicles_.push_back(std::move(v));
    }
    Reset();
  }

  // The world holds raw pointers and is destroyed after the trucks and the road, so they must
  // leave it first.
  ~RaycastVehicleScene() override {
    for (Vehicle& v : vehicles_) {
      world_->removeAction(v.vehicle.get());
      world_->removeRigidBody(v.body.get());
    }
    world_->removeRigidBody(road_.get());
  }

  void Step() override {
    for (size_t i = 0; i < vehicles_.size(); ++i) {
      Vehicle& v = vehicles_[i];
      float x, z;
      StartSpot(static_cast<int>(i), x, z);
      btVector3 forward = v.body->getWorldTransform().getBasis().getColumn(2);
      float heading = std::atan2(forward.x(), forward.z()) * 57.29578f;
      float offset = v.body->getCenterOfMassPosition().x() - x;
      float steer = DriverSteer(step_, offset, heading) * 0.0174533f;
      float speed = v.body->getLinearVelocity().dot(forward);
      // Torque is clamped to 800 either way, reached at a speed error of 0.4 m/s, and divided by
      // the 0.5 m wheel radius to give at most 1600 N per rear wheel.
      float force = std::clamp((kCruise - speed) * 2000, -800.0f, 800.0f) / 0.5f;
      for (int w = 2; w < 4; ++w) v.vehicle->applyEngineForce(force, w);
      for (int w = 0; w < 2; ++w) v.vehicle->setSteeringValue(steer, w);
    }
    ++step_;
    // With zero substeps allowed Bullet takes exactly one step of the given 0.02 s, with no time
    // carried over.
    world_->stepSimulation(0.02f, 0, 0.02f);
  }

  void Reset() override {
    for (size_t i = 0; i < vehicles_.size(); ++i) {
      float x, z;
      StartSpot(static_cast<int>(i), x, z);
      // A body's position is its centre of mass, 0.3 m below the truck's origin, hence the
      // subtraction.
      btTransform t(btQuaternion::getIdentity(), btVector3(x, 0.2f + TestWorld::TruckRideHeight() - kComDrop, z));
      Vehicle& v = vehicles_[i];
      v.body->setWorldTransform(t);
      v.body->setInterpolationWorldTransform(t);
      v.body->setLinearVelocity(btVector3(0, 0, 0));
      v.body->setAngularVelocity(btVector3(0, 0, 0));
      v.vehicle->resetSuspension();
    }
    // Cleared before settling, so the driver gets the same inputs after each reset; the scene is
    // handed over at step 50, one second in.
    step_ = 0;
    for (int i = 0; i < 50; ++i) Step();
  }

  float MaxLaneOffset() const override {
    float most = 0;
    for (size_t i = 0; i < vehicles_.size(); ++i) {
      float x, z;
      StartSpot(static_cast<int>(i), x, z);
      most = std::max(most, std::fabs(vehicles_[i].body->getCenterOfMassPosition().x() - x));
    }
    return most;
  }
  // Needs at least one truck, since it divides by their number.
  float MeanSpeed() const override {
    float sum = 0;
    for (const Vehicle& v : vehicles_) sum += v.body->getLinearVelocity().length();
    return sum / vehicles_.size();
  }

 private:
  struct Vehicle {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };
  btDefaultCollisionConfiguration config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::shared_ptr<CollisionMesh> mesh_;
  std::vector<btVector3> vertices_;
  btTriangleIndexVertexArray meshInterface_;
  std::unique_ptr<btBvhTriangleMeshShape> roadShape_;
  std::unique_ptr<btRigidBody> road_;
  std::unique_ptr<btBoxShape> box_;
  std::unique_ptr<btCompoundShape> chassisShape_;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
  std::vector<Vehicle> vehicles_;
  int step_ = 0;
};

}  // namespace

std::unique_ptr<Scene> MakeRaycastVehicleScene(int vehicles) { return std::make_unique<RaycastVehicleScene>(vehicles); }

}  // namespace dm::bench

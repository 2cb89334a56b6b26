// TrackGeometry: everything the generator makes of a layout, as plain data: render meshes,
// collider meshes, and the race's scene data (racing line, grid, triggers, camera positions).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/track/centre_line.h"
#include "content/track/mesh_data.h"
#include "engine/math/quaternion.h"

namespace dm::content {

struct Pose {
  Vector3 position;
  Quaternion rotation = Quat::identity;
};

// A trigger box: centre, orientation and full size along its local x (across the road),
// y (up) and z (along the road).
struct BoxVolume {
  Vector3 center;
  Quaternion rotation = Quat::identity;
  Vector3 size{1};
  bool Contains(const Vector3& p) const;
};

// Kinds as the race counts them: speed traps 0, time checkpoints 1.
enum class CheckpointKind { Speedtrap = 0, TimeCheckpoint = 1 };

struct CheckpointSpot {
  BoxVolume box;
  CheckpointKind kind = CheckpointKind::TimeCheckpoint;
  float timeToAdd = 0;  // seconds added to the race clock (time checkpoints)
  float distance = 0;   // along the centre line from the finish line (m)
};

struct BrakeZoneSpot {
  BoxVolume box;
  float targetSpeed = 0;  // top speed inside the zone, in the trucks' display unit (mph)
  float bendRadius = 0;   // tightest radius of the bend that follows (m)
  float runUp = 0;        // m from the box's far end to where the bend's speed applies; 0 in the bend
  float distance = 0;     // centre of the zone along the centre line (m)
};

struct NitroSpot {
  BoxVolume box;
  float distance = 0;
  float straightLength = 0;  // length of the straight it opens (m)
};

// A stretch of run-off that slows and marks the wheels: gravel on the outside of a bend.
struct PenaltyPatch {
  MeshData mesh;
  float from = 0, to = 0;  // along the centre line (m)
  int side = 1;            // -1 left, +1 right of the race direction
};

// Asked between the generator's stages and in its long loops; true abandons the load (a
// signal asked the game to stop).
using CancelCheck = std::function<bool()>;

struct TrackGeometry {
  std::string failure;  // empty for a finished track; else why it is empty (limits, a stopped load)
  std::string name;
  std::string environment;
  float roadWidth = 12;
  CentreLine line;

  // Render meshes; the road, kerb and shoulder meshes together are the drivable collider.
  MeshData road, markings, kerbs, shoulders, barriers, structures, terrain, scenery, water;
  MeshData finishGantry, checkpointGates, speedTrapGates;
  std::vector<PenaltyPatch> penaltyPatches;

  std::vector<Pose> racingLine;   // nodes in race order; node 0 on the finish line
  std::vector<Pose> spawnPoints;  // grid slots, pole first, behind the finish line
  Pose timeTrialStart;            // where a time trial's rolling start begins
  BoxVolume finish;
  std::vector<CheckpointSpot> timeCheckpoints;
  std::vector<CheckpointSpot> speedTraps;
  std::vector<NitroSpot> nitroTriggers;
  std::vector<BrakeZoneSpot> brakeZones;
  std::vector<Vector3> cameraPositions;  // cinematic camera spots around the track
  float minimapSize = 100;               // orthographic half height of the minimap view (m)
  Vector3 minimapPosition;               // minimap camera position, looking straight down
  float initialCheckpointTime = 10;      // race clock at the start of a checkpoint race (s)
  float estimatedLapTime = 0;            // a quick truck driven cleanly (s)

  // Every triangle the track draws.
  std::size_t TriangleCount() const;
};

}  // namespace dm::content

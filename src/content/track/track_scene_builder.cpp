// Track scene objects. Render meshes are split by part so each keeps its material; colliders
// are on the "Track" layer, and only the gravel traps carry a physics material (a wheel that
// touches one is on a penalty surface, which must not happen on the road itself).
#include "content/track/track_scene_builder.h"

#include <cmath>
#include <map>

#include "content/track/environment.h"
#include "content/track/mesh_convert.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "race/brakezone.h"
#include "race/checkpoint.h"
#include "race/waypoint_circuit.h"

namespace dm::content {
namespace {

GameObject* Child(GameObject* parent, const std::string& name) {
  return GameObject::Create(name, parent->transform());
}

constexpr float kTile = 160;  // render tiles (m): a camera draws only the tiles in its view

// A drawn part's meshes; with COLLIDE it is also solid ground or wall (one collider for the
// whole part, a render mesh per tile). NAME names the tile meshes as their objects are named.
TrackPartMeshes PartMeshes(const std::string& name, const std::vector<const MeshData*>& meshes, bool collide) {
  TrackPartMeshes out;
  for (const MeshData* m : meshes) out.present = out.present || !m->Empty();
  if (!out.present) return out;
  if (collide) out.collider = ToCollisionMesh(meshes);
  // Tile every part mesh the same way, then give each tile one mesh with a sub-mesh per part.
  std::map<std::pair<int, int>, std::vector<MeshData>> tiles;
  for (size_t k = 0; k < meshes.size(); ++k) {
    for (MeshData& piece : SplitIntoTiles(*meshes[k], kTile)) {
      const Vector3& p = piece.positions.front();
      auto& slot = tiles[{static_cast<int>(std::floor(p.x / kTile)), static_cast<int>(std::floor(p.z / kTile))}];
      slot.resize(meshes.size());
      slot[k].Append(piece);
    }
  }
  for (auto& [key, parts] : tiles) {
    std::vector<const MeshData*> ptrs;
    for (const MeshData& m : parts) ptrs.push_back(&m);
    MeshPtr mesh = ToMesh(ptrs, name + "_" + std::to_string(out.tiles.size()));
    // Track materials have no texture, so nothing reads the tiles' UVs: they are not kept.
    mesh->SetUV({});
    // Tiles are never edited, so in a window the renderer's copy is their only one.
    mesh->gpuKeepsOnlyCopy = true;
    out.tiles.push_back(std::move(mesh));
  }
  return out;
}

// The objects of a drawn part: on the "Track" layer, a renderer per tile.
GameObject* Part(GameObject* parent, const std::string& name, const TrackPartMeshes& meshes,
                 const std::vector<MaterialPtr>& materials) {
  // No object is made for an empty part, so a caller that uses the result must check it for null.
  if (!meshes.present) return nullptr;
  GameObject* go = Child(parent, name);
  go->SetLayer(LayerMask::kTrack);
  if (meshes.collider) go->AddComponent<MeshCollider>(meshes.collider);
  for (const MeshPtr& mesh : meshes.tiles) {
    GameObject* t = Child(go, mesh->name);
    t->SetLayer(LayerMask::kTrack);
    // Materials pair with sub-meshes by position, so MATERIALS must follow the order of the mesh
    // list given to PartMeshes.
    t->AddComponent<MeshRenderer>(mesh)->materials = materials;
  }
  return go;
}

// With an empty TAG the object stays untagged; checkpoints and brake zones are made that way and
// carry a component instead.
GameObject* Trigger(GameObject* parent, const std::string& name, const BoxVolume& box, const std::string& tag) {
  GameObject* go = Child(parent, name);
  go->transform()->SetPositionAndRotation(box.center, box.rotation);
  if (!tag.empty()) go->SetTag(tag);
  auto* c = go->AddComponent<BoxCollider>(box.size);
  c->SetIsTrigger(true);
  return go;
}

GameObject* Node(GameObject* parent, const std::string& name, const Pose& pose) {
  GameObject* go = Child(parent, name);
  go->transform()->SetPositionAndRotation(pose.position, pose.rotation);
  return go;
}

// Pads to three digits, so 7 with stem "Node_" gives "Node_007" and names sort in number order up
// to 999. The buffer cuts anything past 47 characters.
std::string Numbered(const char* stem, size_t i) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%03zu", stem, i);
  return buf;
}

}  // namespace

// Each call makes a new material, so changing one, as BuildTrackScene does with the water, leaves
// the others alone.
MaterialPtr TrackMaterial(const std::string& name) {
  MaterialPtr m = Material::Create(Color::White(), Material::Shading::Lit);
  m->name = name;
  m->vertexColors = true;
  return m;
}

// The order of meshes inside each list is a contract with BuildTrackScene, which passes its
// materials in the same order. Adding or moving a mesh here means changing the list there too.
TrackMeshes BuildTrackMeshes(const TrackGeometry& g) {
  TrackMeshes m;
  // Tarmac, kerbs and shoulders are one drivable collider; markings are paint on top.
  m.road = PartMeshes("Road", {&g.road, &g.kerbs, &g.shoulders}, true);
  m.markings = PartMeshes("Markings", {&g.markings}, false);
  m.barriers = PartMeshes("Barriers", {&g.barriers}, true);
  m.structures = PartMeshes("Structures", {&g.structures, &g.finishGantry}, true);
  m.terrain = PartMeshes("Terrain", {&g.terrain}, true);
  m.scenery = PartMeshes("Scenery", {&g.scenery}, false);
  m.water = PartMeshes("Water", {&g.water}, false);
  // Both gate parts are drawn only, so trucks drive through them; the triggers that count a pass
  // are separate boxes. The name matches the "Gates" objects made for them.
  m.checkpointGates = PartMeshes("Gates", {&g.checkpointGates}, false);
  m.speedTrapGates = PartMeshes("Gates", {&g.speedTrapGates}, false);
  for (size_t i = 0; i < g.penaltyPatches.size(); ++i) {
    // An empty patch still gets an entry, so index i here stays the index of the patch in the
    // geometry.
    m.gravel.push_back(PartMeshes(Numbered("Gravel_", i), {&g.penaltyPatches[i].mesh}, true));
  }
  return m;
}

// Builds the meshes afresh on each call. To load the same track repeatedly, keep the result of
// BuildTrackMeshes and use the overload below.
TrackScene BuildTrackScene(const TrackGeometry& g) { return BuildTrackScene(g, BuildTrackMeshes(g)); }

// Takes drawn and solid parts from MESHES and reads only the race data, name, environment and
// centre line from G, so those must outlive the plain meshes. The record is filled in as the
// objects it points at are made.
TrackScene BuildTrackScene(const TrackGeometry& g, const TrackMeshes& meshes) {
  TrackScene out;
  out.name = g.name;
  GameObject* root = GameObject::Create("Track_" + g.name);
  out.root = root;
  TrackManager* rec = root->AddComponent<TrackManager>();
  out.record = rec;

  MaterialPtr road = TrackMaterial("Road");
  MaterialPtr paint = TrackMaterial("RoadPaint");
  MaterialPtr ground = TrackMaterial("Ground");
  MaterialPtr props = TrackMaterial("Props");
  MaterialPtr water = TrackMaterial("Water");
  water->color = {1, 1, 1, 0.85f};
  // Without blending, the alpha of 0.85 set above would not let the ground show through.
  water->blend = Material::Blend::Transparent;

  // In sub-mesh order: tarmac takes the road material, kerbs the paint and shoulders the ground.
  Part(root, "Road", meshes.road, {road, paint, ground});
  Part(root, "Markings", meshes.markings, {paint});
  Part(root, "Barriers", meshes.barriers, {props});
  Part(root, "Structures", meshes.structures, {props});
  Part(root, "Terrain", meshes.terrain, {ground});
  Part(root, "Scenery", meshes.scenery, {props});
  Part(root, "Water", meshes.water, {water});

  GameObject* gravel = Child(root, "GravelTraps");
  auto gravelMaterial = std::make_shared<PhysicsMaterial>();
  gravelMaterial->name = "Gravel";
  gravelMaterial->dynamicFriction = gravelMaterial->staticFriction = 0.9f;
  for (size_t i = 0; i < meshes.gravel.size(); ++i) {
    // Part gives null for an empty patch, which is skipped, leaving a gap in the numbering. The
    // patches were built with a collider, which the next line relies on.
    if (GameObject* p = Part(gravel, Numbered("Gravel_", i), meshes.gravel[i], {ground})) {
      p->GetComponent<MeshCollider>()->SetSharedMaterial(gravelMaterial);
    }
  }

  GameObject* path = Child(root, "Path");
  std::vector<Ref<GameObject>> nodes;
  // The nodes keep the order of the racing line, so node 0 is the one on the finish line. The list
  // is then moved into the circuit and is not usable afterwards.
  for (size_t i = 0; i < g.racingLine.size(); ++i) nodes.emplace_back(Node(path, Numbered("Node_", i), g.racingLine[i]));
  path->AddComponent<WaypointCircuit>(std::move(nodes));
  rec->mPathContainer = path;

  GameObject* grid = Child(root, "SpawnPoints");
  for (size_t i = 0; i < g.spawnPoints.size(); ++i) Node(grid, Numbered("SpawnPoint_", i), g.spawnPoints[i]);
  rec->SpawnPointObj = grid;
  rec->timeTrialStartPoint = Node(root, "TimeTrialStartPoint", g.timeTrialStart);

  out.finishLine = Trigger(root, "FinishLine", g.finish, "FinishLine");

  GameObject* gates = Child(root, "Checkpoints");
  GameObject* timed = Child(gates, "TimeCheckpoints");
  GameObject* traps = Child(gates, "SpeedTraps");
  // Serves both lists: the component's type comes from the spot's own kind, not from the parent it
  // is put under.
  auto addGates = [&](GameObject* parent, const std::vector<CheckpointSpot>& spots, const char* stem) {
    for (size_t i = 0; i < spots.size(); ++i) {
      GameObject* t = Trigger(parent, Numbered(stem, i), spots[i].box, "");
      auto* m = t->AddComponent<Checkpoint>();
      m->checkpointType = spots[i].kind == CheckpointKind::Speedtrap ? Checkpoint::CheckpointType::Speedtrap
                                                                     : Checkpoint::CheckpointType::TimeCheckpoint;
      m->timeToAdd = spots[i].timeToAdd;
    }
  };
  addGates(timed, g.timeCheckpoints, "Checkpoint_");
  addGates(traps, g.speedTraps, "SpeedTrap_");
  // The drawn gates hang under the same parent as the triggers, so code that walks the children of
  // TimeCheckpoints or SpeedTraps also meets a "Gates" object that has no Checkpoint.
  Part(timed, "Gates", meshes.checkpointGates, {props});
  Part(traps, "Gates", meshes.speedTrapGates, {props});
  // This parent holds the other two, so a search down from it finds timed gates and speed traps
  // alike.
  rec->MainChecpointkParent = gates;
  rec->CheckPointObj = timed;
  rec->SpeedTrapObj = traps;

  GameObject* nitro = Child(root, "NitroTriggers");
  for (size_t i = 0; i < g.nitroTriggers.size(); ++i) {
    // A nitro trigger is known by its tag alone and carries no figures.
    Trigger(nitro, Numbered("NitroTrigger_", i), g.nitroTriggers[i].box, "NitroTrigger");
  }
  GameObject* brakes = Child(root, "BrakeZones");
  for (size_t i = 0; i < g.brakeZones.size(); ++i) {
    GameObject* z = Trigger(brakes, Numbered("BrakeZone_", i), g.brakeZones[i].box, "");
    auto* zone = z->AddComponent<Brakezone>();
    // The zone's speed and run-up are copied onto the trigger; its bend radius and distance stay
    // in the geometry only.
    zone->targetSpeed = g.brakeZones[i].targetSpeed;
    zone->runUp = g.brakeZones[i].runUp;
  }

  GameObject* cams = Child(root, "CinematicCameras");
  for (size_t i = 0; i < g.cameraPositions.size(); ++i) {
    // The geometry stores only positions for these cameras, so the rotation is a neutral one and
    // gives no viewing direction.
    Node(cams, Numbered("CameraPosition_", i), {g.cameraPositions[i], Quat::identity});
  }
  rec->CinematicCamParent = cams;
  // The cast drops the fraction, so a half height of 187.9 m is stored as 187.
  rec->MiniMapCameraSize = static_cast<int>(g.minimapSize);
  rec->MiniCamPos = g.minimapPosition;
  rec->initialCheckpointTime = g.initialCheckpointTime;
  rec->estimatedLapTime = g.estimatedLapTime;
  // Measured along the finished centre line, so it differs from the chord length that the layout
  // limits are tested against.
  rec->lapLength = g.line.Length();
  const Environment& env = GetEnvironment(g.environment);
  rec->skyColor = env.sky;
  rec->horizonColor = env.horizon;
  return out;
}

}  // namespace dm::content

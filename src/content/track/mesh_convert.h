// Conversions from the generators' plain meshes to the renderer's meshes and the physics'
// collision meshes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/track/mesh_data.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace dm::content {

// One sub-mesh per part, in order.
MeshPtr ToMesh(const std::vector<const MeshData*>& parts, const std::string& name);
std::shared_ptr<const CollisionMesh> ToCollisionMesh(const std::vector<const MeshData*>& parts);

}  // namespace dm::content

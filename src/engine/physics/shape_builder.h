// Builds Bullet shapes from the engine's shape descriptions. Private to the physics folder.
#pragma once

#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/physics_state.h"

namespace dm {

// The shape of DESC with SCALE applied, without its centre offset (the caller places it).
// MOVING asks for a shape that can move with a body: a triangle mesh becomes its hull.
// Null (with a warning naming OBJECTNAME) when the description cannot make a shape.
std::unique_ptr<ShapeHolder> BuildShape(const ShapeDesc& desc, const Vector3& scale, bool moving,
                                        const std::string& objectName);

}  // namespace dm

// Primitive meshes for trucks, props and test scenes: box, plane, quad, sphere, cylinder,
// all centred on the origin, with normals and UVs.
#pragma once

#include "engine/render/mesh.h"

namespace dm::Primitives {

// A box of SIZE, with hard edges (24 vertices).
MeshPtr Cube(const Vector3& size = {1, 1, 1});
// A flat plane in x-z facing up, WIDTH along x, DEPTH along z, split into SEGMENTS per side.
MeshPtr Plane(float width = 10, float depth = 10, int segments = 1);
// A quad in x-y facing -z (towards a camera looking down +z at it).
MeshPtr Quad(float width = 1, float height = 1);
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Axis along y, capped.
MeshPtr Cylinder(float radius = 0.5f, float height = 1, int segments = 24);

}  // namespace dm::Primitives

// Truck shapes: the body, cab, bed and trim of each style as plain meshes in the truck's
// frame (origin on the ground under its middle, z forward), and the wheel and steering-wheel
// models. Sub-meshes: paint, trim, glass, lamps.
#pragma once

#include "content/track/mesh_data.h"
#include "content/truck/truck_settings.h"

namespace dm::content {

struct TruckBodyMeshes {
  MeshData paint;  // takes the body material (livery)
  MeshData trim;   // bumpers, grille, bed liner, roll bars
  MeshData glass;
  MeshData lamps;  // headlights
  Vector3 cabCentre;  // middle of the cab (driver's seat height) in the truck's frame
  float cabTop = 0;   // roof height
  float rearZ = 0;    // back of the body
};

TruckBodyMeshes MakeTruckBody(const TruckSettings& truck, float chassisBottom);
// A tyre round the x axis (its width along x), centred on the origin.
MeshData MakeTyre(float radius, float width);
// Rim disc with spokes facing +x, centred on the origin.
MeshData MakeRim(float radius, float width);
// A steering wheel facing -z (towards the driver), centred on the origin.
MeshData MakeSteeringWheel(float radius);

}  // namespace dm::content

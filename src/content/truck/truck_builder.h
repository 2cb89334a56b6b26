// BuildTruck: makes a drivable truck from a row of the truck table: body and cab from
// primitive shapes with a body and a rim material, wheels with rims, brake lights, nitro
// flames, a steering wheel in the cab, camera mount points, engine, nitro and skid sounds,
// four wheel colliders and a Car_Controller set to the truck's figures.
#pragma once

#include "content/truck/truck_settings.h"
#include "engine/math/quaternion.h"
#include "engine/render/material.h"

namespace dm {
class Car_Controller;
class GameObject;
class Rigidbody;
}  // namespace dm

namespace dm::content {

struct TruckBuildOptions {
  bool player = false;       // tag "Player", player-only nitro effects on (IsAi false)
  bool controllable = true;  // a race clears it at creation and sets it at the start
  bool sounds = true;        // engine, nitro, skid and crash clips
};

struct TruckParts {
  GameObject* root = nullptr;
  Car_Controller* controller = nullptr;
  Rigidbody* body = nullptr;
  MaterialPtr bodyMaterial;    // its texture is the livery the customisation page swaps
  MaterialPtr rimMaterial;
  MaterialPtr personMaterial;  // the driver in the cab
};

// The truck's origin is the ground point under its middle when it stands at rest, so a
// spawn point on the road surface (or a little above it) places it on its wheels.
TruckParts BuildTruck(const TruckSettings& truck, const Vector3& position, const Quaternion& rotation,
                      const TruckBuildOptions& options = {});

// The body's livery texture in BASE colour: a darker band and a pale pin stripe.
TexturePtr MakeLivery(const Color& base);

// Height of the fully compressed wheel centre above the truck's origin (m).
float WheelMountHeight(const TruckSettings& truck);

}  // namespace dm::content

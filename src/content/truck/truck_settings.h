// TruckSettings: one row of assets/trucks.json (physical figures, shape and colours of a truck)
// and the showroom statistics that follow from the figures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/color.h"

namespace dm::content {

struct TruckSettings {
  std::string resourceName;  // identifier: shown name, "PlayerVehicle" value, ownership key
  std::string name;          // descriptive name
  std::string displayName;   // showroom name card
  int price = 0;             // coins while locked
  float mass = 1800;         // kg
  float engineTorque = 800;  // per driven wheel at full throttle (N m)
  float brakeTorque = 2000;  // per driven wheel at full brake (N m)
  float topSpeed = 100;      // mph
  int numberOfGears = 6;
  float maxSteerAngle = 30;  // degrees
  float grip = 1.0f;         // tyre friction multiplier
  float boost = 100;         // extra forward force below the top speed (N)
  float wheelRadius = 0.5f;  // m
  float wheelbase = 3.4f;    // front to rear axle (m)
  float trackWidth = 2.0f;   // left to right wheel centres (m)
  float length = 5.2f, width = 2.2f, bodyHeight = 0.85f, cabHeight = 0.8f, cabLength = 1.9f;
  std::string style = "pickup";  // pickup, rally, cabover, trophy
  Color bodyColor = Color::White();
  Color rimColor = Color::White();
};

// The four showroom bars, each 0 to 1:
//   speed        = (topSpeed - 70) / (130 - 70)                                  [mph]
//   acceleration = (a - 1.5) / (6.5 - 1.5),  a = (2 engineTorque / wheelRadius + boost) / mass   [m/s^2]
//   handling     = (h - 0.6) / (1.4 - 0.6),  h = grip * sqrt(maxSteerAngle / 30) * (1800 / mass)^0.25
//   braking      = (b - 9) / (17 - 9),       b = (15000 + 2 brakeTorque / wheelRadius) / mass    [m/s^2]
// each clamped to 0..1. 15000 N is the controller's braking force on the body; the brake
// torque acts on the two driven wheels.
struct ShowroomStats {
  float speed = 0, acceleration = 0, handling = 0, braking = 0;
  float Overall() const { return (speed + acceleration + handling + braking) / 4; }
};

ShowroomStats ComputeShowroomStats(const TruckSettings& truck);

struct TruckTableResult {
  std::vector<TruckSettings> trucks;
  std::string error;  // empty when the table was read; rows that fail are left out and named here
};

// FILE names the table in error lines ("trucks.json: truck 2 ('Mule'), field 'mass': ...").
// Reads one row; throws a FieldError naming the field (ParseTruckTable catches it).
void from_json(const nlohmann::json& row, TruckSettings& out);
TruckTableResult ParseTruckTable(const std::string& jsonText, const std::string& file = "trucks.json");
// assets/trucks.json; on a broken file a single default truck, with an error line. Nothing throws.
std::vector<TruckSettings> LoadTruckTable();

}  // namespace dm::content

// Truck table reader and the showroom statistics formula.
#include "content/truck/truck_settings.h"

#include <algorithm>
#include <cmath>

#include "content/tables/table_reader.h"
#include "engine/core/resources.h"

namespace dm::content {
namespace {
// Maps lo..hi linearly onto 0..1 and clamps whatever lies outside. The two bounds must differ,
// since their difference is the divisor.
float Unit(float v, float lo, float hi) { return std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f); }

}  // namespace

void from_json(const nlohmann::json& row, TruckSettings& s) {
  ReadField(row, "resourceName", s.resourceName, Need::Required);
  // Has to come after the resourceName read and before the next two: it copies the first, and
  // placed later it would overwrite the row's own names.
  s.name = s.displayName = s.resourceName;
  ReadField(row, "name", s.name);
  ReadField(row, "displayName", s.displayName);
  ReadField(row, "price", s.price, 0, 100'000'000);
  // Ranges wide enough for any truck the game could show, narrow enough that the physics and
  // the showroom formulas stay finite.
  ReadField(row, "mass", s.mass, 300, 20000);
  ReadField(row, "engineTorque", s.engineTorque, 1, 50000);
  ReadField(row, "brakeTorque", s.brakeTorque, 1, 100000);
  ReadField(row, "topSpeed", s.topSpeed, 20, 300);
  ReadField(row, "numberOfGears", s.numberOfGears, 2, 10);
  ReadField(row, "maxSteerAngle", s.maxSteerAngle, 5, 60);
  ReadField(row, "grip", s.grip, 0.1, 3);
  ReadField(row, "boost", s.boost, 0, 20000);
  ReadField(row, "wheelRadius", s.wheelRadius, 0.2, 1.5);
  ReadField(row, "wheelbase", s.wheelbase, 1, 12);
  ReadField(row, "trackWidth", s.trackWidth, 1, 4);
  ReadField(row, "length", s.length, 2, 16);
  ReadField(row, "width", s.width, 1, 4);
  ReadField(row, "bodyHeight", s.bodyHeight, 0.2, 4);
  ReadField(row, "cabHeight", s.cabHeight, 0.2, 4);
  ReadField(row, "cabLength", s.cabLength, 0.5, 12);
  ReadField(row, "style", s.style);
  // MakeTruckBody builds a trophy truck for any style it does not recognise, so a misspelt name
  // has to be stopped here or it would go unnoticed.
  if (s.style != "pickup" && s.style != "rally" && s.style != "cabover" && s.style != "trophy") {
    throw FieldError("style", Str("unknown style '", s.style, "' (pickup, rally, cabover, trophy)"));
  }
  ReadField(row, "bodyColor", s.bodyColor);
  ReadField(row, "rimColor", s.rimColor);
}

ShowroomStats ComputeShowroomStats(const TruckSettings& s) {
  ShowroomStats out;
  out.speed = Unit(s.topSpeed, 70, 130);
  // Torque over radius is the force at one driven wheel. With the default figures, (2 * 800 / 0.5
  // + 100) / 1800 gives about 1.83, a bar of about 0.07.
  float accel = (2 * s.engineTorque / s.wheelRadius + s.boost) / s.mass;
  out.acceleration = Unit(accel, 1.5f, 6.5f);
  // 30 degrees and 1800 kg are the neutral points where both factors are 1, so the default truck
  // gets 1.0 and a half-full bar. The fourth root softens the effect of mass: doubling it costs
  // about 16 percent.
  float handling = s.grip * std::sqrt(s.maxSteerAngle / 30.0f) * std::pow(1800.0f / s.mass, 0.25f);
  out.handling = Unit(handling, 0.6f, 1.4f);
  float braking = (15000 + 2 * s.brakeTorque / s.wheelRadius) / s.mass;
  out.braking = Unit(braking, 9, 17);
  return out;
}

TruckTableResult ParseTruckTable(const std::string& jsonText, const std::string& file) {
  TableRows<TruckSettings> t = ReadTable<TruckSettings>(jsonText, file, "trucks", "truck", "resourceName");
  return {std::move(t.rows), std::move(t.error)};
}

std::vector<TruckSettings> LoadTruckTable() {
  auto path = Resources::AssetPath("trucks.json");
  auto text = Resources::ReadFile(path);
  // An unreadable file becomes a result with no trucks and an error, so it takes the same path
  // below as a table that fails to parse.
  TruckTableResult r = text ? ParseTruckTable(*text, path.string())
                            : TruckTableResult{{}, Str(path.string(), ": cannot read the file")};
  if (!r.error.empty()) Log::Error(r.error + "; those trucks are left out.");
  // Tests the list and not the error: a table with some bad rows keeps its good ones, while one
  // without any trucks still gives callers one entry.
  if (r.trucks.empty()) {
    TruckSettings fallback;
    fallback.resourceName = fallback.name = fallback.displayName = "Truck";
    r.trucks.push_back(fallback);
  }
  return r.trucks;
}

}  // namespace dm::content

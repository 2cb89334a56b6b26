// Truck table reader and the showroom statistics formula.
#include "content/truck/truck_settings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace dm::content {
namespace {
using nlohmann::json;

float Unit(float v, float lo, float hi) { return std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f); }

Color ReadColor(const json& row, const char* key, Color fallback) {
  if (!row.contains(key) || !row[key].is_array() || row[key].size() != 3) return fallback;
  for (const json& c : row[key]) {
    if (!c.is_number()) return fallback;
  }
  return Color::Bytes(row[key][0].get<int>(), row[key][1].get<int>(), row[key][2].get<int>());
}

// Fills TRUCK from ROW; returns what is wrong, empty when the row is usable.
std::string ReadRow(const json& row, TruckSettings& s) {
  if (!row.is_object()) return "not an object";
  s.resourceName = row.value("resourceName", std::string());
  if (s.resourceName.empty()) return "no resourceName";
  s.name = row.value("name", s.resourceName);
  s.displayName = row.value("displayName", s.resourceName);
  s.price = row.value("price", 0);
  s.mass = row.value("mass", s.mass);
  s.engineTorque = row.value("engineTorque", s.engineTorque);
  s.brakeTorque = row.value("brakeTorque", s.brakeTorque);
  s.topSpeed = row.value("topSpeed", s.topSpeed);
  s.numberOfGears = row.value("numberOfGears", s.numberOfGears);
  s.maxSteerAngle = row.value("maxSteerAngle", s.maxSteerAngle);
  s.grip = row.value("grip", s.grip);
  s.boost = row.value("boost", s.boost);
  s.wheelRadius = row.value("wheelRadius", s.wheelRadius);
  s.wheelbase = row.value("wheelbase", s.wheelbase);
  s.trackWidth = row.value("trackWidth", s.trackWidth);
  s.length = row.value("length", s.length);
  s.width = row.value("width", s.width);
  s.bodyHeight = row.value("bodyHeight", s.bodyHeight);
  s.cabHeight = row.value("cabHeight", s.cabHeight);
  s.cabLength = row.value("cabLength", s.cabLength);
  s.style = row.value("style", s.style);
  s.bodyColor = ReadColor(row, "bodyColor", s.bodyColor);
  s.rimColor = ReadColor(row, "rimColor", s.rimColor);
  if (s.mass < 300 || s.mass > 20000) return "mass must be 300 to 20000 kg";
  if (s.numberOfGears < 2 || s.numberOfGears > 10) return "numberOfGears must be 2 to 10";
  if (s.topSpeed < 20 || s.topSpeed > 300) return "topSpeed must be 20 to 300 mph";
  if (s.wheelRadius < 0.2f || s.wheelRadius > 1.5f) return "wheelRadius must be 0.2 to 1.5 m";
  if (s.engineTorque <= 0 || s.brakeTorque <= 0 || s.grip <= 0) return "torques and grip must be positive";
  if (s.price < 0) return "price must not be negative";
  return {};
}
}  // namespace

ShowroomStats ComputeShowroomStats(const TruckSettings& s) {
  ShowroomStats out;
  out.speed = Unit(s.topSpeed, 70, 130);
  float accel = (2 * s.engineTorque / s.wheelRadius + s.boost) / s.mass;
  out.acceleration = Unit(accel, 1.5f, 6.5f);
  float handling = s.grip * std::sqrt(s.maxSteerAngle / 30.0f) * std::pow(1800.0f / s.mass, 0.25f);
  out.handling = Unit(handling, 0.6f, 1.4f);
  float braking = (15000 + 2 * s.brakeTorque / s.wheelRadius) / s.mass;
  out.braking = Unit(braking, 9, 17);
  return out;
}

TruckTableResult ParseTruckTable(const std::string& jsonText) {
  TruckTableResult out;
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("trucks") || !doc["trucks"].is_array()) {
    out.error = "truck table is not an object with a \"trucks\" array";
    return out;
  }
  int index = 0;
  for (const json& row : doc["trucks"]) {
    TruckSettings truck;
    std::string why = ReadRow(row, truck);
    if (why.empty()) {
      out.trucks.push_back(std::move(truck));
    } else {
      out.error += Str(out.error.empty() ? "" : "; ", "truck ", index, ": ", why);
    }
    ++index;
  }
  return out;
}

std::vector<TruckSettings> LoadTruckTable() {
  auto path = Resources::AssetPath("trucks.json");
  auto text = Resources::ReadFile(path);
  TruckTableResult r = text ? ParseTruckTable(*text) : TruckTableResult{{}, "cannot read the file"};
  if (!r.error.empty()) Log::Error(Str(path.string(), ": ", r.error, "; those trucks are left out."));
  if (r.trucks.empty()) {
    TruckSettings fallback;
    fallback.resourceName = fallback.name = fallback.displayName = "Truck";
    r.trucks.push_back(fallback);
  }
  return r.trucks;
}

}  // namespace dm::content

// Truck shapes from boxes and prisms. Each style differs in where the cab sits and what
// rides on the back: a pickup has a hood and an open bed, a cabover a tall flat-fronted cab,
// rally and trophy trucks a long hood, a low cab and a spoiler.
#include "content/truck/truck_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/math/maths.h"

namespace dm::content {
namespace {

const Color kWhite = Color::White();
const Color kTrim = Color::Bytes(40, 40, 44);
const Color kGlass = Color::Bytes(60, 80, 110);

// A box by its min and max corners in the truck's frame.
void Box(MeshData& m, Vector3 lo, Vector3 hi, const Color& c = kWhite) {
  m.AddBox((lo + hi) * 0.5f, (hi - lo) * 0.5f, c);
}

}  // namespace

TruckBodyMeshes MakeTruckBody(const TruckSettings& s, float y0) {
  TruckBodyMeshes out;
  const float hw = s.width * 0.5f, hl = s.length * 0.5f;
  const float y1 = y0 + s.bodyHeight;
  const float cabH = s.cabHeight;
  float cabFront, cabBack;
  if (s.style == "cabover") {
    cabFront = hl - 0.15f;
    cabBack = cabFront - s.cabLength;
  } else if (s.style == "pickup") {
    cabFront = hl - 1.3f;
    cabBack = cabFront - s.cabLength;
  } else if (s.style == "rally") {
    cabFront = hl - 1.4f;
    cabBack = cabFront - s.cabLength;
  } else {  // trophy: long hood, cab in the middle
    cabFront = hl - 1.6f;
    cabBack = cabFront - s.cabLength;
  }
  const float roof = y1 + cabH;
  out.cabTop = roof;
  out.cabCentre = Vector3(-hw * 0.45f, y1 + cabH * 0.35f, (cabFront + cabBack) * 0.5f);
  out.rearZ = -hl;

  // Chassis rails and skid plate.
  Box(out.trim, {-hw * 0.7f, y0 - 0.15f, -hl + 0.3f}, {hw * 0.7f, y0, hl - 0.3f}, kTrim);
  if (s.style == "pickup") {
    // Lower body full length; the bed is an open box behind the cab.
    Box(out.paint, {-hw, y0, cabBack}, {hw, y1, hl - 0.1f});
    Box(out.paint, {-hw, y0, -hl}, {hw, y0 + 0.25f, cabBack});  // bed floor
    Box(out.paint, {-hw, y0 + 0.25f, -hl}, {-hw + 0.12f, y1, cabBack});
    Box(out.paint, {hw - 0.12f, y0 + 0.25f, -hl}, {hw, y1, cabBack});
    Box(out.paint, {-hw, y0 + 0.25f, -hl}, {hw, y1, -hl + 0.12f});  // tailgate
    Box(out.trim, {-hw + 0.12f, y0 + 0.25f, -hl + 0.12f}, {hw - 0.12f, y0 + 0.3f, cabBack}, kTrim);
  } else if (s.style == "cabover") {
    // Flat-bed hauler: low deck behind a tall cab, with a headboard.
    Box(out.paint, {-hw, y0, cabBack}, {hw, y1, hl});
    // The deck rides just over the rear tyres.
    const float deck = std::max(y0 + 0.35f, 2 * s.wheelRadius + 0.15f);
    Box(out.trim, {-hw, y0, -hl}, {hw, deck, cabBack}, kTrim);
    Box(out.paint, {-hw, deck, cabBack - 0.15f}, {hw, y1 + cabH * 0.7f, cabBack});
  } else if (s.style == "rally") {
    // Rally: closed body all round, a bonnet scoop and a roof vent.
    Box(out.paint, {-hw, y0, -hl + 0.1f}, {hw, y1, hl - 0.2f});
    Box(out.paint, {-hw * 0.92f, y1, cabBack - 1.0f}, {hw * 0.92f, y1 + 0.15f, cabBack});
    Box(out.trim, {-0.3f, y1, cabFront + 0.4f}, {0.3f, y1 + 0.18f, cabFront + 1.1f}, kTrim);
    Box(out.trim, {-0.25f, y1 + cabH, cabFront - 0.6f}, {0.25f, y1 + cabH + 0.12f, cabFront - 0.2f}, kTrim);
    Box(out.trim, {-hw + 0.05f, y0 - 0.1f, -hl + 0.05f}, {-hw + 0.35f, y0 + 0.2f, -hl + 0.15f}, kTrim);
    Box(out.trim, {hw - 0.35f, y0 - 0.1f, -hl + 0.05f}, {hw - 0.05f, y0 + 0.2f, -hl + 0.15f}, kTrim);
  } else {
    // Trophy: long hood, open rear with roll bars and a spare tyre, a tall wing and a light bar.
    Box(out.paint, {-hw, y0, -hl + 0.6f}, {hw, y1, hl - 0.2f});
    Box(out.paint, {-hw * 0.92f, y1, cabFront}, {hw * 0.92f, y1 + 0.12f, hl - 0.4f});
    Box(out.trim, {-hw * 0.9f, y1, -hl + 0.3f}, {-hw * 0.8f, y1 + cabH * 1.1f, cabBack}, kTrim);
    Box(out.trim, {hw * 0.8f, y1, -hl + 0.3f}, {hw * 0.9f, y1 + cabH * 1.1f, cabBack}, kTrim);
    Box(out.paint, {-hw - 0.1f, y1 + cabH * 1.1f, -hl}, {hw + 0.1f, y1 + cabH * 1.1f + 0.08f, -hl + 0.7f});
    Box(out.trim, {-hw * 0.6f, y1, -hl + 0.35f}, {hw * 0.6f, y1 + 0.5f, cabBack - 0.2f}, Color::Bytes(28, 28, 30));
    Box(out.trim, {-hw * 0.8f, y1 + cabH + 0.02f, cabFront - 0.35f}, {hw * 0.8f, y1 + cabH + 0.1f, cabFront - 0.2f},
        kTrim);
    for (float x : {-hw * 0.6f, -hw * 0.2f, hw * 0.2f, hw * 0.6f}) {
      Box(out.lamps, {x - 0.12f, y1 + cabH + 0.1f, cabFront - 0.3f}, {x + 0.12f, y1 + cabH + 0.28f, cabFront - 0.22f},
          Color::Bytes(255, 250, 220));
    }
  }
  // Cab: a lower shell, windows all round, and the roof.
  const float sill = y1 + cabH * 0.35f;
  Box(out.paint, {-hw, y1, cabBack}, {hw, sill, cabFront});
  Box(out.glass, {-hw + 0.05f, sill, cabBack + 0.05f}, {hw - 0.05f, roof - 0.12f, cabFront - 0.12f}, kGlass);
  Box(out.paint, {-hw, roof - 0.12f, cabBack}, {hw, roof, cabFront});
  // Pillars hold the roof at the corners.
  for (float x : {-hw, hw - 0.1f}) {
    for (float z : {cabBack, cabFront - 0.1f}) Box(out.paint, {x, sill, z}, {x + 0.1f, roof - 0.12f, z + 0.1f});
  }
  // Bumpers, grille and headlights.
  Box(out.trim, {-hw - 0.05f, y0 - 0.05f, hl - 0.15f}, {hw + 0.05f, y0 + 0.3f, hl + 0.1f}, kTrim);
  Box(out.trim, {-hw - 0.05f, y0 - 0.05f, -hl - 0.1f}, {hw + 0.05f, y0 + 0.25f, -hl + 0.1f}, kTrim);
  float front = s.style == "pickup" || s.style == "cabover" ? hl : hl - 0.2f;
  Box(out.trim, {-hw * 0.5f, y0 + 0.3f, front - 0.05f}, {hw * 0.5f, y1 - 0.1f, front + 0.02f}, kTrim);
  for (float x : {-hw * 0.75f, hw * 0.75f}) {
    Box(out.lamps, {x - 0.18f, y1 - 0.32f, front - 0.04f}, {x + 0.18f, y1 - 0.12f, front + 0.04f},
        Color::Bytes(255, 250, 220));
  }
  // Wheel arches: dark flares just over each tyre.
  const float fz = s.wheelbase * 0.5f;
  for (float z : {fz, -fz}) {
    for (float x : {-hw, hw}) {
      float sx = x < 0 ? -1.0f : 1.0f;
      float top = 2 * s.wheelRadius + 0.05f;
      Box(out.trim, {x - (sx < 0 ? 0.12f : 0.0f), top - 0.08f, z - s.wheelRadius - 0.15f},
          {x + (sx > 0 ? 0.12f : 0.0f), top + 0.12f, z + s.wheelRadius + 0.15f}, kTrim);
    }
  }
  return out;
}

MeshData MakeTyre(float radius, float width) {
  MeshData m;
  const int sides = 12;
  const float hw = width * 0.5f;
  const Color rubber = Color::Bytes(28, 28, 30);
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * Maths::PI * i / sides, a1 = 2 * Maths::PI * (i + 1) / sides;
    Vector3 p0(0, std::sin(a0) * radius, std::cos(a0) * radius);
    Vector3 p1(0, std::sin(a1) * radius, std::cos(a1) * radius);
    Vector3 l(-hw, 0, 0), r(hw, 0, 0);
    // Tread faces outwards, the side walls face along the axle.
    m.AddQuad(p0 + l, p0 + r, p1 + r, p1 + l, rubber);
    m.AddTriangle(Vector3(hw, 0, 0), p1 + r, p0 + r, rubber);
    m.AddTriangle(Vector3(-hw, 0, 0), p0 + l, p1 + l, rubber);
  }
  return m;
}

MeshData MakeRim(float radius, float width) {
  // Only the outer face: the inner one is hidden under the truck.
  MeshData m;
  const int sides = 10;
  const float x = width * 0.5f + 0.01f;
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * Maths::PI * i / sides, a1 = 2 * Maths::PI * (i + 1) / sides;
    Vector3 p0(x, std::sin(a0) * radius, std::cos(a0) * radius);
    Vector3 p1(x, std::sin(a1) * radius, std::cos(a1) * radius);
    m.AddTriangle(Vector3(x + 0.03f, 0, 0), p1, p0, kWhite);
  }
  // Three spokes stand out from the disc so a turning wheel shows it.
  for (int k = 0; k < 3; ++k) {
    float a = 2 * Maths::PI * k / 3;
    Vector3 dir(0, std::sin(a), std::cos(a));
    Vector3 side(0, -dir.z, dir.y);
    m.AddBox(Vector3(x + 0.04f, 0, 0) + dir * (radius * 0.5f), Vector3(0.02f, radius * 0.45f, 0.05f),
             Color::Bytes(170, 170, 170), Vec3::right, dir, side);
  }
  return m;
}

MeshData MakeSteeringWheel(float radius) {
  MeshData m;
  const int sides = 7;
  const Color c = Color::Bytes(30, 30, 30);
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * Maths::PI * i / sides, a1 = 2 * Maths::PI * (i + 1) / sides;
    Vector3 p0(std::cos(a0) * radius, std::sin(a0) * radius, 0);
    Vector3 p1(std::cos(a1) * radius, std::sin(a1) * radius, 0);
    Vector3 mid = (p0 + p1) * 0.5f;
    Vector3 along = Vec3::Normalized(p1 - p0);
    // Tangent, radial and -z make a frame of the same handedness as x, y, z.
    m.AddBox(mid, Vector3(Vec3::Distance(p0, p1) * 0.5f, 0.02f, 0.02f), c, along, Vec3::Normalized(mid), Vec3::back);
  }
  m.AddBox(Vector3(0), Vector3(radius * 0.9f, 0.02f, 0.02f), c);
  m.AddBox(Vector3(0, 0, 0.05f), Vector3(0.05f, 0.05f, 0.05f), c);
  return m;
}

}  // namespace dm::content

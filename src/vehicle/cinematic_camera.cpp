// The cinematic camera's spot choice and zoom.
#include "vehicle/cinematic_camera.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/render/camera.h"
#include "vehicle/race_link.h"

namespace dm {
namespace {

// Flattens all objects below a parent into a list of camera spots, then on each late update moves
// the camera to the spot nearest the target, aims it there and eases the zoom. Collect goes depth
// first and adds a parent before its children; the starting parent itself is no spot.
void Collect(Transform* parent, std::vector<Ref<GameObject>>& out) {
  for (Transform* child : parent->children()) {
    out.emplace_back(child->gameObject());
    Collect(child, out);
  }
}

}  // namespace

void CinematicCamera::Start() {
  if (!CameraPositionsParent) return;
  if (RaceLink::instance) {
    if (GameObject* spots = RaceLink::instance->CinematicCameraParent()) CameraPositionsParent = spots;
  }
  cameraPositions.clear();
  Collect(CameraPositionsParent->transform(), cameraPositions);
}

void CinematicCamera::Update() {
  if (!target) target = GameObject::FindWithTag("Player");
}

void CinematicCamera::LateUpdate() {
  if (!target || cameraPositions.empty()) return;
  const Vector3 aim = target->transform()->position();
  GameObject* best = nullptr;
  float bestDistance = 0;
  for (const Ref<GameObject>& spot : cameraPositions) {
    if (!spot) continue;
    // Squared distances rank the spots just as well, so one square root, for the zoom, is enough.
    // On a tie the earlier spot wins.
    const float d = Vec3::SqrMagnitude(spot->transform()->position() - aim);
    if (!best || d < bestDistance) {
      best = spot.Get();
      bestDistance = d;
    }
  }
  if (!best) return;
  closestPosition = best;
  NowInindex = best->name();
  transform()->SetPosition(best->transform()->position());
  transform()->LookAt(aim);
  if (auto* cam = GetComponent<Camera>()) {
    const float d = std::sqrt(bestDistance);
    // At 60 m the factor is 30 / 60 = 0.5, which gives 45 degrees; at 120 m it is 0.25, which
    // gives 52.5.
    const float wanted = Maths::Lerp(60.0f, 30.0f, d > 0 ? 30.0f / d : 1.0f);
    cam->fieldOfView = Maths::Lerp(cam->fieldOfView, wanted, Time::unscaledDeltaTime());
  }
}

}  // namespace dm

// Route progress: the progress point follows the racer along the route, the look-ahead
// point runs ahead of it by a distance that grows with speed.
#include "race/progress_tracker.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/math/quaternion.h"
#include "race/race_manager.h"
#include "race/statistics.h"

namespace dm {

// Moves a progress point along the circuit after the racer and turns its distance into a
// completion percentage. Awake creates the look-ahead object and shares it with the racer's
// statistics, Start names it and OnDestroy removes it. Update places the look-ahead object before
// it corrects the distance, so the aim rests on the distance left by the frame before.
void ProgressTracker::Awake() {
  target = GameObject::Create("pt");
  circuit = GameObject::FindObjectOfType<WaypointCircuit>();
  _statistics = GetComponent<Statistics>();
  if (_statistics) _statistics->target = target;
  lastPosition = transform()->position();
}

void ProgressTracker::Start() {
  if (target && _statistics) target->SetName(_statistics->racerDetails.racerName + " Progress Tracker");
}

void ProgressTracker::OnDestroy() {
  if (target) Destroy(target.Get());
}

void ProgressTracker::Update() {
  RaceManager* director = RaceManager::instance.Get();
  if (!director || !circuit || !target) return;
  const float dt = Time::deltaTime();
  const Vector3 position = transform()->position();
  if (dt > 0) speed = Maths::Lerp(speed, Vec3::Magnitude(position - lastPosition) / dt, dt);

  // The look-ahead point takes its place from one distance and its heading from another.
  const Vector3 aim = circuit->GetRoutePosition(progressDistance + lookAheadForTargetOffset + lookAheadForTargetFactor * speed);
  const RoutePoint heading = circuit->GetRoutePoint(progressDistance + lookAheadForSpeedOffset + lookAheadForSpeedFactor * speed);
  target->transform()->SetPositionAndRotation(aim, Quat::LookRotation(heading.direction));

  progressPoint = circuit->GetRoutePoint(progressDistance);
  const Vector3 d = progressPoint.position - position;
  const float along = Vec3::Dot(d, progressPoint.direction);
  if (along < 0) {
    progressDistance += Vec3::Magnitude(d) * 0.5f;
  } else if (along > 5) {
    progressDistance -= Vec3::Magnitude(d) * 0.5f;
  }
  lastPosition = position;

  // A knocked-out racer is also stopped (finished): its progress stays frozen all the same.
  Statistics* stats = _statistics.Get();
  if (stats && (stats->knockedOut || stats->heldOutOfRace)) return;
  if (stats && stats->finishedRace) {
    raceCompletion = 100;
  } else {
    const float whole = circuit->Length() * static_cast<float>(director->totalLaps);
    float completion = whole > 0 ? progressDistance / whole * 100.0f : 0.0f;
    raceCompletion = Maths::Round(completion * 100.0f) / 100.0f;
  }
}

}  // namespace dm

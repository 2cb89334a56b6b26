// The steering wheel's drag, release and spring back.
#include "vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"

namespace dm {
namespace {
// A drag this close to the centre has no meaningful direction (screen pixels).
constexpr float kDeadRadius = 20;
}  // namespace

// Without a wheel graphic no listeners are attached and rectT stays unset, so the wheel cannot be
// dragged. An EventTrigger already on the graphic is reused.
void SteeringWheel::Start() {
  if (!UI_Element) return;
  rectT = UI_Element->GetComponent<RectTransform>();
  auto* trigger = UI_Element->GetComponent<EventTrigger>();
  if (!trigger) trigger = UI_Element->AddComponent<EventTrigger>();
  trigger->AddListener(EventTrigger::Type::PointerDown, [this](const PointerEventData& e) { PressEvent(e); }, this);
  trigger->AddListener(EventTrigger::Type::Drag, [this](const PointerEventData& e) { DragEvent(e); }, this);
  trigger->AddListener(EventTrigger::Type::PointerUp, [this](const PointerEventData& e) { ReleaseEvent(e); }, this);
  ComputeCenter();
}

void SteeringWheel::ComputeCenter() {
  if (!rectT) return;
  Vector2 corners[4];
  rectT->GetWorldCorners(corners);
  // Relies on corners 0 and 2 being diagonally opposite. Their midpoint is the rectangle's centre
  // however far Update has turned the graphic.
  centerPoint = (corners[0] + corners[2]) * 0.5f;
}

float SteeringWheel::AngleOf(Vector2 point) const {
  const Vector2 v = point - centerPoint;
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length < 1e-5f) return 0;
  // Rounding could push the ratio just past 1, where acos returns NaN. A point level with the
  // centre gives 90 degrees, one straight below gives 180.
  const float cosine = std::clamp(v.y / length, -1.0f, 1.0f);
  return std::acos(cosine) * 57.29578f;
}

void SteeringWheel::PressEvent(const PointerEventData& e) {
  ComputeCenter();  // the layout may have moved since the start
  wheelBeingHeld = true;
  wheelPrevAngle = AngleOf(e.position);
}

void SteeringWheel::DragEvent(const PointerEventData& e) {
  const float a = AngleOf(e.position);
  const Vector2 v = e.position - centerPoint;
  if (v.x * v.x + v.y * v.y > kDeadRadius * kDeadRadius) {
    // AngleOf has no sign, so the side decides it. Moving clockwise on the right from 80 to 90
    // adds 10; on the left the angle falls from 90 to 80, and subtracting -10 also adds 10.
    if (e.position.x > centerPoint.x) {
      wheelAngle += a - wheelPrevAngle;
    } else {
      wheelAngle -= a - wheelPrevAngle;
    }
  }
  wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  // Updated even inside the dead radius or at the limit, so the next drag measures from the latest
  // point and does not jump.
  wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const PointerEventData& e) {
  DragEvent(e);
  wheelBeingHeld = false;
}

void SteeringWheel::Update() {
  SteerAngleVal = wheelAngle / maximumSteeringAngle;
  if (!wheelBeingHeld && std::abs(wheelAngle) > 1e-4f) {
    const float d = wheelReleasedSpeed * Time::deltaTime();
    // Stops the spring from overshooting. At 200 degrees per second a 0.02 s frame moves 4
    // degrees: -50 becomes -46, while 3 goes straight to 0.
    if (std::abs(d) > std::abs(wheelAngle)) {
      wheelAngle = 0;
    } else {
      wheelAngle -= std::copysign(d, wheelAngle);
    }
  } else if (!wheelBeingHeld) {
    wheelAngle = 0;
  }
  // Positive angles turn the graphic clockwise on the screen (y up, so a negative z turn).
  if (UI_Element) UI_Element->transform()->SetLocalEulerAngles({0, 0, -wheelAngle});
}

}  // namespace dm

// SteeringWheel: the on-screen wheel turned by dragging around its centre; it springs back
// to straight when let go. Published in `mee`.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_event.h"

namespace dm {

class GameObject;
class RectTransform;

class SteeringWheel : public Component {
 public:
  static inline Ref<SteeringWheel> mee;

  SteeringWheel() = default;
  SteeringWheel(const SteeringWheel&) = default;

  Ref<GameObject> UI_Element;  // the wheel graphic
  Ref<RectTransform> rectT;
  Vector2 centerPoint{0, 0};          // screen pixels
  float maximumSteeringAngle = 200;   // degrees either way
  float wheelReleasedSpeed = 200;     // degrees per second back to straight
  float wheelAngle = 0;               // degrees, positive to the right
  float wheelPrevAngle = 0;
  bool wheelBeingHeld = false;
  float SteerAngleVal = 0;            // -1..1, as of the start of this frame

  void Awake() override { mee = this; }
  void Start() override;
  void Update() override;

  void PressEvent(const PointerEventData& e);
  void DragEvent(const PointerEventData& e);
  void ReleaseEvent(const PointerEventData& e);
  float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }
  float GetAngle() const { return wheelAngle; }

  // The unsigned angle in degrees between straight up and POINT seen from the centre.
  float AngleOf(Vector2 point) const;
  // Centre of the wheel graphic on the screen, from its four corners.
  void ComputeCenter();
};

}  // namespace dm

// RectTransform: a UI element's box, laid out relative to its parent's box by anchors,
// pivot, anchored position and size delta. The object's Transform is the UI hierarchy.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/rect.h"

namespace dm {

class Canvas;

// Layout units are the canvas's reference units (a 1280x720 design); screen units are
// window pixels with the origin at the lower-left corner and y up. The element's pivot
// sits at the Transform's local position, so tweens that move, scale or turn the
// Transform move the element; a moved Transform is read back into anchoredPosition.
class RectTransform final : public Component {
 public:
  // Bumped when an element is made, copied, removed or set before it is attached: those
  // change boxes that no setter laid out (an element on a sleeping object wakes no layout),
  // so the frame's layout pass lays every canvas out again.
  static unsigned structureStamp() { return StructureMark::changes; }

  // Defaults: a 100x100 box centred on its parent's centre.
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  // Each setter lays out this element and its subtree at once, so the Transforms read
  // right straight away (a tween started next reads where the element stands).
  void SetAnchorMin(Vector2 a);
  void SetAnchorMax(Vector2 a);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 p);
  void SetAnchoredPosition(Vector2 p);
  void SetSizeDelta(Vector2 s);

  // Edges relative to the anchor box: lower-left and upper-right offsets.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);

  // Shorthands for the two common set-ups.
  // Fills the parent, inset by the given margins (layout units).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Anchors and pivot at ANCHOR (0..1 of the parent), the box SIZE placed at POSITION from it.
  void Place(Vector2 anchor, Vector2 position, Vector2 size);

  // The box in its own units, relative to the pivot (x, y name the lower-left corner).
  Rect rect() const;
  // Screen corners in the order lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector2 (&corners)[4]) const;
  // Axis-aligned bounds of the screen corners (x, y name the lower-left corner).
  Rect screenRect() const;
  // Screen point to this element's units relative to its pivot; false when the element is
  // scaled to nothing on some axis.
  bool ScreenToLocal(Vector2 screenPoint, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // Local point (relative to the pivot) to screen.
  Vector2 LocalToScreen(Vector2 local) const;

  RectTransform* parentRect() const;
  // The root canvas above (or at) this element, if any.
  Canvas* canvas() const;

  void Awake() override;

  // Writes the layout into the Transform chain from the root canvas down to here.
  void ApplyLayout() const;
  // The same, then every RectTransform below, parents before children.
  void ApplyLayoutTree() const;

 private:
  friend class Canvas;
  void ApplySelf() const;
  void ApplyDescendants() const;
  void ApplyDescendantsWithin(const Rect& box) const;
  // This element's box inside a parent box of PARENTSIZE.
  Rect RectWithin(Vector2 parentSize) const;
  // Writes the Transform from the parent's box (a moved Transform is read back first).
  void PlaceWithin(const Rect& parentBox) const;

  // Bumps the stamp as the element is made, copied and destroyed; the copy stays defaulted.
  struct StructureMark {
    static inline unsigned changes = 0;
    StructureMark() { ++changes; }
    StructureMark(const StructureMark&) { ++changes; }
    StructureMark& operator=(const StructureMark&) = default;
    ~StructureMark() { ++changes; }
  };
  StructureMark structureMark_;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  // The Transform is written lazily, so the anchored position is mutable layout state.
  mutable Vector2 anchoredPosition_{0, 0};
  mutable Vector2 lastWritten_{0, 0};
  mutable bool written_ = false;
  // Lookups the layout makes many times a frame, kept while they stay true.
  Ref<Canvas> canvasHere_;  // set by a Canvas on this object
  mutable const Transform* parentKey_ = nullptr;
  mutable Ref<RectTransform> parentRect_;
};

}  // namespace dm

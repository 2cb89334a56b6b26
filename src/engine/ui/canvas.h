// Canvas: the root of a screen-space UI. It scales a reference layout (1280x720) to the
// window and places its Transform so that UI world coordinates are window pixels.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace dm {

class RectTransform;

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  // 0 keeps the reference width, 1 the reference height; 0.5 blends the two in log space,
  // so a 16:9 window scales exactly and wider or taller windows share the difference.
  float matchWidthOrHeight = 0.5f;
  // Canvases draw in ascending order; the highest takes the pointer first.
  int sortingOrder = 0;

  // Every canvas alive is listed, so finding the root canvases each frame need not walk
  // the whole scene.
  Canvas();
  Canvas(const Canvas& other);
  ~Canvas() override;

  void Awake() override;
  void OnDestroy() override;

  // Window pixels per reference unit.
  float scaleFactor() const;
  // The canvas box in reference units: the window divided by the scale factor.
  Vector2 size() const;
  RectTransform* rectTransform() const;
  // A canvas under another UI element is part of its parent's canvas, not a root.
  bool isRootCanvas() const;
  // Positions the root Transform at the window centre with the scale factor.
  void ApplyRoot() const;
  // The frame's layout: the whole tree when its box, the hierarchy or the set of elements
  // changed since it was last laid out here (setters lay out their own subtree at once),
  // otherwise only the root's place. True when the tree was laid out.
  bool LayOutIfStale();

  static float ScaleFor(Vector2 screen, Vector2 reference, float match);

  // The window size in pixels (the render backend's Screen), never below 1x1.
  static Vector2 screenSize();

  // Active root canvases in draw order (sorting order, then creation order).
  static std::vector<Canvas*> RootCanvases();

 private:
  // The scale for the last window and settings it was asked for (log and exp are dear).
  mutable Vector3 scaleKey_{-1, -1, -1};
  mutable Vector2 referenceKey_{-1, -1};
  mutable float scale_ = 1;
  // What the tree was last laid out for; a copy starts without one.
  struct LayoutKey {
    Vector2 size{0, 0};
    unsigned hierarchy = 0, structure = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  bool laidOut_ = false;
  LayoutKey laidOutFor_;
};

}  // namespace dm

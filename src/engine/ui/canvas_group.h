// CanvasGroup: one alpha, interactable flag and pointer-blocking flag for a whole subtree
// (fades and pop-ups use it). Groups nest: alphas multiply, any false flag wins.
#pragma once

#include "engine/core/component.h"

namespace dm {

class GameObject;

class CanvasGroup final : public Component {
 public:
  float alpha = 1;             // 0..1, multiplies every graphic below
  bool interactable = true;    // false: widgets below hear no pointer
  bool blocksRaycasts = true;  // false: the pointer passes through everything below

  // The combined values over OBJECT and its ancestors (enabled groups only).
  static float AlphaAt(const GameObject* object);
  static bool InteractableAt(const GameObject* object);
  static bool BlocksRaycastsAt(const GameObject* object);
};

}  // namespace dm

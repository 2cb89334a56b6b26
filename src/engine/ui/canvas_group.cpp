// CanvasGroup: walks up the hierarchy to combine the groups above an object.
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace dm {

namespace {
// Starts at the object itself and climbs to the root. A null object visits no group, so the
// queries below return their starting values, 1 and true.
template <class F>
void ForEachGroup(const GameObject* object, F&& f) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (g->enabled()) f(*g);
    }
  }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* object) {
  float a = 1;
  // Each alpha is clamped before multiplying, so a group at 2 above one at 0.5 gives 0.5 and
  // cannot cancel the fade.
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

}  // namespace dm

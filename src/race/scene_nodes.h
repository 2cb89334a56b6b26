// Scene-walking helpers of the race: a container's subtree in scene order.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

// Every node below ROOT, depth first in child order, ROOT itself left out.
inline void CollectDescendants(GameObject* root, std::vector<Ref<GameObject>>& out) {
  if (!root) return;
  for (Transform* child : root->transform()->children()) {
    out.emplace_back(child->gameObject());
    CollectDescendants(child->gameObject(), out);
  }
}

inline std::vector<Ref<GameObject>> Descendants(GameObject* root) {
  std::vector<Ref<GameObject>> out;
  CollectDescendants(root, out);
  return out;
}

}  // namespace dm

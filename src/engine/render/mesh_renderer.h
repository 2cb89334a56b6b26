// MeshRenderer: draws a mesh with its materials (one per sub-mesh) at the object's
// transform. Cameras skip it when its object's layer is not in their culling mask.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace dm {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshPtr mesh, MaterialPtr material = nullptr) : mesh(std::move(mesh)) {
    if (material) materials.push_back(std::move(material));
  }
  MeshRenderer(const MeshRenderer& other) = default;

  MeshPtr mesh;
  // One per sub-mesh; a sub-mesh past the end takes the last material; none draws a
  // default white lit material.
  std::vector<MaterialPtr> materials;
  // Sub-pass order within the transparent pass (higher draws later, on top).
  int sortingOrder = 0;

  MaterialPtr material() const { return materials.empty() ? nullptr : materials.front(); }
  void SetMaterial(MaterialPtr material);
  // The mesh's box in world space (empty box at the object when there is no mesh).
  Bounds worldBounds() const;
  // True when some camera drew it in the last rendered frame (or, headless, would have).
  bool isVisible() const;

  void OnEnable() override;
  void OnDisable() override;

  // Enabled renderers on active objects, in the order they became enabled.
  static const std::vector<MeshRenderer*>& All();

  // ---- renderer bookkeeping ----
  void MarkVisible(long long frame) { visibleFrame_ = frame; }

 private:
  long long visibleFrame_ = -1;
};

}  // namespace dm

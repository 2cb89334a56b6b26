// MaterialOffset: scrolls its renderer's main texture along y (or x) with game time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"

namespace dm {

class MaterialOffset : public Component {
 public:
  float scrollSpeed = 0.5f;  // texture widths per second
  Ref<MeshRenderer> rend;    // the object's renderer, taken at start
  bool _XOffset = false;     // scroll along x instead of y

  void Start() override;
  void Update() override;

 private:
  MaterialPtr own_;
};

}  // namespace dm

// 3D text bookkeeping; the OpenGL renderer rasterises the text.
#include "engine/render/text_mesh.h"

#include "engine/render/component_registry.h"

namespace dm {

using Registry = detail::ComponentRegistry<TextMesh>;

void TextMesh::OnEnable() { Registry::Add(this); }
void TextMesh::OnDisable() { Registry::Remove(this); }
const std::vector<TextMesh*>& TextMesh::All() { return Registry::List(); }

}  // namespace dm

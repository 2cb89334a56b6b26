// BuildMenuScene: the menu scene ("Menu", build index 1): the 3D showroom under the two menu
// cameras, the pages on a canvas, the menu controller with its records, and its links to the
// promotion layer and the sound manager.
#pragma once

namespace dm::content {

void BuildMenuScene();

}  // namespace dm::content

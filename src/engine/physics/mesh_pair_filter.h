// Pairs of a body and a static triangle mesh that Bullet's test this step would leave as they
// are: a track's meshes each span the whole track, so every truck is paired with every one of
// them, and most of those pairs have no triangle anywhere near. Private to the physics folder.
#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/physics/dispatch_boxes.h"

namespace dm {

class MeshPairFilter {
 public:
  // True only when running ALGORITHM on A and B now would change nothing: it holds no contact
  // point, would make or free no part of itself, and the mesh's height grid shows no triangle
  // within reach of any part of the other object. Anything in doubt is false (Bullet's turn).
  // BOXES holds the world boxes of this dispatch.
  bool Idle(const btCollisionObject* a, const btCollisionObject* b, btCollisionAlgorithm& algorithm,
            DispatchBoxes& boxes);

 private:
  btManifoldArray manifolds_;  // kept between calls so that asking costs no allocation
};

}  // namespace dm

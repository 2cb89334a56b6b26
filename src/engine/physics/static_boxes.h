// Static and trigger objects stay in the broadphase's tree of moving things, where rays and
// new pairs meet them in the order they always have. Private to the physics folder.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace dm {

// Does what BROADPHASE's setAabb does when handed the box PROXY already holds, without working
// out that nothing in its tree moves: the proxy joins this step's list, so the broadphase does
// not take it for a fixed thing. A proxy already among the fixed things goes through setAabb.
void KeepAmongMoving(btDbvtBroadphase& broadphase, btBroadphaseProxy* proxy, btDispatcher* dispatcher);

}  // namespace dm

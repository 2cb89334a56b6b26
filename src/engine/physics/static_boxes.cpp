// A proxy moved to the current step's list, as the broadphase moves one whose box is unchanged.
#include "engine/physics/static_boxes.h"

namespace dm {

void KeepAmongMoving(btDbvtBroadphase& broadphase, btBroadphaseProxy* handle, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(handle);
  if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {
    broadphase.setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher);
    return;
  }
  ++broadphase.m_updates_call;
  // Out of the list of the step it was last handed a box in...
  btDbvtProxy*& from = broadphase.m_stageRoots[proxy->stage];
  if (proxy->links[0]) {
    proxy->links[0]->links[1] = proxy->links[1];
  } else {
    from = proxy->links[1];
  }
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  // ...and first in this step's.
  btDbvtProxy*& to = broadphase.m_stageRoots[broadphase.m_stageCurrent];
  proxy->links[0] = nullptr;
  proxy->links[1] = to;
  if (to) to->links[0] = proxy;
  to = proxy;
  proxy->stage = broadphase.m_stageCurrent;
}

}  // namespace dm

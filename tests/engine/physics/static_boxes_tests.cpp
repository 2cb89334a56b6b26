// Keeping a static box among the broadphase's moving things leaves the broadphase exactly as
// handing it the same box again does: the same lists, stages, pairs and ray order, step by step.
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/static_boxes.h"

namespace dm::test {
namespace {

constexpr int kStatics = 12;

// A broadphase with a row of static boxes and two boxes that move along it.
struct Broadphase {
  Broadphase() : dispatcher(&config) {
    for (int i = 0; i < kStatics; ++i) {
      const btVector3 lo(i * 4.0f, 0, (i % 3) * 2.0f), hi = lo + btVector3(3, 2, 1.5f);
      proxies.push_back(tree.createProxy(lo, hi, 0, &ids[i], 1, -1, &dispatcher));
    }
    for (int m = 0; m < 2; ++m) {
      proxies.push_back(tree.createProxy(Moving(m, 0).first, Moving(m, 0).second, 0, &ids[kStatics + m], 1, -1, &dispatcher));
    }
  }
  ~Broadphase() {
    for (btBroadphaseProxy* p : proxies) tree.destroyProxy(p, &dispatcher);
  }
  static std::pair<btVector3, btVector3> Moving(int m, int step) {
    const btVector3 lo(step * 0.7f - m * 5, 0.5f, 0.2f + m), hi = lo + btVector3(1, 1, 1);
    return {lo, hi};
  }
  // One step: the moving boxes move, every static but LEFT is handed its box again (by Bullet's
  // setAabb or the shortcut), and the broadphase finds its pairs.
  void Step(int step, bool shortcut, int left) {
    for (int m = 0; m < 2; ++m) {
      const auto box = Moving(m, step);
      tree.setAabb(proxies[kStatics + m], box.first, box.second, &dispatcher);
    }
    for (int i = 0; i < kStatics; ++i) {
      if (i == left) continue;
      btBroadphaseProxy* p = proxies[i];
      if (shortcut) {
        KeepAmongMoving(tree, p, &dispatcher);
      } else {
        tree.setAabb(p, p->m_aabbMin, p->m_aabbMax, &dispatcher);
      }
    }
    tree.calculateOverlappingPairs(&dispatcher);
  }
  // Everything the next steps and queries read, as proxy numbers.
  std::vector<int> State() {
    std::vector<int> s;
    for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
      for (btDbvtProxy* p = tree.m_stageRoots[stage]; p; p = p->links[1]) s.push_back(*static_cast<int*>(p->m_clientObject));
      s.push_back(-1);
    }
    for (btBroadphaseProxy* p : proxies) s.push_back(static_cast<btDbvtProxy*>(p)->stage);
    s.push_back(static_cast<int>(tree.m_updates_call));
    s.push_back(tree.m_sets[0].m_leaves);
    s.push_back(tree.m_sets[1].m_leaves);
    btBroadphasePairArray& pairs = tree.getOverlappingPairCache()->getOverlappingPairArray();
    for (int k = 0; k < pairs.size(); ++k) {
      s.push_back(*static_cast<int*>(pairs[k].m_pProxy0->m_clientObject));
      s.push_back(*static_cast<int*>(pairs[k].m_pProxy1->m_clientObject));
    }
    struct Order : btBroadphaseRayCallback {
      bool process(const btBroadphaseProxy* p) override {
        met->push_back(*static_cast<int*>(p->m_clientObject));
        return true;
      }
      std::vector<int>* met;
    } ray;
    ray.met = &s;
    s.push_back(-2);
    const btVector3 from(-10, 1, 1), to(60, 1, 1);
    const btVector3 dir = (to - from).normalized();
    for (int k = 0; k < 3; ++k) {
      ray.m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
      ray.m_signs[k] = ray.m_rayDirectionInverse[k] < 0;
    }
    ray.m_lambda_max = dir.dot(to - from);
    tree.rayTest(from, to, ray);
    return s;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase tree;
  std::vector<btBroadphaseProxy*> proxies;
  int ids[kStatics + 2] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
};

TEST(StaticBoxesTest, KeepingABoxAmongMovingThingsLeavesTheBroadphaseAsSetAabbDoes) {
  Broadphase bullet, ours;
  ASSERT_EQ(bullet.State(), ours.State());
  for (int step = 0; step < 60; ++step) {
    // Box 5 is left alone for three steps, long enough to be taken for a fixed thing, and then
    // handed its box again.
    const int left = step >= 20 && step < 23 ? 5 : -1;
    bullet.Step(step, false, left);
    ours.Step(step, true, left);
    ASSERT_EQ(bullet.State(), ours.State()) << "step " << step;
    if (step == 22) {
      EXPECT_EQ(static_cast<btDbvtProxy*>(ours.proxies[5])->stage, btDbvtBroadphase::STAGECOUNT)
          << "the case should leave a box among the fixed things";
    }
  }
}

}  // namespace
}  // namespace dm::test

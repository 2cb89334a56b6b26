// World boxes of collision objects, each worked out at most once while Bullet's pairs are
// tested: a truck is paired with every mesh of the track and every trigger it is near, and
// nothing moves until the dispatch is over. Private to the physics folder.
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace dm {

class DispatchBoxes {
 public:
  struct Part {
    const btCollisionShape* shape;
    btTransform pose;  // in the world, as Bullet's compound test places the part
    btVector3 lo, hi;  // the part's box there
  };

  // A new dispatch: the boxes worked out so far may be stale.
  void Clear();
  // The box OBJECT's shape gives at its world pose, exactly as Bullet's getAabb gives it.
  void Of(const btCollisionObject* object, btVector3& lo, btVector3& hi) {
    const int index = object->getWorldArrayIndex();
    if (index >= 0 && static_cast<size_t>(index) < entries_.size() && entries_[index].stamp == stamp_) {
      lo = entries_[index].lo;
      hi = entries_[index].hi;
      return;
    }
    WorkOut(object, lo, hi);
  }
  // OBJECT's parts: the children of its compound, or its shape alone; COUNT of them. Valid
  // until the next call.
  const Part* PartsOf(const btCollisionObject* object, int& count);

 private:
  struct Entry {
    unsigned stamp = 0;
    btVector3 lo, hi;
    unsigned partsStamp = 0;
    int firstPart = 0, partCount = 0;  // in parts_
  };
  void WorkOut(const btCollisionObject* object, btVector3& lo, btVector3& hi);
  Entry& EntryOf(int index);

  std::vector<Entry> entries_;  // by the object's index in its world
  std::vector<Part> parts_;     // of this dispatch
  unsigned stamp_ = 1;
};

}  // namespace dm

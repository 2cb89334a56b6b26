// Per-dispatch world boxes, found by the object's index in its world.
#include "engine/physics/dispatch_boxes.h"

namespace dm {

void DispatchBoxes::Clear() {
  parts_.clear();
  // Raising the stamp makes every entry stale at once without touching it, since an entry counts
  // only while its stamp equals stamp_.
  if (++stamp_ != 0) return;
  // The stamp came round: entries of long ago could pass for this dispatch's.
  entries_.assign(entries_.size(), Entry{});
  // 0 is the stamp of a fresh Entry; were it current, entries never worked out would pass as
  // filled.
  stamp_ = 1;
}

// INDEX must not be negative. Growing the table may move it, so a reference from an earlier call
// can dangle.
DispatchBoxes::Entry& DispatchBoxes::EntryOf(int index) {
  if (static_cast<size_t>(index) >= entries_.size()) entries_.resize(static_cast<size_t>(index) + 1);
  return entries_[static_cast<size_t>(index)];
}

void DispatchBoxes::WorkOut(const btCollisionObject* object, btVector3& lo, btVector3& hi) {
  object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
  const int index = object->getWorldArrayIndex();
  if (index < 0) return;  // not in a world: nothing to find it by next time
  Entry& e = EntryOf(index);
  e.stamp = stamp_;
  e.lo = lo;
  e.hi = hi;
}

const DispatchBoxes::Part* DispatchBoxes::PartsOf(const btCollisionObject* object, int& count) {
  const int index = object->getWorldArrayIndex();
  if (index >= 0) {
    const Entry& e = EntryOf(index);
    if (e.partsStamp == stamp_) {
      count = e.partCount;
      // Entries keep an offset rather than a pointer because parts_ may move as later objects
      // append to it.
      return parts_.data() + e.firstPart;
    }
  }
  // Parts go in as one unbroken run: with 5 held, a compound of 3 children gets first 5 and count
  // 3.
  const int first = static_cast<int>(parts_.size());
  const btCollisionShape* shape = object->getCollisionShape();
  const btTransform& pose = object->getWorldTransform();
  auto add = [this](const btCollisionShape* part, const btTransform& partPose) {
    Part& p = parts_.emplace_back();
    p.shape = part;
    p.pose = partPose;
    part->getAabb(partPose, p.lo, p.hi);
  };
  if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) add(compound->getChildShape(i), pose * compound->getChildTransform(i));
  } else {
    add(shape, pose);
  }
  count = static_cast<int>(parts_.size()) - first;
  if (index >= 0) {
    Entry& e = EntryOf(index);
    // A separate stamp, because lo and hi are filled by WorkOut and may still be stale here.
    e.partsStamp = stamp_;
    e.firstPart = first;
    e.partCount = count;
  }
  return parts_.data() + first;
}

}  // namespace dm

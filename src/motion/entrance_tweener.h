// EntranceTweener: the staggered entrance of menu widgets shared by MenuTweener and
// Trackstweener: five lists of objects that drop in, slide in or grow to where they stand.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

class EntranceTweener : public Component {
 public:
  std::vector<Ref<GameObject>> movefrom_obj;   // drop in from `val` above
  std::vector<Ref<GameObject>> fromLeft_obj;   // slide in from `val` to the left
  std::vector<Ref<GameObject>> scalefrom_obj;  // grow from nothing
  std::vector<Ref<GameObject>> fromDown_obj;   // rise from `val` below
  std::vector<Ref<GameObject>> fromRight_obj;  // slide in from 1000 to the right
  int val = 500;  // entrance distance (screen units)

 protected:
  // First delays (s) of the lists; fromLeft_obj continues the count of movefrom_obj.
  struct Timing {
    float moveFrom;
    float scaleFrom;
    float fromDown;
    float fromRight;
  };
  void Animate(const Timing& timing);
};

}  // namespace dm

// LCMoreGames: the level-complete more-games panel: one promoted-game tile at a time, a
// different one at each opening; a tile's click opens that game's link.
#pragma once

#include <vector>

#include "engine/ui/image.h"
#include "promo/promo_page.h"

namespace dm {

class LCMoreGames : public PromoPage {
 public:
  static inline Ref<LCMoreGames> instance;

  std::vector<Ref<Image>> MGList;  // the tiles, each an image widget
  bool IsCreatedMGList = false;
  int MgListCount = 0;

  void CreateMGList(int count);
  void Open();
  void SetMGList();
  void MGBtnClick(int index);

 protected:
  void Publish() override;
};

}  // namespace dm

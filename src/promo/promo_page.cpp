// The shared pop-in of the promotional pages.
#include "promo/promo_page.h"

#include "engine/ui/rect_transform.h"
#include "promo/pop_in.h"

namespace dm {

void PromoPage::PopInPanel(GameObject* panel) {
  if (!panel) return;
  if (!restKnown_) {
    if (auto* rect = panel->GetComponent<RectTransform>()) rest_ = rect->anchoredPosition();
    restKnown_ = true;
  }
  PopIn::Play(panel, rest_);
}

}  // namespace dm

// The pop-in and grow-in animations on the tween library.
#include "promo/pop_in.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace dm {

// Both entrances set the final state first, because the From tweens end at the state they find. A
// replay during an unfinished animation would otherwise settle at a half-way position or scale. A
// null object is ignored.
void PopIn::Play(GameObject* popUp, Vector2 rest) {
  if (!popUp) return;
  if (auto* rect = popUp->GetComponent<RectTransform>()) rect->SetAnchoredPosition(rest);
  Tween::MoveFrom(popUp, Axes::Y(kDrop), {.time = kSeconds, .ease = Ease::Spring, .local = true, .relative = true});
}

void PopIn::GrowIn(GameObject* button, float seconds) {
  if (!button) return;
  Tween::Stop(button);
  button->transform()->SetLocalScale(Vector3(1));
  Tween::ScaleFrom(button, Axes::XY(0, 0), {.time = seconds, .delay = kCloseBtnDelay, .ease = Ease::Spring});
}

}  // namespace dm

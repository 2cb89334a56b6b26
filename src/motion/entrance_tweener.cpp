// Staggered entrance animations: a delay that grows per list entry (also for empty ones).
// The offsets are relative, so a panel shown again mid-entrance starts from its widgets'
// places at rest rather than from where the interrupted entrance left them.
#include "motion/entrance_tweener.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "motion/vector_text.h"

namespace dm {
namespace {
constexpr float kTime = 0.5f;       // seconds per entrance
constexpr float kStep = 0.1f;       // delay step between entries (s)
constexpr float kRightStep = 0.2f;  // delay step of the right-hand list (s)
constexpr float kRightDistance = 1000;

// A widget's Transform follows its layout lazily: settle it before reading where it stands.
GameObject* Settled(const Ref<GameObject>& ref) {
  GameObject* go = ref.Get();
  if (go) {
    if (auto* rt = go->GetComponent<RectTransform>()) rt->ApplyLayout();
  }
  return go;
}

}  // namespace

void EntranceTweener::Animate(const Timing& timing) {
  const float v = static_cast<float>(val);
  float delay = timing.moveFrom;
  for (const Ref<GameObject>& ref : movefrom_obj) {
    if (GameObject* go = Settled(ref)) {
      Tween::MoveFrom(go, Axes::Y(v), {.time = kTime, .delay = delay, .relative = true});
    }
    delay += kStep;
  }
  for (const Ref<GameObject>& ref : fromLeft_obj) {
    if (GameObject* go = Settled(ref)) {
      Tween::MoveFrom(go, Axes::X(-v), {.time = kTime, .delay = delay, .relative = true});
    }
    delay += kStep;
  }
  delay = timing.scaleFrom;
  for (const Ref<GameObject>& ref : scalefrom_obj) {
    if (GameObject* go = Settled(ref)) {
      Tween::ScaleFrom(go, Axes::All(Vector3(0)), {.time = kTime, .delay = delay, .ease = Ease::OutBack});
    } else {
      Log::Warning(Str(name(), ": an entry of scalefrom_obj is not set; it is skipped."));
    }
    delay += kStep;
  }
  delay = timing.fromDown;
  for (const Ref<GameObject>& ref : fromDown_obj) {
    if (GameObject* go = Settled(ref)) {
      Log::Info(Str(go->name(), " :a: ", VectorText(go->transform()->localPosition())));
      Tween::MoveFrom(go, Axes::Y(-v), {.time = kTime, .delay = delay, .relative = true});
    } else {
      Log::Warning(Str(name(), ": an entry of fromDown_obj is not set; it is skipped."));
    }
    delay += kStep;
  }
  delay = timing.fromRight;
  for (const Ref<GameObject>& ref : fromRight_obj) {
    if (GameObject* go = Settled(ref)) {
      Tween::MoveFrom(go, Axes::X(kRightDistance), {.time = kTime, .delay = delay, .relative = true});
    }
    delay += kRightStep;
  }
}

}  // namespace dm

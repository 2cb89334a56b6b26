// Name label placement.
#include "race/racer_name.h"

#include "engine/core/game_object.h"
#include "engine/render/text_mesh.h"
#include "race/statistics.h"

namespace dm {

// Keeps a name label above its racer: Initialize copies the name once and places the label
// immediately, and LateUpdate then follows the target until it is gone.
void RacerName::Initialize() {
  auto* text = GetComponent<TextMesh>();
  Statistics* stats = target ? target->GetComponent<Statistics>() : nullptr;
  if (text && stats) text->text = stats->racerDetails.racerName;
  LateUpdate();
}

void RacerName::LateUpdate() {
  if (!target) {
    Destroy(gameObject());  // its racer has gone
    return;
  }
  transform()->SetPosition(target->transform()->position() + offset);
}

}  // namespace dm

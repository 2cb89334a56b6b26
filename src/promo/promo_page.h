// PromoPage: what every promotional page shares: it hides its own object when created, and
// Close hides it again. The sliding pop-ups remember their panel's rest place on first use.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace dm {

class PromoPage : public Component {
 public:
  void Awake() override {
    Publish();
    gameObject()->SetActive(false);
  }
  virtual void Close() { gameObject()->SetActive(false); }
  bool showing() const { return gameObject()->activeSelf(); }

 protected:
  virtual void Publish() = 0;
  void Show() { gameObject()->SetActive(true); }
  // Drops PANEL in from above its rest place (read the first time, while it is at rest).
  void PopInPanel(GameObject* panel);

 private:
  bool restKnown_ = false;
  Vector2 rest_{0, 0};
};

}  // namespace dm

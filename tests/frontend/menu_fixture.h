// MenuTest: a headless engine with a bare menu scene: every panel, text, button and toggle the
// controller holds (unstyled), six showroom models, thirty levels and recorded page events.
#pragma once

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "frontend/menu_manager.h"

namespace dm::test {

class MenuTest : public EngineTest {
 protected:
  struct PageEvent {
    PageType page;
    int level;
    int score;
  };

  void SetUp() override;
  void TearDown() override;

  // Builds the scene and runs the first frame (the creation sequence).
  MenuManager* CreateMenu();
  // Builds the scene without running a frame, so a test can change the fields first.
  MenuManager* BuildMenu();

  // Runs frames until the fade image is clear again (at most SECONDS).
  void SettleFades(double seconds = 6);
  bool Active(const Ref<GameObject>& object) const { return object && object->activeSelf(); }
  template <class T>
  bool WidgetShown(const Ref<T>& widget) const {
    return widget && widget->gameObject()->activeSelf();
  }
  std::string TextOf(const Ref<Text>& text) const { return text ? text->text() : std::string("<none>"); }
  int EventsOf(PageType page) const;

  MenuManager* menu = nullptr;
  std::vector<PageEvent> events;
  int clicks = 0;
  int interstitials = 0;
};

}  // namespace dm::test

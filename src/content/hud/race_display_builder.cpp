// The race display's canvas: the heads-up part first, the panels over it.
#include "content/hud/race_display_builder.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "hud/race_ui.h"

namespace dm::content {

namespace {
constexpr int kHudOrder = 0;     // the touch controls draw at 5
constexpr int kPanelOrder = 10;
}  // namespace

void BuildRaceDisplay(RaceUI& display, Camera* minimap) {
  // The heads-up part under the touch controls, the panels over them (a pause or result
  // panel is not to be pressed through).
  Canvas* hud = UiBuilder::CreateCanvas("RaceCanvas", kHudOrder);
  race_display::BuildHud(display, hud->gameObject(), minimap);
  Canvas* panels = UiBuilder::CreateCanvas("RacePanelCanvas", kPanelOrder);
  race_display::BuildPanels(display, panels->gameObject());
}

}  // namespace dm::content

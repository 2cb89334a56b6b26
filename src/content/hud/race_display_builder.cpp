// The race display's canvas: the heads-up part first, the panels over it.
#include "content/hud/race_display_builder.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "hud/race_ui.h"

namespace dm::content {

void BuildRaceDisplay(RaceUI& display, Camera* minimap) {
  Canvas* canvas = UiBuilder::CreateCanvas("RaceCanvas", 0);
  race_display::BuildHud(display, canvas->gameObject(), minimap);
  race_display::BuildPanels(display, canvas->gameObject());
}

}  // namespace dm::content

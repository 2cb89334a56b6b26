// The race display's publication of itself.
#include "hud/race_ui.h"

namespace dm {

void RaceUI::Awake() { instance = this; }

}  // namespace dm

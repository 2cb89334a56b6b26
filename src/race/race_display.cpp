// The race display hook's routines when no display of its own takes them.
#include "race/race_display.h"

namespace dm {

Routine RaceDisplay::RaceInfo(std::string info, float, Color) {
  shownInfos.push_back(std::move(info));
  co_return;
}

Routine RaceDisplay::ShowDriftRaceInfo(std::string info, Color) {
  driftInfos.push_back(std::move(info));
  co_return;
}

Routine RaceDisplay::ScreenFadeOut(float) { co_return; }

}  // namespace dm

// FillRaceScene: the race objects of a race scene around its track. The level set-up and
// the race-preference loader stand ready; the race director and the ranking wait inactive
// under `MainContainer` until the set-up has activated the level's track and handed it over;
// vehicle, label and marker templates wait inactive for the director to copy.
#pragma once

namespace dm::content {

struct TrackScene;

void FillRaceScene(const TrackScene& scene);

}  // namespace dm::content

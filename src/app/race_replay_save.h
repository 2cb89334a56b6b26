// Saving a headless race's replay (--save-replay): the recording with the race's set-up, and
// where each racer stood at the last frame a playback of it shows, for the report.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/race_runner.h"

namespace dm::app {

// Watches the scene's replay recorder frame by frame while the race runs.
class ReplayCapture {
 public:
  // After every frame of the race: notes the recorded racers' positions for that frame.
  void AfterFrame();
  // After the race: stops a recording still running and gives every racer of RESULT that
  // was recorded its position at the last frame a playback shows.
  void Finish(RaceResult& result);

 private:
  struct Snapshot {
    int frames = -1;  // frames recorded when it was taken
    std::vector<std::array<double, 3>> at;  // by the recorder's racer order
  };
  Snapshot last_, previous_;
};

// Writes the scene's recording of the race RESULT describes to PATH. False with ERROR set
// when nothing was recorded or the file cannot be written.
bool SaveRaceReplay(const std::string& path, const RaceResult& result, std::string& error);

}  // namespace dm::app

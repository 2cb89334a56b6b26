// The race display's widget groups: racer table rows, racing texts, drift texts, gauges,
// drift results and reward texts. Plain records of scene widgets; any may be left empty.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace dm {

// One row of a racer table (starting grid, live standings, results).
struct RacerInfoUI {
  Ref<Text> position, name, vehicleName, bestLapTime, totalTime;
};

struct RacingUI {
  Ref<Text> rank, lap, currentLapTime, previousLapTime, bestLapTime, totalTime;
  Ref<Text> countdown, raceInfo, finishedText;
  std::vector<RacerInfoUI> inRaceStandings;
  Color playerColor = Color::Green();
  Color normalColor = Color::White();
  Ref<Text> wrongwayText;
  Ref<Image> wrongwayImage;
};

struct DriftingUI {
  Ref<GameObject> driftPanel;
  Ref<Text> totalDriftPoints, currentDriftPoints, driftMultiplier, driftStatus;
  Ref<Text> goldPoints, silverPoints, bronzePoints;
};

struct VehicleUI {
  Ref<Text> currentSpeed, currentGear;
  Ref<Image> nitroBar;
  Ref<TextMesh> speedText3D, gearText3D;  // found at run time by name
  int textSearchWait = 0;  // frames until a missing 3D text is looked for again
  Ref<RectTransform> needle;
  float minNeedleAngle = -20;   // degrees at speed 0
  float maxNeedleAngle = 220;   // degrees at full scale; also the speed divisor
  float rotationMultiplier = 0.85f;
  float needleRotation = 0;     // last computed angle (degrees)
};

struct DriftResults {
  Ref<Text> totalPoints, driftRaceTime, bestDrift, longestDrift;
  Ref<Image> gold, silver, bronze;
};

struct Rewards {
  Ref<Text> rewardCurrency, RacePosTxt, racePosTag;
};

}  // namespace dm

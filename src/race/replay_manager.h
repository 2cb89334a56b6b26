// ReplayManager: the race replay, published in `instance`. It records every racer's pose,
// motion and driver inputs at each physics step of a race and plays the race back with
// pause, speed changes, restart and exit.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace dm {

class Car_Controller;
class Statistics;

// One racer in one recorded frame: what playback needs to put it back there.
struct VehicleState {
  Vector3 Position{0};
  Quaternion Rotation{1, 0, 0, 0};
  Vector3 Velocity{0};
  Vector3 AngularVelocity{0};  // rad/s, world axes
  float Throttle = 0, Brake = 0, Handbrake = 0, Steer = 0;
};

// A two-wheeler's chassis lean relative to its parent, one per frame.
struct MotorbikeChassisState {
  Quaternion chassisRot{1, 0, 0, 0};
};

// One racer's recording.
struct Racer {
  Ref<GameObject> racer;
  std::vector<VehicleState> vehicleState;
  Ref<Car_Controller> carController;  // without one the racer records nothing
  Ref<GameObject> motorbikeChassis;   // a chassis that leans on its own, if the vehicle has one
  std::vector<MotorbikeChassisState> motorbikeChassisState;
};

class ReplayManager : public Component {
 public:
  enum class ReplayState { Recording = 0, Playing = 1, NONE = 2 };

  static inline Ref<ReplayManager> instance;

  ReplayState replayState = ReplayState::NONE;
  std::vector<Racer> racers = std::vector<Racer>(100);  // cut to the racers handed over
  int CurrentFrame = 0;
  int TotalFrames = 0;      // fixed when recording stops
  float ReplayPercent = 0;  // CurrentFrame / TotalFrames, for the display's progress bar
  int PlaybackSpeed = 1;    // frames per physics step: 1 normal, 0 paused, negative rewinds
  // After the last frame a race's replay starts again; a replay opened from a file stops
  // there instead (at speed 0 on the last frame played) so that the viewer sees how it ended.
  bool loopAtEnd = true;

  void Awake() override;
  void FixedUpdate() override;

  void GetRacersAndStartRecording(const std::vector<Statistics*>& stats);
  void StopRecording();
  int GetTotalFrames() const { return TotalFrames; }

  // The replay panel's operations.
  void ViewReplay();
  void PauseReplay();
  void AdjustPlaybackSpeed(int speed);
  void RestartReplay();
  void ExitReplay();

 private:
  void RecordFrame();
  void PlayFrame();
  void SetFrame(Racer& record, int frame);
  static void ClearSkidmarks();
};

}  // namespace dm

// Recording every racer at each physics step and playing the recording back.
#include "race/replay_manager.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skid_marks.h"
#include "race/race_display.h"
#include "race/car_controller.h"
#include "race/race_manager.h"
#include "race/statistics.h"
#include "vehicle/camera_manager.h"

namespace dm {
namespace {

// Records each racer's pose, motion and inputs and later writes them back onto the same objects.
// GetRacersAndStartRecording starts it, and FixedUpdate then calls RecordFrame or PlayFrame
// depending on replayState. StopRecording must come before ViewReplay, because it sets the
// TotalFrames that ViewReplay checks. CurrentFrame and PlaybackSpeed are shared by playback and
// its controls: a negative speed rewinds and 0 holds.
Rigidbody* BodyOf(const Racer& record) {
  if (Car_Controller* car = record.carController.Get(); car && car->rigid) return car->rigid.Get();
  GameObject* node = record.racer.Get();
  return node ? node->GetComponent<Rigidbody>() : nullptr;
}

}  // namespace

void ReplayManager::Awake() {
  instance = this;
  replayState = ReplayState::NONE;
}

// One frame is stored or played per physics step, so recording and playback at speed 1 advance at
// the same rate.
void ReplayManager::FixedUpdate() {
  if (replayState == ReplayState::Recording) {
    RecordFrame();
  } else if (replayState == ReplayState::Playing) {
    PlayFrame();
  }
}

void ReplayManager::GetRacersAndStartRecording(const std::vector<Statistics*>& stats) {
  racers.resize(stats.size());
  for (size_t i = 0; i < stats.size(); ++i) {
    Racer& record = racers[i];
    record.racer = stats[i] ? stats[i]->gameObject() : nullptr;
    record.carController = stats[i] ? stats[i]->GetComponent<Car_Controller>() : nullptr;
  }
  replayState = ReplayState::Recording;
}

void ReplayManager::RecordFrame() {
  for (Racer& record : racers) {
    Car_Controller* car = record.carController.Get();
    GameObject* node = record.racer.Get();
    // A racer that has lost its car or object gets no more frames. Its track is then shorter than
    // the others, which SetFrame allows for.
    if (!car || !node) continue;
    VehicleState s;
    s.Position = node->transform()->position();
    s.Rotation = node->transform()->rotation();
    if (Rigidbody* body = BodyOf(record)) {
      s.Velocity = body->velocity();
      s.AngularVelocity = body->angularVelocity();
    }
    s.Throttle = car->motorInput;
    s.Brake = car->brakeInput;
    s.Handbrake = car->handbrakeInput;
    s.Steer = car->steerInput;
    record.vehicleState.push_back(s);
    if (GameObject* chassis = record.motorbikeChassis.Get()) {
      record.motorbikeChassisState.push_back({chassis->transform()->localRotation()});
    }
  }
}

void ReplayManager::StopRecording() {
  replayState = ReplayState::NONE;
  // The first racer's track stands for the length of the whole recording.
  TotalFrames = racers.empty() ? 0 : static_cast<int>(racers.front().vehicleState.size());
}

// Does nothing without recorded frames. CurrentFrame is not reset, so viewing continues where it
// stood, and skid marks are cleared only near the beginning.
void ReplayManager::ViewReplay() {
  if (TotalFrames < 1) return;
  if (CameraManager::instance) CameraManager::instance->ActivateCinematicCamera();
  RaceManager* director = RaceManager::instance.Get();
  if (director) {
    for (Racer& record : racers) director->DisableRacerInput(record.racer.Get(), false);
    director->SwitchRaceState(RaceState::Replay);
  }
  replayState = ReplayState::Playing;
  if (CurrentFrame <= 2) ClearSkidmarks();
}

void ReplayManager::PlayFrame() {
  CurrentFrame += PlaybackSpeed;
  // Ends a rewind at the start: from frame 4 at speed -4 the frame becomes 0 and playback goes on
  // forwards at speed 1.
  if (CurrentFrame < 3) AdjustPlaybackSpeed(1);
  const int recorded = racers.empty() ? 0 : static_cast<int>(racers.front().vehicleState.size());
  // With 500 recorded frames, reaching 499 holds the replay at frame 498. The max covers a
  // recording of a single frame, where recorded - 2 would be negative.
  if (!loopAtEnd && CurrentFrame >= recorded - 1) {
    // Held at speed 0 with the clock running: the camera and the panels go on, and play,
    // pause, rewind and restart all start it moving again.
    CurrentFrame = std::max(recorded - 2, 0);
    PlaybackSpeed = 0;
    for (Racer& record : racers) SetFrame(record, CurrentFrame);
    ReplayPercent = TotalFrames > 0 ? static_cast<float>(CurrentFrame) / static_cast<float>(TotalFrames) : 0.0f;
    return;
  }
  for (Racer& record : racers) {
    if (CurrentFrame < recorded - 1) {
      SetFrame(record, CurrentFrame);
    } else {
      // The restart sets CurrentFrame to 0 in the middle of the loop, so with two or more recorded
      // frames the racers after this one are set to frame 0 and the restart is not repeated.
      RestartReplay();
    }
  }
  // A fraction, not a percentage: frame 250 of 500 gives 0.5.
  ReplayPercent = TotalFrames > 0 ? static_cast<float>(CurrentFrame) / static_cast<float>(TotalFrames) : 0.0f;
}

void ReplayManager::SetFrame(Racer& record, int frame) {
  // A fast rewind can carry the frame below zero for one step: hold the first frame.
  frame = std::max(frame, 0);
  GameObject* node = record.racer.Get();
  // A racer whose track ends early keeps its last pose while the others play on.
  if (!node || frame >= static_cast<int>(record.vehicleState.size())) return;
  const VehicleState& s = record.vehicleState[static_cast<size_t>(frame)];
  Rigidbody* body = BodyOf(record);
  if (PlaybackSpeed == 1 && body) {
    // Playback at another speed leaves the body kinematic, so returning to speed 1 has to undo
    // that before moving it through the physics.
    body->SetIsKinematic(false);
    body->MovePosition(s.Position);
    body->MoveRotation(s.Rotation);
  } else {
    // Faster, paused or backwards: the physics would only fight the jumps, so the body follows.
    if (body) body->SetIsKinematic(true);
    node->transform()->SetPositionAndRotation(s.Position, s.Rotation);
  }
  if (body) {
    body->SetVelocity(s.Velocity);
    body->SetAngularVelocity(s.AngularVelocity);
  }
  if (Car_Controller* car = record.carController.Get()) {
    car->motorInput = s.Throttle;
    car->brakeInput = s.Brake;
    car->handbrakeInput = s.Handbrake;
    car->steerInput = s.Steer;
  }
  if (GameObject* chassis = record.motorbikeChassis.Get(); chassis && frame < static_cast<int>(record.motorbikeChassisState.size())) {
    chassis->transform()->SetLocalRotation(record.motorbikeChassisState[static_cast<size_t>(frame)].chassisRot);
  }
}

// Works as a toggle: asking for the current speed again returns to 1, so 2 followed by 2 gives 1,
// while asking for 1 always gives 1. It also lifts the stopped clock that PauseReplay leaves.
void ReplayManager::AdjustPlaybackSpeed(int speed) {
  PlaybackSpeed = PlaybackSpeed == speed ? 1 : speed;
  if (Time::timeScale() < 1) Time::SetTimeScale(1);
}

// Decides by speed and not by the clock, so it also resumes from the hold at the end, where the
// speed is 0 but the clock still runs.
void ReplayManager::PauseReplay() {
  if (PlaybackSpeed == 0) {
    PlaybackSpeed = 1;
    Time::SetTimeScale(1);
  } else {
    PlaybackSpeed = 0;
    Time::SetTimeScale(0);
  }
}

void ReplayManager::RestartReplay() {
  if (RaceDisplay* display = RaceDisplay::instance.Get()) display->StartRoutine(display->ScreenFadeOut(0.3f));
  ClearSkidmarks();
  CurrentFrame = 0;
}

void ReplayManager::ClearSkidmarks() {
  if (auto* marks = GameObject::FindObjectOfType<SkidMarks>()) marks->Clear();
}

void ReplayManager::ExitReplay() {
  if (RaceManager::instance) RaceManager::instance->SwitchRaceState(RaceState::Complete);
  // Brings the speed back to 1 and restarts a clock stopped by a pause, so leaving a paused replay
  // does not leave the game frozen.
  AdjustPlaybackSpeed(1);
}

}  // namespace dm

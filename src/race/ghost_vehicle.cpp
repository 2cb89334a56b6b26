// Ghost recording and playback, one pose per physics step.
#include "race/ghost_vehicle.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "race/car_controller.h"

namespace dm {

void GhostVehicle::StartGhost() {
  record = false;
  play = true;
  playIndex = 0;
  if (auto* rb = GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
  if (auto* car = GetComponent<Car_Controller>()) car->controllable = false;
  if (!frames.empty()) transform()->SetPositionAndRotation(frames.front().position, frames.front().rotation);
}

void GhostVehicle::FixedUpdate() {
  if (play) {
    // The ghost rests on the last pose once its lap is over.
    if (playIndex < frames.size()) {
      const Pose& p = frames[playIndex++];
      transform()->SetPositionAndRotation(p.position, p.rotation);
    }
    return;
  }
  if (record) frames.push_back({transform()->position(), transform()->rotation()});
}

}  // namespace dm

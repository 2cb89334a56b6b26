// The race display's gauges (speed, gear, needle, nitro bar, the cockpit's 3D texts) and the
// start-of-race offer of a full nitro tank for a rewarded video.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "hud/number_text.h"
#include "hud/race_ui.h"
#include "promo/admanager.h"
#include "race/car_controller.h"
#include "race/levelmanager.h"
#include "race/statistics.h"

namespace dm {

namespace {

constexpr int kTextSearchFrames = 30;

const char* SpeedUnitName(Car_Controller::SpeedUnit unit) {
  return unit == Car_Controller::SpeedUnit::KPH ? "KPH" : "MPH";
}

// The player's own truck. The most recently created controller (`Car_Controller::mee`) is an
// opponent whenever opponents spawn after the player, so the display never reads that one.
Car_Controller* PlayerCar(const Ref<Statistics>& player) {
  return player ? player->GetComponent<Car_Controller>() : nullptr;
}

}  // namespace

void RaceUI::VehicleGUI() {
  Car_Controller* car = PlayerCar(player);
  VehicleUI& ui = vehicleUI;
  if (car && ui.currentSpeed) ui.currentSpeed->SetText(std::to_string(static_cast<int>(car->currentSpeed)));
  if (car && ui.currentGear) ui.currentGear->SetText(std::to_string(car->currentGear));

  const float ratio = car ? car->currentSpeed / ui.maxNeedleAngle : 0.0f;
  const float t = std::clamp(ratio * ui.rotationMultiplier, 0.0f, 1.0f);
  ui.needleRotation = ui.minNeedleAngle + (ui.maxNeedleAngle - ui.minNeedleAngle) * t;
  if (RectTransform* needle = ui.needle.Get()) {
    Vector3 e = needle->transform()->localEulerAngles();
    e.z = -ui.needleRotation;
    needle->transform()->SetLocalEulerAngles(e);
  }

  if (car) {
    if (!ZeroNitro) car->nitroCapacity = 1;
    if (ui.nitroBar) ui.nitroBar->SetFillAmount(car->nitroCapacity);
  }

  // Only some cockpits carry 3D texts. A search by name walks every object in the scene, so
  // a missing one is looked for on the first frame and then twice a second, not every frame.
  if ((!ui.speedText3D || !ui.gearText3D) && --ui.textSearchWait < 0) {
    ui.textSearchWait = kTextSearchFrames;
    if (!ui.speedText3D) {
      if (GameObject* go = GameObject::Find("3DSpeedText")) ui.speedText3D = go->GetComponent<TextMesh>();
    }
    if (!ui.gearText3D) {
      if (GameObject* go = GameObject::Find("3DGearText")) ui.gearText3D = go->GetComponent<TextMesh>();
    }
  }
  if (car && ui.speedText3D) {
    ui.speedText3D->text = std::to_string(static_cast<int>(car->currentSpeed)) + SpeedUnitName(car->_speedUnit);
  }
  if (car && ui.gearText3D) ui.gearText3D->text = std::to_string(car->currentGear);
}

void RaceUI::ShowWatchVideo() {
  if (WatchVideoPanel) WatchVideoPanel->SetActive(true);
  Time::SetTimeScale(0);
}

void RaceUI::WatchVideoToGetFullNitro_YesBtnClicked() {
  // The panel and the frozen clock stay until the reward arrives or the player says no.
  if (admanager::instance) {
    admanager::instance->ShowRewardedVideAdGeneric(1);
  } else {
    Log::Warning("RaceUI: no ad adapter in this scene to show the nitro video; press No to race on.");
  }
}

void RaceUI::WatchVideoToGetFullNitro_NoBtnClicked() {
  if (Levelmanager::mee) Levelmanager::mee->EnableHelpPopups();
  if (WatchVideoPanel) WatchVideoPanel->SetActive(false);
}

void RaceUI::GiveReward() {
  Log::Info("------ RaceUI GiveReward: full nitro");
  if (Levelmanager::mee) Levelmanager::mee->EnableHelpPopups();
  if (WatchVideoPanel) WatchVideoPanel->SetActive(false);
  Time::SetTimeScale(1);
  if (Car_Controller* car = PlayerCar(player)) {
    car->nitroCapacity = 1;
  } else if (GameObject* tagged = GameObject::FindWithTag("Player")) {
    // The reward can come before the display's first look for the player.
    if (auto* c = tagged->GetComponent<Car_Controller>()) c->nitroCapacity = 1;
  }
}

void RaceUI::IncreaseNitroSlowly() {
  Car_Controller* car = PlayerCar(player);
  if (!car || !vehicleUI.nitroBar) return;
  const float step = car->nitroRegenerationRate * Time::deltaTime();
  vehicleUI.nitroBar->SetFillAmount(Maths::MoveTowards(car->nitroCapacity, 1.0f, step));
}

}  // namespace dm

// The vehicle page: its part of the redraw, showing one model at a time, the arrows with their
// press guard, picking by icon, the turning model and the statistic bars, and the coin
// purchases of the three pages that sell something.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "frontend/menu_manager.h"
#include "frontend/menu_widgets.h"
#include "frontend/player_data.h"
#include "frontend/pref_keys.h"
#include "frontend/truck_looks.h"

namespace dm {

using menu::EnableImage;
using menu::SetText;
using menu::Show;

namespace {

// An index outside the list gives an empty reference, which Show skips, so a vehicle without a
// spec card simply shows none.
Ref<GameObject> At(const std::vector<Ref<GameObject>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : Ref<GameObject>();
}

// Climbs from the object through its parents until it meets root. The root itself counts as
// within, and a null object gives false.
bool IsWithin(const GameObject* object, const GameObject* root) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    if (t->gameObject() == root) return true;
  }
  return false;
}

}  // namespace

void MenuManager::VehiclePagePart() {
  if (links.pageEvent) links.pageEvent(PageType::Upgrade, CurrentLevel, 0);
  const MenuVehicle* v = CurrentVehicle();
  // With no current vehicle the widgets keep what they last showed; the page event has already
  // gone out by then.
  if (!v) return;
  SetText(vehicleName, v->resourceName);
  // The display list may be shorter than the vehicle list; an index past its end falls back to the
  // resourceName.
  const std::string display =
      vehicleIndex < static_cast<int>(DummyVehicleNames.size()) ? DummyVehicleNames[static_cast<size_t>(vehicleIndex)] : v->resourceName;
  Log::Info("Vehiclename is::" + display);
  SetText(DummyVehicleNameText, display);
  // A locked vehicle priced 12500 shows " 12,500"; an owned one shows an empty price.
  SetText(itemPrice, v->unlocked ? "" : BalanceText(v->price));
  EnableImage(locked, !v->unlocked);
  menu::ShowWidget(buyVehicleButton, !v->unlocked);
  menu::ShowWidget(customizeButton, v->unlocked);
  SetText(menuState, "VEHICLE SELECT");
}

// Shows the model at vehicleIndex and hides the others. Every card met in the loop is switched off
// first, and the chosen one is switched on after it.
void MenuManager::CycleVehicles() {
  Log::Info(Str("previous vehicle index::", prevVehicleIndex));
  for (int i = 0; i < static_cast<int>(menuVehicles.size()); ++i) {
    Show(At(Specs, i), false);
    if (i == vehicleIndex) {
      // Kept in a member because the delayed ShowPresentVehicle is invoked by name and takes no
      // argument.
      PresentVehicleIndex = i;
      Invoke("ShowPresentVehicle", 0.1f);
      Show(menuVehicles[static_cast<size_t>(i)].vehicle, true);
      UpdateUI();
    } else {
      Show(menuVehicles[static_cast<size_t>(i)].vehicle, false);
    }
  }
  Show(At(Specs, vehicleIndex), true);
}

// The backward step of the showroom. It switches the spec card as well, so the card
// never describes another truck than the one on the turntable.
void MenuManager::CycleVehicles_PreviousArrow() {
  for (int i = 0; i < static_cast<int>(menuVehicles.size()); ++i) {
    if (i == vehicleIndex) {
      PresentVehicleIndex = i;
      Invoke("ShowPresentVehicle", 0.1f);
      Show(menuVehicles[static_cast<size_t>(i)].vehicle, true);
      UpdateUI();
    } else {
      Show(menuVehicles[static_cast<size_t>(i)].vehicle, false);
    }
    Show(At(Specs, i), i == vehicleIndex);
  }
}

// Both showroom arrows end here. An accepted press moves the index, redraws, and drops the guard
// flag until resetClick raises it 0.8 seconds later.
void MenuManager::ArrowStep(bool next) {
  ButtonSFX();
  if (!ObjClik) {
    // A press inside the guard is dropped and keeps the guard up a while longer.
    Invoke("resetClick", 0.8f);
    ObjClik = false;
    return;
  }
  const int count = static_cast<int>(menuVehicles.size());
  if (count == 0) return;
  // Must be recorded before vehicleIndex moves, since the delayed HidePreviousVehicle compares the
  // two.
  prevVehicleIndex = vehicleIndex;
  if (next) {
    // Both directions wrap: with 5 vehicles, next from 4 gives 0 and previous from 0 gives 4.
    vehicleIndex = vehicleIndex + 1 >= count ? 0 : vehicleIndex + 1;
    CycleVehicles();
  } else {
    vehicleIndex = vehicleIndex - 1 < 0 ? count - 1 : vehicleIndex - 1;
    CycleVehicles_PreviousArrow();
  }
  Invoke("HidePreviousVehicle", 0.35f);
  Invoke("resetClick", 0.8f);
  ObjClik = false;
}

// Picks a vehicle directly, by icon for instance. The index is clamped first, the arrows' press
// guard is not consulted, and prevVehicleIndex stays as it was.
void MenuManager::UpdateCar(int index) {
  vehicleIndex = ClampedVehicleIndex(index);
  Log::Info(Str(index, vehicleIndex));
  CycleVehicles();
}

// Runs 0.1 seconds after a cycle and switches the chosen model on again; the range test covers an
// index that no longer fits the list.
void MenuManager::ShowPresentVehicle() {
  if (PresentVehicleIndex >= 0 && PresentVehicleIndex < static_cast<int>(menuVehicles.size()))
    Show(menuVehicles[static_cast<size_t>(PresentVehicleIndex)].vehicle, true);
}

void MenuManager::HidePreviousVehicle() {
  // The previous model goes unless the player has come back to it in the meantime.
  if (prevVehicleIndex >= 0 && prevVehicleIndex < static_cast<int>(menuVehicles.size()) && prevVehicleIndex != vehicleIndex)
    Show(menuVehicles[static_cast<size_t>(prevVehicleIndex)].vehicle, false);
}

// Reached by name through Invoke, from the arrows of both the vehicle page and the track page.
void MenuManager::resetClick() { ObjClik = true; }

// ---- purchases ----

void MenuManager::Buy() {
  // Nothing is charged here: this only tests the balance and opens a prompt, and AcceptPrompt does
  // the deduction.
  ButtonSFX();
  const int balance = PlayerData::currency;
  switch (state) {
    case State::VehicleSelect: {
      const MenuVehicle* v = CurrentVehicle();
      if (!v || balance < v->price) return;  // the vehicle page ignores what the player cannot afford
      WirePrompt(true);
      CreatePromptPanel("CONFIRM ACTION", "Do you really want to purchase this vehicle?");
      break;
    }
    case State::TrackSelect: {
      const MenuTrack* t = CurrentTrack();
      if (!t) return;
      if (balance < t->price) {
        WirePrompt(false);
        CreatePromptPanel("NOT ENOUGH CURRENCY", "You do not have enough currency to buy this track");
      } else {
        WirePrompt(true);
        CreatePromptPanel("CONFIRM ACTION", "Do you really want to purchase this track?");
      }
      break;
    }
    case State::Customize:
      // The cart total is the sum of its three parts: 1000 for paint, 500 for rims and 2000 for an
      // upgrade need a balance of 3500.
      incartCr = bodyColPrice + rimPrice + upgradePrice;
      if (balance < incartCr) {
        WirePrompt(false);
        CreatePromptPanel("NOT ENOUGH CURRENCY", "You do not have enough currency to make this purchase");
      } else {
        WirePrompt(true);
        CreatePromptPanel("CONFIRM ACTION", "Do you really want to make this purchase?");
      }
      break;
    default:
      break;
  }
}

void MenuManager::AcceptPrompt() {
  // The page is read again at acceptance, so state must still be the one in which Buy opened the
  // prompt.
  switch (state) {
    case State::TrackSelect:
      if (MenuTrack* t = CurrentTrack()) {
        PlayerData::DeductCurrency(t->price);
        t->unlocked = true;
        // The record uses the zero-based index: the fourth track writes 1 under "levelss3".
        Prefs::SetInt(PrefKeys::LevelRecordKey(trackIndex), 1);
      }
      break;
    case State::Customize:
      // The prices are read before Back, which empties the cart.
      PlayerData::DeductCurrency(bodyColPrice + rimPrice + upgradePrice);
      // What was bought stays on the truck: the cart is kept before Back empties it.
      CommitCart();
      Back();
      break;
    case State::VehicleSelect:
      if (MenuVehicle* v = CurrentVehicle()) {
        PlayerData::DeductCurrency(v->price);
        v->unlocked = true;
        // The flag set above lives in memory only; this stores the ownership under the vehicle's
        // resourceName.
        PlayerData::Unlock(v->resourceName);
        Log::Info("vehicle unlocked Name::" + v->resourceName);
      }
      break;
    default:
      break;
  }
  UpdateUI();
  ClosePromptPanel();
}

// ---- the turning model and the bars ----

void MenuManager::RotateVehicle() {
  MenuVehicle* v = CurrentVehicle();
  GameObject* model = v ? v->vehicle.Get() : nullptr;
  // The step scales with frame time, so the speed does not depend on frame rate: rotateSpeed 20
  // over 0.05 seconds with rotateDir -1 turns by -1.
  if (autoRotateVehicles && model) model->transform()->Rotate(Vector3(0, 1, 0), rotateSpeed * Time::deltaTime() * rotateDir);
  if (!rotateVehicleByDrag) return;

  const int touches = Input::touchCount();
  const Touch touch = Input::GetTouch(0);
  if (touches > 0 && touch.phase == TouchPhase::Began) {
    Camera* camera = Camera::main();
    RaycastHit hit;
    if (camera && Physics::Raycast(camera->ScreenPointToRay(touch.position).origin,
                                   camera->ScreenPointToRay(touch.position).direction, hit)) {
      // The ray may strike a child part of the model, so the hit's ancestors are checked as well.
      // A ray that hits nothing changes neither flag.
      if (model && IsWithin(hit.gameObject, model)) {
        autoRotateVehicles = false;
        raycastTarget = true;
      } else {
        raycastTarget = false;
        // _autoRotate says whether turning by itself is wanted at all; autoRotateVehicles is the
        // momentary state, paused while the model is held.
        if (_autoRotate) autoRotateVehicles = true;
      }
    }
  } else if (touches > 0 && (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)) {
    if (raycastTarget) {
      Camera* camera = Camera::main();
      const float x = camera ? camera->ScreenToViewportPoint(Vector3(touch.position.x, touch.position.y, 0)).x : 0.5f;
      // Releasing in the left half of the screen makes the model turn in the positive direction,
      // the right half in the negative. Without a camera x is 0.5, which counts as right.
      rotateDir = x < 0.5f ? 1.0f : -1.0f;
    }
    if (_autoRotate) autoRotateVehicles = true;
    raycastTarget = false;
  } else if (raycastTarget && touches > 0 && touch.phase == TouchPhase::Moved && model) {
    // The drag is applied with its sign reversed: a move of 12 to the right rotates by -12.
    model->transform()->Rotate(Vector3(0, 1, 0), -touch.deltaPosition.x);
  }
}

void MenuManager::StatTargets(float out[4]) {
  const MenuVehicle* v = CurrentVehicle();
  // Without a vehicle all four targets stay zero, so the bars sink to empty.
  out[0] = out[1] = out[2] = out[3] = 0;
  if (!v) return;
  out[0] = v->speed;
  out[1] = v->acceleration;
  out[2] = v->handling;
  out[3] = v->braking;
  // The kit on show: the one in the cart, else the one fitted.
  const int kit = selectedUpgradeID >= 0 ? selectedUpgradeID : TruckLooks::Load(v->resourceName).upgrade;
  for (const PerformanceUpgrade& item : performance) {
    // When no item carries this ID, the vehicle's base figures stand alone.
    if (item.ID != kit) continue;
    for (const VehicleUpgrade& u : item.perVehicle) {
      if (u.vehicle_name != v->resourceName) continue;
      out[0] += u.speed;
      out[1] += u.acceleration;
      out[2] += u.handling;
      out[3] += u.braking;
    }
  }
  // Base plus bonus can pass a full bar: 0.8 and 0.3 make 1.1, which is held at 1.
  for (int i = 0; i < 4; ++i) out[i] = std::clamp(out[i], 0.0f, 1.0f);
}

void MenuManager::LerpStats() {
  float target[4];
  StatTargets(target);
  // Each frame closes a share of the remaining gap: at 0.1 seconds the share is 0.3, so a bar at
  // 0.2 heading for 0.8 moves to 0.38. The clamp stops a frame longer than a third of a second
  // from overshooting.
  const float t = std::clamp(Time::deltaTime() * 3, 0.0f, 1.0f);
  // The order must match the one StatTargets fills: speed, acceleration, handling, braking.
  Image* bars[4] = {speed.Get(), accel.Get(), handling.Get(), braking.Get()};
  for (int i = 0; i < 4; ++i) {
    if (bars[i]) bars[i]->SetFillAmount(bars[i]->fillAmount() + (target[i] - bars[i]->fillAmount()) * t);
  }
}

}  // namespace dm

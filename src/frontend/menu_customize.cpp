// The customisation page: the cart of previewed paint, rims and performance kit, its part of
// the redraw, the revert, and keeping what was bought or applied on the truck (stored).
#include "engine/core/log.h"
#include "frontend/menu_manager.h"
#include "frontend/menu_widgets.h"
#include "frontend/player_data.h"
#include "frontend/truck_looks.h"

namespace dm {

using menu::SetText;
using menu::Show;

namespace {

const BodyColorAndRims* PictureFor(const VisualUpgrade& item, const std::string& vehicle) {
  for (const BodyColorAndRims& p : item.visualUpgrade) {
    if (p.vehicle_name == vehicle) return &p;
  }
  return nullptr;
}

template <class Item>
const Item* FindItem(const std::vector<Item>& items, int id) {
  for (const Item& item : items) {
    if (item.ID == id) return &item;
  }
  return nullptr;
}

}  // namespace

void MenuManager::CustomizePagePart() {
  incartCr = bodyColPrice + rimPrice + upgradePrice;
  Show(colorsPanel, true);
  const bool anySelected = selectedColorID >= 0 || selectedRimID >= 0 || selectedUpgradeID >= 0;
  menu::ShowWidget(apply, incartCr < 1 && anySelected);
  menu::ShowWidget(buy, incartCr > 0);
  SetText(itemPrice, BalanceText(incartCr));
  SetText(menuState, "CUSTOMIZE");
  RefreshItemPrices();
}

// Each choice shows its price, or that the truck already owns it.
void MenuManager::RefreshItemPrices() {
  const MenuVehicle* v = CurrentVehicle();
  if (!v) return;
  const TruckLooks fitted = TruckLooks::Load(v->resourceName);
  auto label = [&](const CustomizeItem& item, TruckLooks::Kind kind, int inCart) {
    if (!item.priceText) return;
    std::string text = BalanceText(item.price);
    if (item.ID == inCart) {
      text = "IN CART";
    } else if (fitted.Get(kind) == item.ID) {
      text = "FITTED";
    } else if (TruckLooks::Owns(v->resourceName, kind, item.ID)) {
      text = "OWNED";
    }
    item.priceText->SetText(text);
  };
  for (const VisualUpgrade& item : bodyColors) label(item, TruckLooks::Kind::BodyColor, selectedColorID);
  for (const VisualUpgrade& item : rimColors) label(item, TruckLooks::Kind::Rims, selectedRimID);
  for (const PerformanceUpgrade& item : performance) label(item, TruckLooks::Kind::Upgrade, selectedUpgradeID);
}

void MenuManager::RevertCustomizationChanges() {
  MenuVehicle* v = CurrentVehicle();
  if (v && lastColTex && v->vehicleBody) v->vehicleBody->mainTexture = lastColTex;
  if (v && lastRimTex && v->VehicleRims) v->VehicleRims->mainTexture = lastRimTex;
  incartCr = bodyColPrice = rimPrice = upgradePrice = 0;
  selectedColorID = selectedRimID = selectedUpgradeID = -1;
  lastColTex.reset();
  lastRimTex.reset();
}

void MenuManager::SelectBodyColor(int id) {
  ButtonSFX();
  MenuVehicle* v = CurrentVehicle();
  const VisualUpgrade* item = FindItem(bodyColors, id);
  if (!v || !item) return;
  const BodyColorAndRims* picture = PictureFor(*item, v->resourceName);
  if (v->vehicleBody && picture && picture->texture) {
    // Only the picture from before the first preview is kept, so a revert goes all the way back.
    if (!lastColTex) lastColTex = v->vehicleBody->mainTexture;
    v->vehicleBody->mainTexture = picture->texture;
  }
  selectedColorID = id;
  bodyColPrice = TruckLooks::Owns(v->resourceName, TruckLooks::Kind::BodyColor, id) ? 0 : item->price;
  UpdateUI();
}

void MenuManager::SelectRims(int id) {
  ButtonSFX();
  MenuVehicle* v = CurrentVehicle();
  const VisualUpgrade* item = FindItem(rimColors, id);
  if (!v || !item) return;
  const BodyColorAndRims* picture = PictureFor(*item, v->resourceName);
  if (v->VehicleRims && picture && picture->texture) {
    if (!lastRimTex) lastRimTex = v->VehicleRims->mainTexture;
    v->VehicleRims->mainTexture = picture->texture;
  }
  selectedRimID = id;
  rimPrice = TruckLooks::Owns(v->resourceName, TruckLooks::Kind::Rims, id) ? 0 : item->price;
  UpdateUI();
}

void MenuManager::SelectUpgrade(int id) {
  ButtonSFX();
  const MenuVehicle* v = CurrentVehicle();
  const PerformanceUpgrade* item = FindItem(performance, id);
  if (!v || !item) return;
  selectedUpgradeID = id;
  upgradePrice = TruckLooks::Owns(v->resourceName, TruckLooks::Kind::Upgrade, id) ? 0 : item->price;
  UpdateUI();
}

// The cart's choices become the truck's: owned, fitted and stored. The previewed pictures stay
// on the materials, so the revert that follows has nothing to put back.
void MenuManager::CommitCart() {
  const MenuVehicle* v = CurrentVehicle();
  if (!v) return;
  TruckLooks looks = TruckLooks::Load(v->resourceName);
  const std::pair<TruckLooks::Kind, int> chosen[] = {{TruckLooks::Kind::BodyColor, selectedColorID},
                                                     {TruckLooks::Kind::Rims, selectedRimID},
                                                     {TruckLooks::Kind::Upgrade, selectedUpgradeID}};
  for (const auto& [kind, id] : chosen) {
    if (id < 0) continue;
    TruckLooks::MarkOwned(v->resourceName, kind, id);
    looks.Set(kind, id);
  }
  looks.Save(v->resourceName);
  Log::Info(Str("Customisation kept on ", v->resourceName, ": paint ", looks.bodyColor, ", rims ", looks.rims, ", kit ",
                looks.upgrade));
  lastColTex.reset();
  lastRimTex.reset();
}

void MenuManager::ApplyCustomization() {
  ButtonSFX();
  incartCr = bodyColPrice + rimPrice + upgradePrice;
  // Only a cart that costs nothing is applied; one with a price goes through Buy.
  if (incartCr > 0) return;
  CommitCart();
  RevertCustomizationChanges();
  UpdateUI();
}

}  // namespace dm

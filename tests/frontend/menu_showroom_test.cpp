// The showroom and the coin purchases: the arrows and their guard, the cards, picking by
// icon, the bars, and buying a vehicle, a track and a cart with both prompt wirings.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "frontend/player_data.h"
#include "frontend/selection_icon.h"
#include "frontend/truck_looks.h"
#include "menu_fixture.h"

namespace dm::test {
namespace {

using State = MenuManager::State;

// Checks that the vehicle index, the model on show, its card and the buttons stay in step, and
// that a purchase turns coins into an owned item. OpenVehiclePage gets there by normal navigation
// with the fades settled. A purchase takes two steps: Buy opens the prompt, and PressAccept fires
// the accept button to confirm it. The chosen vehicle is the static MenuManager::vehicleIndex,
// which tests write directly, while a starting balance has to be in Prefs before the menu is
// created.
class MenuShowroomTest : public MenuTest {
 protected:
  void OpenVehiclePage() {
    CreateMenu();
    SettleFades();
    menu->VehicleSelect();
    SettleFades();
    // A failure here ends this helper only, not the calling test, so the first reported failure is
    // the one to read.
    ASSERT_EQ(menu->state, State::VehicleSelect);
  }
  int ShownModels() const {
    int n = 0;
    // Each active flag adds 0 or 1, so a total of 1 means that exactly one model is on show.
    for (const MenuVehicle& v : menu->menuVehicles) n += v.vehicle->activeSelf();
    return n;
  }
  // Runs the button's listeners directly, with no pointer event and no frame in between.
  void PressAccept() { menu->accept->onClick.Invoke(); }
};

TEST_F(MenuShowroomTest, TheArrowsWrapAndShowOnlyTheCurrentModelAndCard) {
  OpenVehiclePage();
  struct Case {
    int from;
    bool next;
    int to;
  };
  // Six models give indexes 0 to 5: forward from 5 wraps to 0, back from 0 wraps to 5, and the two
  // cases from 2 are plain single steps.
  const Case cases[] = {{5, true, 0}, {0, false, 5}, {2, true, 3}, {2, false, 1}};
  for (const Case& c : cases) {
    MenuManager::vehicleIndex = c.from;
    // Applies the index written by hand, so that the model and card match the starting point
    // before the arrow moves on.
    menu->CycleVehicles();
    // Lets the guard from the previous case's press run out, or the next press would be ignored.
    Simulate(0.9);
    c.next ? menu->NextArrow() : menu->PreviousArrow();
    Simulate(0.5);
    EXPECT_EQ(MenuManager::vehicleIndex, c.to);
    EXPECT_EQ(ShownModels(), 1);
    EXPECT_TRUE(menu->menuVehicles[static_cast<size_t>(c.to)].vehicle->activeSelf());
    // Both directions switch the card, so it always describes the truck on show.
    EXPECT_TRUE(Active(menu->Specs[static_cast<size_t>(c.to)]));
    // No case starts and ends on the same index, so the right side is false each time and the old
    // card has to be hidden.
    EXPECT_TRUE(Active(menu->Specs[static_cast<size_t>(c.from)]) == (c.from == c.to));
    EXPECT_EQ(TextOf(menu->DummyVehicleNameText), "The " + menu->menuVehicles[static_cast<size_t>(c.to)].resourceName);
  }
}

// The first press moves to index 1 and clears ObjClik. The presses at 0.3 s and 0.6 s find it
// cleared and do nothing. After another 0.9 s it is set again, so the next press reaches 2.
TEST_F(MenuShowroomTest, ThreePressesWithinTheGuardMoveOneStep) {
  OpenVehiclePage();
  menu->NextArrow();
  Simulate(0.3);
  menu->NextArrow();
  Simulate(0.3);
  menu->NextArrow();
  EXPECT_EQ(MenuManager::vehicleIndex, 1);
  EXPECT_FALSE(menu->ObjClik);
  Simulate(0.9);
  EXPECT_TRUE(menu->ObjClik);
  menu->NextArrow();
  EXPECT_EQ(MenuManager::vehicleIndex, 2);
}

TEST_F(MenuShowroomTest, TheBarsGlideTowardsTheShownVehicle) {
  OpenVehiclePage();
  menu->UpdateCar(5);
  Simulate(0.1);
  const float early = menu->speed->fillAmount();
  Simulate(3);
  // The bar ends near 0.6. A fill still below 0.55 after 0.1 s shows that it moves over time
  // instead of jumping to its target.
  EXPECT_LT(early, 0.55f);
  EXPECT_NEAR(menu->speed->fillAmount(), 0.6f, 0.01f);
}

TEST_F(MenuShowroomTest, PickingALockedVehicleByIconShowsItsPriceAndTheBuyButton) {
  OpenVehiclePage();
  menu->menuVehicles[3].unlocked = false;
  menu->menuVehicles[3].price = 12500;
  // Two icons stand for vehicles 2 and 3 through LevelNum. Only vehicle 3 was locked above, so the
  // pair covers both lock states.
  GameObject* row = GameObject::Create("Icons");
  GameObject* page = GameObject::Create("season1", row->transform());
  SelectionIcon* icons[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* go = GameObject::Create("UpdateCar" + std::to_string(i + 2), page->transform());
    icons[i] = go->AddComponent<SelectionIcon>();
    icons[i]->LevelNum = i + 2;
    icons[i]->Lock = GameObject::Create("Lock", go->transform());
    icons[i]->Highlite = GameObject::Create("Highlite", go->transform());
  }
  // The new icons need a frame to set their locks from the vehicles.
  Frames(1);
  EXPECT_FALSE(icons[0]->Lock->activeSelf());
  EXPECT_TRUE(icons[1]->Lock->activeSelf());
  // No frame runs after the click, so the index, price, buttons and highlight all have to change
  // within it.
  icons[1]->OnClick();
  EXPECT_EQ(MenuManager::vehicleIndex, 3);
  EXPECT_EQ(TextOf(menu->itemPrice), " 12,500");
  EXPECT_TRUE(WidgetShown(menu->buyVehicleButton));
  EXPECT_FALSE(WidgetShown(menu->customizeButton));
  EXPECT_TRUE(menu->locked->enabled());
  EXPECT_TRUE(icons[1]->Highlite->activeSelf());
  EXPECT_FALSE(icons[0]->Highlite->activeSelf());
}

TEST_F(MenuShowroomTest, BuyingAVehicleAtExactlyTheBalanceLeavesZeroAndKeepsItOwned) {
  // Exactly the price of vehicle 3, so the check on the balance has to accept equality: 4000 -
  // 4000 leaves 0.
  Prefs::SetInt("Currency", 4000);
  OpenVehiclePage();
  menu->menuVehicles[3].unlocked = false;
  // Creation marks the showroom vehicles as owned, so both the flag above and the stored key are
  // put back to make this one buyable.
  Prefs::SetInt("Sidewinder", 0);
  menu->UpdateCar(3);
  menu->Buy();
  ASSERT_TRUE(Active(menu->promptPanel));
  EXPECT_EQ(TextOf(menu->promptTitle), "CONFIRM ACTION");
  EXPECT_EQ(TextOf(menu->promptText), "Do you really want to purchase this vehicle?");
  EXPECT_TRUE(WidgetShown(menu->cancel));
  PressAccept();
  EXPECT_EQ(PlayerData::currency, 0);
  EXPECT_EQ(Prefs::GetInt("Currency"), 0);
  EXPECT_FALSE(Active(menu->promptPanel));
  EXPECT_TRUE(menu->menuVehicles[3].unlocked);
  EXPECT_EQ(Prefs::GetInt("Sidewinder"), 1);
  EXPECT_TRUE(WidgetShown(menu->customizeButton));
  EXPECT_EQ(TextOf(menu->itemPrice), "");
  EXPECT_TRUE(Log::Contains("vehicle unlocked Name::Sidewinder"));
}

TEST_F(MenuShowroomTest, AVehicleThePlayerCannotAffordOpensNoPrompt) {
  Prefs::SetInt("Currency", 3999);
  OpenVehiclePage();
  menu->menuVehicles[3].unlocked = false;
  menu->UpdateCar(3);
  // One coin short of 4000. For a vehicle Buy then does nothing visible, whereas a track the
  // player can't afford brings up a notice.
  menu->Buy();
  EXPECT_FALSE(Active(menu->promptPanel));
  EXPECT_EQ(PlayerData::currency, 3999);
}

TEST_F(MenuShowroomTest, ATrackBelowTheBalanceGivesTheNoticeWithOneButton) {
  Prefs::SetInt("Currency", 100);
  CreateMenu();
  SettleFades();
  menu->TrackSelect();
  SettleFades();
  menu->trackIndex = 27;
  menu->UpdateUI();
  menu->Buy();
  ASSERT_TRUE(Active(menu->promptPanel));
  EXPECT_EQ(TextOf(menu->promptTitle), "NOT ENOUGH CURRENCY");
  EXPECT_EQ(TextOf(menu->promptText), "You do not have enough currency to buy this track");
  EXPECT_FALSE(WidgetShown(menu->cancel));
  // The accept button only closes the notice here: no coins are taken and the track stays locked.
  PressAccept();
  EXPECT_FALSE(Active(menu->promptPanel));
  EXPECT_EQ(PlayerData::currency, 100);
  EXPECT_FALSE(menu->menuTracks[27].unlocked);
}

TEST_F(MenuShowroomTest, ABoughtTrackBecomesPlayableAndStaysSo) {
  Prefs::SetInt("Currency", 10000);
  CreateMenu();
  SettleFades();
  menu->TrackSelect();
  SettleFades();
  menu->trackIndex = 27;  // level 28: price 5600
  menu->UpdateUI();
  menu->Buy();
  EXPECT_EQ(TextOf(menu->promptTitle), "CONFIRM ACTION");
  // 10000 - 5600 leaves 4400. The track on show is now unlocked, so it also becomes the current
  // level, with its reward.
  PressAccept();
  EXPECT_EQ(PlayerData::currency, 4400);
  EXPECT_EQ(Prefs::GetInt("levelss27"), 1);
  EXPECT_FALSE(menu->locked->enabled());
  EXPECT_EQ(MenuManager::CurrentLevel, 28);
  EXPECT_EQ(MenuManager::CurrentLevelReward, 5600);
  Destroy(menu->gameObject());
  Frames(1);
  // The new controller has to restore the purchase from the stored record. Index 26 stays locked,
  // so buying a track doesn't open the one before it.
  CreateMenu();  // a later visit
  EXPECT_TRUE(menu->menuTracks[27].unlocked);
  EXPECT_FALSE(menu->menuTracks[26].unlocked);
}

}  // namespace
}  // namespace dm::test

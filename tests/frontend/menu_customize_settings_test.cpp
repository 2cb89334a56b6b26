// The customisation cart (empty, free and priced carts, what a purchase keeps), the settings
// read at creation and their handlers, and the loading page's hint.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/application.h"
#include "engine/prefs/prefs.h"
#include "frontend/loading_page.h"
#include "frontend/player_data.h"
#include "frontend/truck_looks.h"
#include "menu_fixture.h"

namespace dm::test {
namespace {

using State = MenuManager::State;

// Cart tests share one path to the customise page. A balance must be put in Prefs before
// OpenCustomizePage, because the menu takes it up while it is being created.
class MenuCustomizeTest : public MenuTest {
 protected:
  // Uses BuildMenu rather than CreateMenu so that the paints and kits are in the lists before the
  // menu's first frame. The fades are run out between the page changes. ASSERT_EQ returns from
  // this helper only, not from the test that called it.
  void OpenCustomizePage() {
    BuildMenu();
    // Two paints and a kit per truck: factory (free) and a priced one.
    for (int id = 0; id < 2; ++id) {
      VisualUpgrade paint;
      paint.ID = id;
      paint.name = id == 0 ? "Factory" : "Lava";
      paint.price = id == 0 ? 0 : 1500;
      // Each paint gets a separate texture for each truck, so the tests can tell a repaint by
      // comparing texture handles.
      for (const MenuVehicle& v : menu->menuVehicles) paint.visualUpgrade.push_back({v.resourceName, Texture::Create(4, 4)});
      menu->bodyColors.push_back(paint);
      PerformanceUpgrade kit;
      kit.ID = id;
      kit.price = id == 0 ? 0 : 2000;
      // The first number is the gain that shows up on the first stat bar: Mule goes from 0.1 to
      // 0.3.
      for (const MenuVehicle& v : menu->menuVehicles) kit.perVehicle.push_back({v.resourceName, 0.2f, 0.1f, 0, 0});
      menu->performance.push_back(kit);
    }
    Frames(1);
    SettleFades();
    menu->VehicleSelect();
    SettleFades();
    menu->Customize();
    ASSERT_EQ(menu->state, State::Customize);
  }
};

// Buy asks for confirmation even when nothing is chosen. Accepting then leaves the balance at 0
// and returns to the vehicle page.
TEST_F(MenuCustomizeTest, AnEmptyCartShowsZeroHidesBothButtonsAndBuysNothing) {
  OpenCustomizePage();
  EXPECT_EQ(TextOf(menu->itemPrice), " 0");
  EXPECT_FALSE(WidgetShown(menu->apply));
  EXPECT_FALSE(WidgetShown(menu->buy));
  EXPECT_TRUE(menu->cart->enabled());
  EXPECT_TRUE(Active(menu->vehicleStats));
  EXPECT_EQ(TextOf(menu->menuState), "CUSTOMIZE");
  menu->Buy();
  EXPECT_EQ(TextOf(menu->promptTitle), "CONFIRM ACTION");
  EXPECT_EQ(TextOf(menu->promptText), "Do you really want to make this purchase?");
  // Invoking the click event runs whatever the open prompt has wired to the button, so Buy has to
  // come first.
  menu->accept->onClick.Invoke();
  EXPECT_EQ(PlayerData::currency, 0);
  EXPECT_EQ(menu->state, State::VehicleSelect);
}

// Id 0 is a real choice, unlike the -1 of an empty cart. Its price is 0, so the page offers apply
// instead of buy.
TEST_F(MenuCustomizeTest, AFreeChoiceShowsApplyAndHidesBuy) {
  OpenCustomizePage();
  menu->SelectBodyColor(0);
  EXPECT_EQ(menu->selectedColorID, 0);
  EXPECT_TRUE(WidgetShown(menu->apply));
  EXPECT_FALSE(WidgetShown(menu->buy));
}

// 1499 is one short of the 1500 paint, which pins the edge of the balance check. SetUp zeroes
// PlayerData::currency, so the 1499 read at the end was loaded from Prefs.
TEST_F(MenuCustomizeTest, ACartAboveTheBalanceGivesTheNotice) {
  Prefs::SetInt("Currency", 1499);
  OpenCustomizePage();
  // Taken before the preview, since selecting a paint replaces mainTexture on the truck's own
  // material.
  const TexturePtr factory = menu->menuVehicles[0].vehicleBody->mainTexture;
  menu->SelectBodyColor(1);
  EXPECT_EQ(TextOf(menu->itemPrice), " 1,500");
  EXPECT_TRUE(WidgetShown(menu->buy));
  menu->Buy();
  EXPECT_EQ(TextOf(menu->promptTitle), "NOT ENOUGH CURRENCY");
  EXPECT_EQ(TextOf(menu->promptText), "You do not have enough currency to make this purchase");
  // The notice leaves nothing to decide, so accept is its only button.
  EXPECT_FALSE(WidgetShown(menu->cancel));
  menu->accept->onClick.Invoke();
  EXPECT_EQ(PlayerData::currency, 1499);
  // Closing any prompt empties the cart and puts the old paint back.
  EXPECT_EQ(menu->selectedColorID, -1);
  EXPECT_EQ(menu->menuVehicles[0].vehicleBody->mainTexture, factory);
}

// Back without a purchase must undo both halves of a preview: the texture on the truck and the sum
// in the cart.
TEST_F(MenuCustomizeTest, LeavingThePageRevertsThePreview) {
  OpenCustomizePage();
  const TexturePtr factory = menu->menuVehicles[0].vehicleBody->mainTexture;
  menu->SelectBodyColor(1);
  EXPECT_NE(menu->menuVehicles[0].vehicleBody->mainTexture, factory);
  menu->Back();
  EXPECT_EQ(menu->menuVehicles[0].vehicleBody->mainTexture, factory);
  EXPECT_EQ(menu->incartCr, 0);
  EXPECT_EQ(menu->state, State::VehicleSelect);
}

// Paint 1500 plus kit 2000 makes a cart of 3500, and 5000 - 3500 leaves 1500. The looks are then
// loaded from storage by truck name, which shows that the purchase was saved and not just
// displayed.
TEST_F(MenuCustomizeTest, ABoughtCartStaysOnTheTruckAndIsStored) {
  Prefs::SetInt("Currency", 5000);
  OpenCustomizePage();
  const TexturePtr lava = menu->bodyColors[1].visualUpgrade[0].texture;
  menu->SelectBodyColor(1);
  menu->SelectUpgrade(1);
  EXPECT_EQ(menu->incartCr, 3500);
  float bars[4];
  // StatTargets fills four floats. Slot 0 is speed: Mule's own 0.1 plus the kit's 0.2.
  menu->StatTargets(bars);
  EXPECT_NEAR(bars[0], 0.1f + 0.2f, 1e-5f);  // the kit shows on the bars while previewed
  menu->Buy();
  menu->accept->onClick.Invoke();
  EXPECT_EQ(PlayerData::currency, 1500);
  EXPECT_EQ(menu->state, State::VehicleSelect);
  EXPECT_EQ(menu->menuVehicles[0].vehicleBody->mainTexture, lava);
  const TruckLooks looks = TruckLooks::Load("Mule");
  EXPECT_EQ(looks.bodyColor, 1);
  EXPECT_EQ(looks.upgrade, 1);
  EXPECT_TRUE(TruckLooks::Owns("Mule", TruckLooks::Kind::BodyColor, 1));
  // Ownership is kept per truck: the same paint id bought for Mule is still unowned on Roadrunner.
  EXPECT_FALSE(TruckLooks::Owns("Roadrunner", TruckLooks::Kind::BodyColor, 1));
  // An owned choice costs nothing the next time.
  menu->Customize();
  menu->SelectBodyColor(1);
  EXPECT_EQ(menu->incartCr, 0);
  EXPECT_TRUE(WidgetShown(menu->apply));
}

// The fixture wipes Prefs before each test, so anything a test wants the menu to read must be
// stored before the menu's first frame.
class MenuSettingsTest : public MenuTest {};

TEST_F(MenuSettingsTest, AFreshInstallShowsFullVolumeTouchSteeringAndNoAutoAcceleration) {
  CreateMenu();
  EXPECT_FLOAT_EQ(menu->masterVolume->value(), 1.0f);
  EXPECT_TRUE(menu->mobileTouchSteer->isOn());
  EXPECT_FALSE(menu->mobileTiltSteer->isOn());
  EXPECT_FALSE(menu->mobileSteeringWheel->isOn());
  EXPECT_FALSE(menu->mobileAutoAcceleration->isOn());
  EXPECT_FALSE(Prefs::HasKey("MasterVolume"));  // reading the settings writes nothing back
}

TEST_F(MenuSettingsTest, StoredSettingsAreShownAndTheStoredSteeringModeIsKept) {
  Prefs::SetFloat("MasterVolume", 0.25f);
  Prefs::SetString("PlayerName", "Dusty");
  Prefs::SetString("AutoAcceleration", "True");
  Prefs::SetString("MobileControlType", "Steer");
  CreateMenu();
  EXPECT_FLOAT_EQ(menu->masterVolume->value(), 0.25f);
  EXPECT_EQ(menu->playerName->text(), "Dusty");
  EXPECT_TRUE(menu->mobileAutoAcceleration->isOn());
  EXPECT_TRUE(menu->mobileSteeringWheel->isOn());
  EXPECT_FALSE(menu->mobileTouchSteer->isOn());
  // Setting the toggles to the stored mode must not fire a handler that writes a different mode
  // over it.
  EXPECT_EQ(Prefs::GetString("MobileControlType"), "Steer");
}

// Each switch is checked on both sides: the string in Prefs and the toggle that has to give way.
// Touch is the mode a fresh install starts with.
TEST_F(MenuSettingsTest, TheSteeringTogglesKeepExactlyOneModeSelected) {
  CreateMenu();
  menu->mobileTiltSteer->SetIsOn(true);
  EXPECT_EQ(Prefs::GetString("MobileControlType"), "Tilt");
  EXPECT_FALSE(menu->mobileTouchSteer->isOn());
  menu->mobileTiltSteer->SetIsOn(false);  // switching tilt off leaves it selected
  EXPECT_TRUE(menu->mobileTiltSteer->isOn());
  EXPECT_EQ(Prefs::GetString("MobileControlType"), "Tilt");
  menu->mobileSteeringWheel->SetIsOn(true);
  EXPECT_EQ(Prefs::GetString("MobileControlType"), "Steer");
  EXPECT_FALSE(menu->mobileTiltSteer->isOn());
}

TEST_F(MenuSettingsTest, HandlersStoreVolumeNameAndAutoAcceleration) {
  int applied = 0;
  BuildMenu();
  // Hooked up before the first frame, so the count covers creation too. A final 1 means that
  // reading the settings did not apply the volume, and SetValue applied it once.
  menu->links.applyVolume = [&] { ++applied; };
  Frames(1);
  menu->masterVolume->SetValue(0.4f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MasterVolume"), 0.4f);
  EXPECT_EQ(applied, 1);
  // The text is set silently and the event is raised by hand, so the handler runs once with an
  // empty name.
  menu->playerName->SetTextWithoutNotify("");
  menu->playerName->onEndEdit.Invoke("");
  EXPECT_TRUE(Prefs::HasKey("PlayerName"));
  // The fallback "unset" tells a stored empty name from a missing one.
  EXPECT_EQ(Prefs::GetString("PlayerName", "unset"), "");
  menu->mobileAutoAcceleration->SetIsOn(true);
  EXPECT_EQ(Prefs::GetString("AutoAcceleration"), "True");
  menu->mobileAutoAcceleration->SetIsOn(false);
  EXPECT_EQ(Prefs::GetString("AutoAcceleration"), "False");
}

TEST_F(MenuSettingsTest, TheGraphicsLevelIsStoredWhileTheEngineStaysLowAndIsReplacedAtCreation) {
  CreateMenu();
  menu->graphicLevel->SetValue(2);
  EXPECT_EQ(Prefs::GetInt("GraphicLevel"), 2);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  struct Case {
    int memoryMb;
    int level;
  };
  // The sizes sit on both sides of each step: above 600 MB gives level 2, 257 to 600 gives 1, and
  // 256 or less gives 0.
  for (const Case c : {Case{2048, 2}, Case{601, 2}, Case{600, 1}, Case{257, 1}, Case{256, 0}}) {
    SystemInfo::SetGraphicsMemorySize(c.memoryMb);
    Prefs::SetInt("GraphicLevel", 2 - c.level);
    // The frame lets the old menu go before the next one is built. CreateMenu then makes a new set
    // of widgets and reads the memory size again.
    Destroy(menu->gameObject());
    Frames(1);
    CreateMenu();
    EXPECT_EQ(Prefs::GetInt("GraphicLevel"), c.level) << c.memoryMb << " MB";
  }
}

TEST_F(MenuSettingsTest, ThePrivacyPolicyOpensInTheBrowser) {
  CreateMenu();
  // Counted from here because the list may already hold addresses opened earlier.
  const size_t before = Application::openedUrls().size();
  menu->privacyPolicy();
  ASSERT_EQ(Application::openedUrls().size(), before + 1);
  EXPECT_EQ(Application::openedUrls().back(), menu->privacyPolicyUrl);
}

class LoadingPageTest : public EngineTest {};

// The page is inactive while the component is added, so its text and hints are set before the
// first showing. The empty string counts as a hint like the others.
TEST_F(LoadingPageTest, EachShowingDrawsAHintFromTheList) {
  GameObject* page = GameObject::Create("loadingPanel");
  page->SetActive(false);
  auto* hint = GameObject::Create("Hint_txt")->AddComponent<Text>();
  auto* loading = page->AddComponent<LoadingPage>();
  loading->Hint_txt = hint;
  loading->HelpText = {"a", "b", "c", ""};
  std::set<std::string> seen;
  // With even draws among four hints, the chance of missing one in 80 showings is about 4 *
  // 0.75^80, or 4 in ten billion.
  for (int i = 0; i < 80; ++i) {
    page->SetActive(true);
    seen.insert(hint->text());
    page->SetActive(false);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c", ""}));
}

}  // namespace
}  // namespace dm::test

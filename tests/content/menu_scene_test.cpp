// The menu scene as built from the tables: every field of the controller filled with an object
// named after it, the showroom trucks wearing their stored looks, the catalogue's effect on a
// truck's figures, and the track previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/menu/menu_scene.h"
#include "content/promo/first_scene.h"
#include "content/track/race_scene_setup.h"
#include "content/track/race_scenes.h"
#include "content/menu/track_preview.h"
#include "content/menu/truck_catalogue.h"
#include "engine/core/game_object.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "race/car_controller.h"
#include "race/data_loader.h"
#include "race/race_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine_fixture.h"
#include "frontend/menu_manager.h"
#include "frontend/truck_looks.h"

namespace dm::test {
namespace {

// Base for the fixtures further down as well. The scene is left to the tests, because some must
// store looks before it is built.
class MenuSceneTest : public EngineTest {
 protected:
  // Stored values must be gone before a test builds its scene; a paint saved by one test could
  // otherwise turn up on a truck in the next.
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::Close();
    Prefs::DeleteAll();
  }
  void TearDown() override {
    Prefs::DeleteAll();
    EngineTest::TearDown();
  }
};

// Gives the name of the object behind a reference. An unset one yields "<missing>", so the
// comparison fails with a readable text instead of following an empty reference. The type is
// tested at compile time because a GameObject has the name itself, while a component gets it from
// the object it sits on.
template <class T>
std::string NameOf(const Ref<T>& ref) {
  if (!ref) return "<missing>";
  if constexpr (std::is_same_v<T, GameObject>) {
    return ref->name();
  } else {
    return ref->gameObject()->name();
  }
}

// The scene is assembled in code, so nothing but this test ties a controller field to its widget.
// A field left unset, or given a neighbour's widget, shows up as a wrong name.
TEST_F(MenuSceneTest, EveryWidgetTheControllerHoldsIsThereAndNamedAfterItsField) {
  content::BuildMenuScene();
  Frames(1);
  ASSERT_TRUE(MenuManager::mee);
  MenuManager& m = *MenuManager::mee.Get();
  // Each pair holds the name found and the field's name. A new widget field on the controller
  // needs a pair here, as the list does not grow by itself.
  const std::pair<std::string, std::string> named[] = {
      {NameOf(m.mainPanel), "mainPanel"},       {NameOf(m.vehicleSelectPanel), "vehicleSelectPanel"},
      {NameOf(m.trackSelectPanel), "trackSelectPanel"}, {NameOf(m.customizePanel), "customizePanel"},
      {NameOf(m.settingsPanel), "settingsPanel"}, {NameOf(m.loadingPanel), "loadingPanel"},
      {NameOf(m.promptPanel), "promptPanel"},   {NameOf(m.vehicleStats), "vehicleStats"},
      {NameOf(m.particle), "particle"},         {NameOf(m.QuickLock), "QuickLock"},
      {NameOf(m.MainMenuCamera), "MainMenuCamera"}, {NameOf(m.SecondCamera), "SecondCamera"},
      {NameOf(m.playerCurrency), "playerCurrency"}, {NameOf(m.LS_Currency), "LS_Currency"},
      {NameOf(m.Settings_Currency), "Settings_Currency"}, {NameOf(m.menuState), "menuState"},
      {NameOf(m.loadingBar), "loadingBar"},     {NameOf(m.promptTitle), "promptTitle"},
      {NameOf(m.promptText), "promptText"},     {NameOf(m.accept), "accept"},
      {NameOf(m.cancel), "cancel"},             {NameOf(m.itemPrice), "itemPrice"},
      {NameOf(m.locked), "locked"},             {NameOf(m.cart), "cart"},
      {NameOf(m.nextArrow), "nextArrow"},       {NameOf(m.prevArrow), "prevArrow"},
      {NameOf(m.screenFade), "screenFade"},     {NameOf(m.trackImage), "trackImage"},
      {NameOf(m.trackName), "trackName"},       {NameOf(m.raceType), "raceType"},
      {NameOf(m.lapCount), "lapCount"},         {NameOf(m.aiCount), "aiCount"},
      {NameOf(m.Levelrewardtxt), "Levelrewardtxt"}, {NameOf(m.bestTime), "bestTime"},
      {NameOf(m.trackLength), "trackLength"},   {NameOf(m.buyTrackButton), "buyTrackButton"},
      {NameOf(m.vehicleName), "vehicleName"},   {NameOf(m.buyVehicleButton), "buyVehicleButton"},
      {NameOf(m.customizeButton), "customizeButton"}, {NameOf(m.speed), "speed"},
      {NameOf(m.accel), "accel"},               {NameOf(m.handling), "handling"},
      {NameOf(m.braking), "braking"},           {NameOf(m.DummyVehicleNameText), "DummyVehicleNameText"},
      {NameOf(m.apply), "apply"},               {NameOf(m.buy), "buy"},
      {NameOf(m.colorsPanel), "colorsPanel"},   {NameOf(m.playerName), "playerName"},
      {NameOf(m.masterVolume), "masterVolume"}, {NameOf(m.graphicLevel), "graphicLevel"},
      {NameOf(m.mobileTouchSteer), "mobileTouchSteer"}, {NameOf(m.mobileTiltSteer), "mobileTiltSteer"},
      {NameOf(m.mobileAutoAcceleration), "mobileAutoAcceleration"},
      {NameOf(m.mobileSteeringWheel), "mobileSteeringWheel"},
  };
  // EXPECT rather than ASSERT, so that one run reports all the fields that are wrong.
  for (const auto& [actual, field] : named) EXPECT_EQ(actual, field);
  // Buttons are named after the operations they call (those of the main page are shown).
  for (const char* op : {"VehicleSelect", "quickrace", "ShowRewarded", "MoreGames", "Achievments", "LeaderBoard",
                         "Settings"}) {
    EXPECT_NE(GameObject::Find(op), nullptr) << op;
  }
  // Exactly six, where the truck table test accepts six or more: a seventh truck passes there and
  // fails here until the count is raised.
  ASSERT_EQ(m.menuVehicles.size(), 6u);
  ASSERT_EQ(m.menuTracks.size(), 30u);
  for (const MenuTrack& t : m.menuTracks) EXPECT_TRUE(t.image) << t.sceneName;
  EXPECT_EQ(m.Specs.size(), 6u);
  // One swatch for each paint on offer, so that a swatch's index can serve as the paint's index.
  EXPECT_EQ(m.bodyColors.size(), content::PaintChoices().size());
  EXPECT_EQ(m.state, MenuManager::State::Main);
  EXPECT_TRUE(m.menuVehicles[0].vehicle->activeSelf());
}

TEST_F(MenuSceneTest, TheShowroomTrucksWearTheirStoredPaintAndRims) {
  TruckLooks looks;
  looks.bodyColor = 2;  // Lava Red
  looks.rims = 1;       // Chrome
  // Looks are stored per truck under its resource name, and this has to happen before the scene is
  // built, since the trucks are dressed during the build.
  looks.Save("Roadrunner");
  content::BuildMenuScene();
  Frames(1);
  const MenuVehicle& v = MenuManager::mee->menuVehicles[1];
  // Index 1 depends on the order of the truck table. If the rows move, the test stops here instead
  // of reporting a wrong colour on another truck.
  ASSERT_EQ(v.resourceName, "Roadrunner");
  ASSERT_TRUE(v.vehicleBody && v.vehicleBody->mainTexture);
  // One pixel of the body texture stands for the paint. The expected red is 204 / 255 = 0.8, and
  // the tolerance of 0.02 allows about five steps of 255 for rounding.
  const Color paint = v.vehicleBody->mainTexture->GetPixel(2, 2);
  EXPECT_NEAR(paint.r, 204 / 255.0f, 0.02f);
  EXPECT_NEAR(paint.g, 44 / 255.0f, 0.02f);
  ASSERT_TRUE(v.VehicleRims->mainTexture);
  // Chrome is judged by its brightness alone: a blue share above 0.7, with no exact colour asked
  // for.
  EXPECT_GT(v.VehicleRims->mainTexture->GetPixel(1, 2).b, 0.7f);
}

// Kit 3 adds 25 percent torque and 12 percent top speed: 1000 becomes 1250 and 100 becomes 112.
// WithKit returns changed settings and leaves its argument alone, which is why the same truck can
// be used for every call.
TEST_F(MenuSceneTest, AKitRaisesTheFiguresItNamesAndTheBarsFollow) {
  content::TruckSettings truck;
  truck.engineTorque = 1000;
  truck.topSpeed = 100;
  const content::TruckSettings race = content::WithKit(truck, 3);
  EXPECT_FLOAT_EQ(race.engineTorque, 1250);
  EXPECT_FLOAT_EQ(race.topSpeed, 112);
  EXPECT_FLOAT_EQ(content::WithKit(truck, 0).engineTorque, 1000);
  EXPECT_FLOAT_EQ(content::WithKit(truck, 99).engineTorque, 1000);  // an unknown kit fits nothing
  EXPECT_GT(content::ComputeShowroomStats(race).speed, content::ComputeShowroomStats(truck).speed);
}

// The layout is a rectangle of 400 by 200 around the origin, so the centre pixel of the picture
// falls on the ground inside the lap and serves as the reference colour.
TEST_F(MenuSceneTest, ATrackPreviewDrawsTheLapWithItsStartLine) {
  content::TrackLayout layout;
  layout.name = "Square";
  layout.points = {{-200, 0, -100}, {200, 0, -100}, {200, 0, 100}, {-200, 0, 100}};
  const TexturePtr picture = content::DrawTrackPreview(layout, 256, 144);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 256);
  // The middle of the lap is open ground; somewhere along the lap the picture is road, and the
  // start line shows both black and white squares.
  const Color middle = picture->GetPixel(128, 72);
  int differing = 0, black = 0, white = 0;
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 256; ++x) {
      const Color c = picture->GetPixel(x, y);
      // A pixel counts as different when its red and green together are more than 0.2 away from
      // the ground's. The bool adds 1 or 0 to the count.
      differing += std::abs(c.r - middle.r) + std::abs(c.g - middle.g) > 0.2f;
      // Black and white need all three channels almost at their limit, which keeps ordinary road
      // and ground shades out of the two counts.
      black += c.r < 0.01f && c.g < 0.01f && c.b < 0.01f;
      white += c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
    }
  }
  // The picture has 36,864 pixels, so 500 is a little over one percent: enough to show a drawn lap
  // without fixing the width of the road.
  EXPECT_GT(differing, 500);
  EXPECT_GT(black, 4);
  EXPECT_GT(white, 4);
}

}  // namespace
}  // namespace dm::test

namespace dm::test {
namespace {

// What a mouse press at the centre of each button reaches: the button itself on every page,
// with the promotion pages of the menu scene in place too.
class MenuPointerTest : public MenuSceneTest {
 protected:
  // Walks from the object hit up through its parents, because the pointer may land on a label or
  // icon inside the button. A press that hits nothing gives a null object, the loop does not run
  // and the answer is false.
  static bool Within(const GameObject* hit, const GameObject* button) {
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
      if (t->gameObject() == button) return true;
    }
    return false;
  }
  // Every active button under the menu's canvas that the pointer cannot reach at its centre.
  std::vector<std::string> Unreachable() {
    // Entries have the form "name (hit other)", which tells what is in the way. Tests compare
    // against these exact strings, so the format cannot change on its own.
    std::vector<std::string> out;
    // Only buttons under this canvas are tested, but the raycast is not limited to it, so
    // something on another canvas that covers them is found as well.
    GameObject* canvas = GameObject::Find("MenuCanvas");
    for (Button* b : canvas->GetComponentsInChildren<Button>()) {
      const Rect r = b->GetComponent<RectTransform>()->screenRect();
      const Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
      GameObject* hit = EventSystem::Raycast(centre);
      if (!Within(hit, b->gameObject())) out.push_back(b->gameObject()->name() + " (hit " + (hit ? hit->name() : "nothing") + ")");
    }
    return out;
  }
};

TEST_F(MenuPointerTest, EveryButtonOfEveryPageTakesTheMouseAtItsCentre) {
  content::BuildMenuScene();
  // The promotion pages are built too because they share the screen with the menu and could lie
  // over its buttons.
  content::BuildMenuPromoPages();
  Frames(1);
  MenuManager& m = *MenuManager::mee.Get();
  // The promotional panels of the menu come and go on their own; they are not under test here.
  GameObject::Find("MenuPromoCanvas")->SetActive(false);
  Simulate(2);  // the opening fade
  using State = MenuManager::State;
  for (State page : {State::Main, State::VehicleSelect, State::TrackSelect, State::Customize, State::Settings}) {
    // The page is set directly and UpdateUI brings the panels in line with it. This skips the fade
    // that a button press would start, so a single frame is enough before measuring.
    m.state = page;
    m.UpdateUI();
    Frames(1);
    std::vector<std::string> blocked = Unreachable();
    // The settings page dims everything under it, the title bar's settings button too.
    if (page == State::Settings) std::erase(blocked, std::string("Settings (hit settingsPanel)"));
    // Comparing with an empty list, rather than checking for emptiness, makes a failure print the
    // names of the blocked buttons.
    EXPECT_EQ(blocked, std::vector<std::string>{}) << MenuManager::StateName(page);
  }
  // The prompt is modal: its two buttons take the pointer, the page's do not.
  m.state = State::VehicleSelect;
  // The page must be laid out before the prompt opens, so that there are buttons underneath for it
  // to cover.
  m.UpdateUI();
  m.CreatePromptPanel("CONFIRM ACTION", "Do you really want to purchase this vehicle?");
  Frames(1);
  const std::vector<std::string> blocked = Unreachable();
  for (const std::string& name : blocked) {
    // rfind with position 0 tests whether the name starts with the word. Neither of the prompt's
    // own buttons may be among the blocked ones.
    EXPECT_TRUE(name.rfind("accept", 0) != 0 && name.rfind("cancel", 0) != 0) << name;
  }
  // Without this check an empty list would pass the loop above, even if the prompt covered
  // nothing.
  EXPECT_NE(std::find(blocked.begin(), blocked.end(), "TrackSelect (hit promptPanel)"), blocked.end());
}

// The plate is measured against the text itself and not its box, which may be much wider than a
// short title.
TEST_F(MenuPointerTest, ThePageTitleSitsOnADarkPlateAsWideAsItselfAndAnEmptyTitleHasNone) {
  content::BuildMenuScene();
  Frames(1);
  MenuManager& m = *MenuManager::mee.Get();
  auto* plate = GameObject::Find("menuStatePlate")->GetComponent<Image>();
  EXPECT_FALSE(plate->enabled()) << "the main page has no title";
  using State = MenuManager::State;
  for (State page : {State::VehicleSelect, State::TrackSelect, State::Customize}) {
    m.state = page;
    m.UpdateUI();
    Frames(1);
    const Text& title = *m.menuState;
    // A page without a title has no plate, so the measurements below would mean nothing for it.
    ASSERT_FALSE(title.text().empty()) << MenuManager::StateName(page);
    EXPECT_TRUE(plate->enabled()) << title.text();
    const Rect under = plate->GetComponent<RectTransform>()->screenRect();
    const Rect box = title.GetComponent<RectTransform>()->screenRect();
    // preferredWidth is in canvas units while the screen rectangles are in pixels, so widths and
    // margins are multiplied by the scale. For a title 300 wide at scale 1, the plate must end
    // between 300 and 340 pixels from the left edge of the text box.
    const float scale = title.GetComponent<RectTransform>()->canvas()->scaleFactor();
    EXPECT_LT(under.x, box.x) << title.text();
    EXPECT_GT(under.xMax(), box.x + title.preferredWidth() * scale) << title.text();
    EXPECT_LT(under.xMax(), box.x + title.preferredWidth() * scale + 40 * scale) << title.text() << ": no wider than it";
  }
}

TEST_F(MenuPointerTest, AMousePressOnPlayOpensTheShowroomAndTheFadeHoldsThePointer) {
  content::BuildMenuScene();
  Frames(1);
  MenuManager& m = *MenuManager::mee.Get();
  // Sends press and release to the same point, which makes a click. Both go straight to the event
  // system, so the position is looked up each time and the named button must be active at that
  // moment.
  auto press = [](const char* name) {
    const Rect r = GameObject::Find(name)->GetComponent<RectTransform>()->screenRect();
    const Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    EventSystem::PointerDown(0, centre);
    EventSystem::PointerUp(0, centre);
  };
  press("VehicleSelect");  // the opening fade still covers the page: the press is held
  EXPECT_EQ(m.state, MenuManager::State::Main);
  // Two seconds let the opening fade finish; the same press then gets through.
  Simulate(2);
  press("VehicleSelect");
  EXPECT_EQ(m.state, MenuManager::State::VehicleSelect);
  // The state changes with the press, but the panel is only checked after the transition has had
  // time to run. The next press also has to wait for it, as a fade holds the pointer.
  Simulate(3);
  EXPECT_TRUE(m.vehicleSelectPanel->activeSelf());
  press("nextArrow");
  // The index is static and does not belong to one controller, so the result is 1 only because the
  // selection stood at 0 before the arrow was pressed.
  EXPECT_EQ(MenuManager::vehicleIndex, 1);
}

}  // namespace
}  // namespace dm::test

namespace dm::test {
namespace {

class ShowroomDragTest : public MenuSceneTest {};

// Touches go through the scripted input and are seen by the menu when the next frame runs, hence a
// frame after every begin, move and end.
TEST_F(ShowroomDragTest, ADragOnTheModelTurnsItAndHoldsTheAutoTurnUntilRelease) {
  content::BuildMenuScene();
  Frames(1);
  MenuManager& m = *MenuManager::mee.Get();
  Simulate(1.5);
  m.VehicleSelect();
  Simulate(3);
  ASSERT_TRUE(m.SecondCamera->activeSelf());
  // The camera is taken after the showroom has opened, as the menu uses a different one and the
  // screen positions below depend on it.
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  GameObject* model = m.menuVehicles[0].vehicle.Get();
  // A point one unit above the model's origin is projected onto the screen, to put the finger on
  // the truck itself.
  const Vector3 onModel = camera->WorldToScreenPoint(model->transform()->position() + Vector3(0, 1.0f, 0));

  // A press on empty space (the sky over the back wall hits nothing) changes nothing.
  ScriptedInput::TouchBegin(0, {20, static_cast<float>(camera->pixelHeight()) - 20});
  Frames(1);
  EXPECT_TRUE(m.autoRotateVehicles);
  EXPECT_FALSE(m.raycastTarget);
  ScriptedInput::TouchEnd(0);
  Frames(2);

  ScriptedInput::TouchBegin(0, {onModel.x, onModel.y});
  Frames(1);
  EXPECT_FALSE(m.autoRotateVehicles);
  EXPECT_TRUE(m.raycastTarget);
  // The angle is read after the frame that handled the press. By then the auto-turn is off, so the
  // difference below comes from the drag alone.
  const float before = model->transform()->eulerAngles().y;
  ScriptedInput::TouchMove(0, {onModel.x + 30, onModel.y});
  Frames(1);
  float turned = model->transform()->eulerAngles().y - before;
  // Angles wrap at 360, so the difference may come out on the wrong side: from 10 to 340 it is
  // 330, and taking off 360 gives the true -30.
  if (turned > 180) turned -= 360;
  if (turned < -180) turned += 360;
  EXPECT_NEAR(turned, -30, 1.0f);  // one degree per pixel, against the finger
  // Released on the left half: the auto-turn goes on, in the positive direction.
  ScriptedInput::TouchMove(0, {100, onModel.y});
  Frames(1);
  ScriptedInput::TouchEnd(0);
  Frames(1);
  EXPECT_TRUE(m.autoRotateVehicles);
  EXPECT_FALSE(m.raycastTarget);
  // The direction comes from where the finger was lifted, x = 100 on the left half, and not from
  // the way it was moving.
  EXPECT_EQ(m.rotateDir, 1);
}

}  // namespace
}  // namespace dm::test

namespace dm::test {
namespace {

// Scene registrations outlast a single scene, so they are removed here; otherwise a later test
// could load a race scene it never registered.
class RaceLooksTest : public MenuSceneTest {
 protected:
  void TearDown() override {
    SceneManager::ClearRegistrations();
    MenuSceneTest::TearDown();
  }
};

// Player and opponent trucks are built from the same table, so the stored looks must reach only
// the player's. The same model is compared on both sides to show that.
TEST_F(RaceLooksTest, ThePlayersTruckRacesWithWhatWasBoughtForItAndTheOpponentsDoNot) {
  TruckLooks looks;
  looks.bodyColor = 3;  // Racing Blue
  looks.upgrade = 3;    // Race kit: engine torque +25 %
  looks.Save("Warlord");
  // Saving the looks and registering the scenes both come before LoadScene, which builds the
  // trucks.
  content::RegisterRaceScenes(content::FillRaceScene);
  ASSERT_TRUE(SceneManager::LoadScene("DustBowl"));
  Frames(1);
  auto* loader = GameObject::FindObjectOfType<DataLoader>(true);
  auto* director = GameObject::FindObjectOfType<RaceManager>(true);
  ASSERT_TRUE(loader && director);
  ASSERT_EQ(loader->PlayerTrucks.size(), 6u);
  // This stays 0 if the table has no truck of that name, and the opponent's torque check then
  // fails.
  float factoryTorque = 0;
  for (const content::TruckSettings& t : content::LoadTruckTable()) {
    if (t.resourceName == "Warlord") factoryTorque = t.engineTorque;
  }
  // Index 5 is the sixth truck in both lists, the Warlord. A changed table order would compare the
  // wrong trucks.
  GameObject* player = loader->PlayerTrucks[5].Get();
  GameObject* opponent = director->opponentCars[5].Get();
  // The race kit multiplies the table's torque by 1.25. The opponent below must have the table's
  // figure unchanged.
  EXPECT_FLOAT_EQ(player->GetComponent<Car_Controller>()->engineTorque, factoryTorque * 1.25f);
  EXPECT_FLOAT_EQ(opponent->GetComponent<Car_Controller>()->engineTorque, factoryTorque);
  // Reads the paint from the first material of the child named "Body", so that name and the order
  // of the materials matter.
  auto paintOf = [](GameObject* truck) {
    auto* body = truck->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>();
    return body->materials.front()->mainTexture->GetPixel(2, 2);
  };
  // The red channel alone tells the two apart: 34 / 255 is about 0.13 for the blue, and 226 / 255
  // about 0.89 for the white.
  EXPECT_NEAR(paintOf(player).r, 34 / 255.0f, 0.02f);
  EXPECT_NEAR(paintOf(opponent).r, 226 / 255.0f, 0.02f);  // the Warlord's own white
}

}  // namespace
}  // namespace dm::test

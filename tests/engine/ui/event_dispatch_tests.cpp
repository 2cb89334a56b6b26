// Pointer dispatch: clicks, presses that slide off, drags with positions and deltas,
// several fingers, tints, blocked and vanishing widgets, and clicks by name.
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/toggle.h"
#include "ui_test.h"

namespace dm::test {
namespace {

// Feeds scripted pointer presses, moves and releases at screen points to the event system and
// checks what the widgets under them hear. The plain tests share one list of clicks, filled by the
// buttons' listeners, while tests of finer events hang an EventTrigger on a box and log what
// arrives. A gesture runs in order: down, moves, up, all with the same pointer id. The
// parameterised suite breaks into that order from within a handler, then repeats the gesture
// undisturbed to show that nothing was left behind.
class Dispatch : public UiTest {
 protected:
  // The corner is the lower-left one, with y going up. A default-sized button at {100, 100} covers
  // x 100 to 300 and y 100 to 180, so {150, 140} lands on it.
  Button* MakeButton(const std::string& name, Vector2 corner, Vector2 size = {200, 80}) {
    Button* b = UiBuilder::CreateButton(name, root(), name);
    b->GetComponent<RectTransform>()->Place({0, 0}, corner, size);
    // The name is captured by copy because the parameter is a reference that may be gone by the
    // time the click comes.
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // Repeats are kept, so comparing with a one-entry list also proves there was no second click.
  std::vector<std::string> clicks;
};

TEST_F(Dispatch, PressAndReleaseOnAButtonClicksOnce) {
  MakeButton("Play", {100, 100});
  EventSystem::PointerDown(0, {150, 140});
  EXPECT_TRUE(clicks.empty());  // not on the press
  EventSystem::PointerUp(0, {160, 130});
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(Dispatch, APressThatSlidesOffDoesNotClick) {
  Button* play = MakeButton("Play", {100, 100});
  MakeButton("Back", {400, 100});
  EventSystem::PointerDown(0, {150, 140});
  EXPECT_EQ(play->currentState(), Selectable::State::Pressed);
  EventSystem::PointerMove(0, {450, 140});  // over another button
  EXPECT_EQ(play->currentState(), Selectable::State::Normal);
  EventSystem::PointerUp(0, {450, 140});
  EXPECT_TRUE(clicks.empty()) << "neither the pressed button nor the one under the release";

  // Sliding off and back on before letting go still counts.
  EventSystem::PointerDown(0, {150, 140});
  // This point is above both buttons, which end at y 180, so the pointer is over neither.
  EventSystem::PointerMove(0, {600, 600});
  EventSystem::PointerMove(0, {160, 140});
  EventSystem::PointerUp(0, {160, 140});
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(Dispatch, TintFollowsHoverPressAndInteractable) {
  Button* b = MakeButton("Play", {100, 100});
  Graphic* g = b->targetGraphic.Get();
  ASSERT_NE(g, nullptr);
  EventSystem::PointerMove(EventSystem::kMousePointer, {150, 140});
  EXPECT_EQ(b->currentState(), Selectable::State::Highlighted);
  EXPECT_EQ(g->tint(), b->colors.highlighted);
  EventSystem::PointerDown(EventSystem::kMousePointer, {150, 140});
  EXPECT_EQ(g->tint(), b->colors.pressed);
  EventSystem::PointerUp(EventSystem::kMousePointer, {150, 140});
  EXPECT_EQ(b->currentState(), Selectable::State::Highlighted);  // the mouse stays over it
  // No pointer event or frame follows before the check, so the disabled tint must show without
  // either.
  b->SetInteractable(false);
  EXPECT_EQ(g->tint(), b->colors.disabled);
}

TEST_F(Dispatch, ANonInteractableButtonNeitherClicksNorLetsThePressThrough) {
  // Made before the button and therefore beneath it. At {150, 140} the two overlap, and a press
  // that fell through would be counted here.
  Image* panel = Box("Panel", {0, 0}, {600, 400});
  int panelDowns = 0;
  panel->gameObject()->AddComponent<EventTrigger>()->AddListener(EventTrigger::Type::PointerDown,
                                                                   [&](const PointerEventData&) { ++panelDowns; });
  Button* b = MakeButton("Buy", {100, 100});
  b->SetInteractable(false);
  Tap({150, 140});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(panelDowns, 0);
  Tap({500, 300});  // beside the button the panel hears it
  EXPECT_EQ(panelDowns, 1);
  EXPECT_EQ(EventSystem::Click(b->gameObject()), EventSystem::ClickResult::NotInteractable);
}

TEST_F(Dispatch, DragReportsPositionsAndDeltasAfterTheThreshold) {
  Image* wheel = Box("Wheel", {500, 200}, {300, 300});
  struct Event {
    std::string kind;
    Vector2 position, delta;
  };
  std::vector<Event> events;
  auto* trigger = wheel->gameObject()->AddComponent<EventTrigger>();
  // Only the first entry spells out std::pair; the braced ones after it take their type from it.
  for (auto [type, kind] : {std::pair{EventTrigger::Type::PointerDown, "down"}, {EventTrigger::Type::Drag, "drag"},
                            {EventTrigger::Type::PointerUp, "up"}}) {
    // A named copy, since a lambda cannot capture a structured binding before C++20.
    std::string k = kind;
    trigger->AddListener(type, [&events, k](const PointerEventData& e) { events.push_back({k, e.position, e.delta}); });
  }
  EventSystem::PointerDown(3, {650, 350});
  EventSystem::PointerMove(3, {655, 350});  // under the drag threshold: no drag yet
  EventSystem::PointerMove(3, {670, 360});
  EventSystem::PointerMove(3, {900, 600});  // off the wheel: the drag goes on
  EventSystem::PointerUp(3, {900, 600});

  // An assert rather than an expect, because the indexing below would run past the end of a
  // shorter list.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, "down");
  EXPECT_EQ(events[0].position, Vector2(650, 350));
  EXPECT_EQ(events[1].kind, "drag");
  EXPECT_EQ(events[1].position, Vector2(670, 360));
  // The delta counts from the last move, even one too short to start the drag: {670, 360} less
  // {655, 350} is {15, 10}. Counted from the press it would be {20, 10}.
  EXPECT_EQ(events[1].delta, Vector2(15, 10));
  EXPECT_EQ(events[2].kind, "drag");
  EXPECT_EQ(events[2].delta, Vector2(230, 240));
  EXPECT_EQ(events[3].kind, "up");  // to the pressed object, wherever the finger lifts
  EXPECT_EQ(events[3].position, Vector2(900, 600));
}

TEST_F(Dispatch, FingersAreTrackedApart) {
  Image* left = Box("SteerLeft", {0, 0}, {200, 200});
  // The canvas is 1280 units wide, so this box fills x 1080 to 1280 and the second finger at x
  // 1180 is on its centre line.
  Image* right = Box("SteerRight", {1080, 0}, {200, 200});
  std::vector<std::string> log;
  for (Image* img : {left, right}) {
    auto* t = img->gameObject()->AddComponent<EventTrigger>();
    std::string n = img->name();
    t->AddListener(EventTrigger::Type::PointerDown, [&log, n](const PointerEventData& e) {
      log.push_back(n + " down " + std::to_string(e.pointerId));
    });
    t->AddListener(EventTrigger::Type::PointerUp, [&log, n](const PointerEventData& e) {
      log.push_back(n + " up " + std::to_string(e.pointerId));
    });
  }
  EventSystem::PointerDown(0, {100, 100});
  EventSystem::PointerDown(1, {1180, 100});
  EventSystem::PointerUp(0, {100, 100});
  EXPECT_TRUE(EventSystem::IsPointerDown(1));
  // A cancelled pointer still sends PointerUp to the object it pressed, as the last log entry
  // shows. A control held down by that finger is thus let go.
  EventSystem::PointerCancel(1);
  EXPECT_EQ(log, (std::vector<std::string>{"SteerLeft down 0", "SteerRight down 1", "SteerLeft up 0",
                                           "SteerRight up 1"}));
  EXPECT_FALSE(EventSystem::IsPointerDown(1));
}

TEST_F(Dispatch, AListenerThatHidesItsOwnPanelIsSafe) {
  Image* panel = Box("PromptPanel", {0, 0}, {600, 400});
  Button* accept = UiBuilder::CreateButton("Accept", panel->transform(), "OK");
  // The raw pointer stays usable through the check after the tap, because Destroy frees the panel
  // only when the frame ends.
  accept->onClick.AddListener([panel] {
    panel->gameObject()->SetActive(false);
    Destroy(panel->gameObject());
  });
  Tap({300, 200});
  EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
  Frames(1);  // destroyed at the end of the frame; the event system holds no stale pointer
  Tap({300, 200});
  EventSystem::PointerMove(EventSystem::kMousePointer, {300, 200});
}

// A handler that resets the event system, or lifts the very pointer being dispatched,
// drops the pointer table under the walk that called it. The walk finishes safely (the
// address sanitizer sees no stale write) and the next gesture is heard in full.
struct DropCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  EventTrigger::Type during;
  int pointer;
  bool resets;  // else it cancels its own pointer
};

class DispatchDrop : public Dispatch, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DispatchDrop, AHandlerThatDropsThePointerTableIsSafe) {
  const DropCase& c = GetParam();
  using T = EventTrigger::Type;
  Image* pad = Box("Pad", {100, 100}, {400, 400});
  auto* trigger = pad->gameObject()->AddComponent<EventTrigger>();
  std::vector<std::string> heard;
  // Limits the drop to the first matching event, so the second gesture runs whole.
  bool dropped = false;
  const std::pair<T, const char*> kinds[] = {{T::PointerEnter, "enter"}, {T::PointerExit, "exit"},
                                             {T::PointerDown, "down"},   {T::PointerUp, "up"},
                                             {T::PointerClick, "click"}, {T::BeginDrag, "begin"},
                                             {T::Drag, "drag"},          {T::EndDrag, "end"}};
  for (auto [type, kind] : kinds) {
    // The type and kind are copied because they change with each turn of the loop; the log, the
    // flag and the case outlive the listeners' use and are held by reference.
    trigger->AddListener(type, [&, type = type, kind = std::string(kind)](const PointerEventData&) {
      heard.push_back(kind);
      if (type != c.during || dropped) return;
      // Set before the drop, since cancelling can itself send PointerUp. In the case that cancels
      // during PointerUp, the handler could otherwise call itself again.
      dropped = true;
      if (c.resets) {
        EventSystem::Reset();
      } else {
        EventSystem::PointerCancel(c.pointer);
      }
    });
  }
  // Pressed, dragged within the pad and released on it: every kind of event fires.
  auto gesture = [&] {
    EventSystem::PointerDown(c.pointer, {200, 200});
    // Moves 50 pixels from the press, well past the drag threshold, so the drag begins here and
    // the next move adds a second drag event.
    EventSystem::PointerMove(c.pointer, {240, 230});
    EventSystem::PointerMove(c.pointer, {260, 250});
    EventSystem::PointerUp(c.pointer, {260, 250});
    // A finger leaves the pad when it lifts, but the mouse goes on hovering, so it must move
    // outside the pad for the exit to come.
    if (c.pointer == EventSystem::kMousePointer) EventSystem::PointerMove(c.pointer, {800, 600});
  };
  gesture();
  EXPECT_TRUE(dropped) << "the handler never ran";
  EXPECT_FALSE(EventSystem::IsPointerDown(c.pointer));

  // What the first gesture logged is not compared, as it depends on where the drop cut in.
  heard.clear();
  gesture();
  const std::vector<std::string> whole{"enter", "down", "begin", "drag", "drag", "up", "click", "end", "exit"};
  EXPECT_EQ(heard, whole);
  EXPECT_FALSE(EventSystem::IsPointerDown(c.pointer));
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, DispatchDrop,
    ::testing::Values(DropCase{"ClickResetsForAFinger", EventTrigger::Type::PointerClick, 0, true},
                      DropCase{"ClickResetsForTheMouse", EventTrigger::Type::PointerClick, EventSystem::kMousePointer, true},
                      DropCase{"ClickCancelsItsOwnFinger", EventTrigger::Type::PointerClick, 0, false},
                      DropCase{"UpResets", EventTrigger::Type::PointerUp, 0, true},
                      DropCase{"UpCancelsItsOwnFinger", EventTrigger::Type::PointerUp, 0, false},
                      DropCase{"BeginDragResets", EventTrigger::Type::BeginDrag, 0, true},
                      DropCase{"EndDragResets", EventTrigger::Type::EndDrag, 0, true}),
    [](const ::testing::TestParamInfo<DropCase>& param) { return std::string(param.param.name); });

TEST_F(Dispatch, ClickByNameFindsTheFirstActiveTarget) {
  Image* page1 = Box("Page1", {0, 0}, {1280, 720});
  Image* page2 = Box("Page2", {0, 0}, {1280, 720});
  Button* back1 = UiBuilder::CreateButton("Back", page1->transform(), "Back");
  Button* back2 = UiBuilder::CreateButton("Back", page2->transform(), "Back");
  back1->onClick.AddListener([this] { clicks.push_back("page1"); });
  back2->onClick.AddListener([this] { clicks.push_back("page2"); });
  Toggle* toggle = UiBuilder::CreateToggle("mobileTiltSteer", root(), "Tilt");

  // Hides the first Back through its parent, so the search must look at the whole chain and not
  // just the button's own flag.
  page1->gameObject()->SetActive(false);
  EXPECT_EQ(EventSystem::ClickByName("Back"), EventSystem::ClickResult::Clicked);
  EXPECT_EQ(clicks, std::vector<std::string>{"page2"});
  EXPECT_EQ(EventSystem::ClickByName("mobileTiltSteer"), EventSystem::ClickResult::Clicked);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(EventSystem::ClickByName("Page2"), EventSystem::ClickResult::NotFound);  // an image alone
  EXPECT_EQ(EventSystem::ClickByName("Nothing"), EventSystem::ClickResult::NotFound);
  // Given the object directly there is no search to skip it, so the hidden button is reported as
  // inactive.
  EXPECT_EQ(EventSystem::Click(back1->gameObject()), EventSystem::ClickResult::NotActive);
}

}  // namespace
}  // namespace dm::test

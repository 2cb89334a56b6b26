// Widgets: click listeners added and all removed, toggles and groups, slider drags, the
// dropdown's list, and the text field's editing and end-of-edit.
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_test.h"

namespace dm::test {
namespace {

class Widgets : public UiTest {};

TEST_F(Widgets, ClickListenersAreAddedAndAllRemoved) {
  Button* accept = UiBuilder::CreateButton("accept", root(), "Buy");
  std::vector<std::string> calls;
  accept->onClick.AddListener([&] { calls.push_back("first"); });
  int second = accept->onClick.AddListener([&] { calls.push_back("second"); });
  EventSystem::Click(accept->gameObject());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  accept->onClick.RemoveListener(second);
  EventSystem::Click(accept->gameObject());
  EXPECT_EQ(calls.size(), 3u);

  // The prompt rewires its own button from inside a click: this click still ends as it began.
  accept->onClick.RemoveAllListeners();
  accept->onClick.AddListener([&] {
    calls.push_back("rewire");
    accept->onClick.RemoveAllListeners();
    accept->onClick.AddListener([&] { calls.push_back("close"); });
  });
  EventSystem::Click(accept->gameObject());
  EventSystem::Click(accept->gameObject());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first", "rewire", "close"}));
}

TEST_F(Widgets, AListenerEndsWithItsOwner) {
  Button* play = UiBuilder::CreateButton("Play", root(), "Play");
  GameObject* menu = GameObject::Create("MenuManager");
  Component* owner = menu->AddComponent<Component>();
  int calls = 0;
  play->onClick.AddListener([&calls] { ++calls; }, owner);
  EventSystem::Click(play->gameObject());
  Destroy(menu);
  Frames(1);
  EventSystem::Click(play->gameObject());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(play->onClick.listenerCount(), 0);
}

TEST_F(Widgets, ACopiedRowLaysOutOnItsOwnAndStartsWithoutListeners) {
  Image* row = Box("Row", {100, 100}, {300, 80});
  Button* buy = UiBuilder::CreateButton("Buy", row->transform(), "Buy");
  int originalClicks = 0;
  buy->onClick.AddListener([&] { ++originalClicks; });

  GameObject* copy = Instantiate(row->gameObject(), root());
  auto* crt = copy->GetComponent<RectTransform>();
  crt->SetAnchoredPosition({100, 300});
  ExpectRect(crt->screenRect(), {100, 300, 300, 80});
  ExpectRect(row->rectTransform()->screenRect(), {100, 100, 300, 80});
  GameObject* copyBuy = copy->transform()->Find("Buy")->gameObject();
  ExpectRect(copyBuy->GetComponent<RectTransform>()->screenRect(), {130, 304, 240, 72});

  int copyClicks = 0;
  copyBuy->GetComponent<Button>()->onClick.AddListener([&] { ++copyClicks; });
  Tap({250, 340});
  Tap({250, 140});
  EXPECT_EQ(copyClicks, 1);
  EXPECT_EQ(originalClicks, 1);
}

TEST_F(Widgets, TogglesFlipAndAGroupKeepsOneOn) {
  Toggle* touch = UiBuilder::CreateToggle("mobileTouchSteer", root(), "Touch", true);
  Toggle* tilt = UiBuilder::CreateToggle("mobileTiltSteer", root(), "Tilt");
  std::vector<bool> changes;
  tilt->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  EXPECT_TRUE(touch->graphic->enabled());  // the check mark follows the value
  EXPECT_FALSE(tilt->graphic->enabled());

  EventSystem::Click(tilt->gameObject());
  EventSystem::Click(tilt->gameObject());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  tilt->SetIsOn(false);  // no change, no notice
  EXPECT_EQ(changes.size(), 2u);

  auto* group = GameObject::Create("Steering")->AddComponent<ToggleGroup>();
  touch->SetGroup(group);
  tilt->SetGroup(group);
  EventSystem::Click(tilt->gameObject());
  EXPECT_TRUE(tilt->isOn());
  EXPECT_FALSE(touch->isOn());
  EventSystem::Click(tilt->gameObject());  // the one that is on stays on
  EXPECT_TRUE(tilt->isOn());
  group->allowSwitchOff = true;
  EventSystem::Click(tilt->gameObject());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Widgets, ASliderFollowsThePointerAndNotifiesChanges) {
  Slider* volume = UiBuilder::CreateSlider("masterVolume", root(), 1);
  std::vector<float> values;
  volume->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // The slider is 360 wide at the centre; the handle travels 44 units less.
  const float left = 640 - 180 + 22, right = 640 + 180 - 22;
  EventSystem::PointerDown(0, {left, 360});
  EXPECT_NEAR(volume->value(), 0, 1e-4f);
  EventSystem::PointerMove(0, {(left + right) / 2, 380});  // drags at once, off the bar too
  EXPECT_NEAR(volume->value(), 0.5f, 1e-4f);
  EventSystem::PointerMove(0, {right + 100, 380});
  EventSystem::PointerUp(0, {right + 100, 380});
  EXPECT_NEAR(volume->value(), 1, 1e-4f);
  EXPECT_EQ(values.size(), 3u);

  auto* fill = volume->fillRect.Get();
  volume->SetValue(0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(volume->handleRect->anchorMin().x, 0.25f);

  volume->SetRange(0, 10);
  volume->SetWholeNumbers(true);
  volume->SetValue(3.6f);
  EXPECT_FLOAT_EQ(volume->value(), 4);
  volume->SetValueWithoutNotify(7);
  EXPECT_FLOAT_EQ(values.back(), 4);
}

TEST_F(Widgets, ADropdownOpensAListAndTakesTheChosenItem) {
  Dropdown* graphics = UiBuilder::CreateDropdown("graphicLevel", root(), {"Low", "Medium", "High"});
  std::vector<int> values;
  graphics->onValueChanged.AddListener([&](int v) { values.push_back(v); });
  EXPECT_EQ(graphics->captionText->text(), "Low");

  EventSystem::Click(graphics->gameObject());
  ASSERT_TRUE(graphics->isExpanded());
  EXPECT_EQ(EventSystem::ClickByName("Item 2: High"), EventSystem::ClickResult::Clicked);
  EXPECT_FALSE(graphics->isExpanded());
  EXPECT_EQ(graphics->value(), 2);
  EXPECT_EQ(graphics->captionText->text(), "High");
  EXPECT_EQ(values, std::vector<int>{2});

  // A press beside the open list closes it and keeps the value.
  EventSystem::Click(graphics->gameObject());
  Tap({20, 20});
  EXPECT_FALSE(graphics->isExpanded());
  EXPECT_EQ(graphics->value(), 2);
  Frames(1);
  EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);

  graphics->SetValue(7);  // clamped to the last option
  EXPECT_EQ(graphics->value(), 2);
  graphics->SetValue(0);
  EXPECT_EQ(values, (std::vector<int>{2, 0}));
}

TEST_F(Widgets, ATextFieldTakesTypingAndReportsTheEndOfTheEdit) {
  InputField* name = UiBuilder::CreateInputField("playerName", root(), "Your name");
  std::vector<std::string> ends;
  name->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  EventSystem::TextInput("ignored");  // nothing has the focus yet
  EXPECT_EQ(name->text(), "");

  EventSystem::Click(name->gameObject());
  EXPECT_TRUE(name->isFocused());
  EXPECT_TRUE(EventSystem::wantsTextInput());
  EventSystem::TextInput("Jos\xC3\xA9");
  EventSystem::TextInput("x\n");  // one line: the newline is dropped
  EventSystem::Key(UiKey::Backspace);
  EXPECT_EQ(name->text(), "Jos\xC3\xA9");
  EXPECT_EQ(name->textComponent->text(), "Jos\xC3\xA9");
  EXPECT_FALSE(name->placeholder->enabled());
  EventSystem::Key(UiKey::Return);
  EXPECT_FALSE(name->isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"Jos\xC3\xA9"});

  // Clearing it and pressing elsewhere ends the edit with an empty text.
  EventSystem::Click(name->gameObject());
  for (int i = 0; i < 6; ++i) EventSystem::Key(UiKey::Backspace);
  Tap({20, 20});
  EXPECT_EQ(ends.back(), "");
  EXPECT_TRUE(name->placeholder->enabled());

  // Escape gives the old text back; the limit cuts what is typed.
  name->characterLimit = 3;
  EventSystem::Click(name->gameObject());
  EventSystem::TextInput("Dustmark");
  EXPECT_EQ(name->text(), "Dus");
  EventSystem::Key(UiKey::Escape);
  EXPECT_EQ(name->text(), "");
  EXPECT_EQ(ends.size(), 3u);
}

TEST_F(Widgets, TheCaretMovesAndTypingGoesInWhereItStands) {
  InputField* name = UiBuilder::CreateInputField("playerName", root(), "Your name");
  EventSystem::Click(name->gameObject());
  EventSystem::TextInput("Dstmark");
  EXPECT_EQ(name->caretPosition(), 7);
  EventSystem::Key(UiKey::Home);
  EventSystem::Key(UiKey::Right);
  EventSystem::TextInput("u");
  EXPECT_EQ(name->text(), "Dustmark");
  EXPECT_EQ(name->caretPosition(), 2);
  EventSystem::Key(UiKey::Delete);
  EXPECT_EQ(name->text(), "Dutmark");
  EventSystem::Key(UiKey::End);
  EventSystem::Key(UiKey::Backspace);
  EXPECT_EQ(name->text(), "Dutmar");

  // A caret step is one code point, never half of one.
  name->SetText("Jos\xC3\xA9!");
  EventSystem::Key(UiKey::Left);
  EventSystem::Key(UiKey::Left);
  EXPECT_EQ(name->caretPosition(), 3);
  EventSystem::Key(UiKey::Delete);
  EXPECT_EQ(name->text(), "Jos!");

  // Typing in the middle of a full field drops what does not fit instead of the end.
  name->characterLimit = 4;
  EventSystem::Key(UiKey::Home);
  EventSystem::TextInput("x");
  EXPECT_EQ(name->text(), "Jos!");
  EventSystem::Key(UiKey::Backspace);  // at the start: nothing before the caret
  EXPECT_EQ(name->text(), "Jos!");
}

}  // namespace
}  // namespace dm::test

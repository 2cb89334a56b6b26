// The built-in scenario test scene: a canvas with a status text, a button that saves to the
// profile and a result panel it shows, and a probe that resets them by name.
#include <string>

#include "app/scenario_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_skin.h"

namespace dm::app {
namespace {

// Builds a small scene in which two paths drive the same widgets. A click on the button runs the
// listener, which sets the text, shows the panel and counts the click in Prefs, while this
// component puts the text and panel back through its "Reset" binding and checks for Escape on
// every update. BuildTestScene is passed to SceneManager as the builder, and it must fill in
// status and panel before either is used.
class ScenarioProbe : public Component {
 public:
  Text* status = nullptr;
  GameObject* panel = nullptr;
  void Awake() override {
    // The lambda captures only this and reads the two pointers when it is invoked, so binding is
    // possible before BuildTestScene has assigned them. The stored click count is not reset.
    Bind("Reset", [this] {
      status->SetText("Waiting");
      panel->SetActive(false);
    });
  }
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) status->SetText("Escape pressed");
  }
};

template <class T>
T* Widget(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  // The rectangle is placed before T is added, so T joins an object that already has its position
  // and size.
  go->AddComponent<RectTransform>()->Place(anchor, position, size);
  return go->AddComponent<T>();
}

Text* Label(const char* name, Transform* parent, const std::string& s, Vector2 anchor, Vector2 size) {
  Text* t = Widget<Text>(name, parent, anchor, {0, 0}, size);
  t->SetText(s);
  t->SetColor(UiSkin::kText);
  t->fontSize = UiSkin::kBodySize;
  t->alignment = Text::Alignment::MiddleCenter;
  return t;
}

void BuildTestScene() {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  Transform* canvas = root->transform();
  Image* back = Widget<Image>("Background", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  back->GetComponent<RectTransform>()->Stretch();
  back->SetColor(UiSkin::kBackground);
  Text* status = Label("StatusText", canvas, "Waiting", {0.5f, 0.7f}, {600, 60});

  Image* face = Widget<Image>("SaveButton", canvas, {0.5f, 0.45f}, {0, 0}, {280, UiSkin::kButtonHeight});
  face->SetColor(UiSkin::kAccent);
  auto* button = face->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  Label("Label", face->transform(), "Save", {0.5f, 0.5f}, {280, UiSkin::kButtonHeight})->SetColor(UiSkin::kTextOnAccent);

  Image* panel = Widget<Image>("ResultPanel", canvas, {0.5f, 0.2f}, {0, 0}, {500, 90});
  panel->SetColor(UiSkin::kPanel);
  Label("ResultText", panel->transform(), "Saved to the profile", {0.5f, 0.5f}, {500, 90});
  // Starts hidden, the same state that "Reset" restores; the label inside is a child and hides
  // with it.
  panel->gameObject()->SetActive(false);

  auto* probe = GameObject::Create("ScenarioProbe")->AddComponent<ScenarioProbe>();
  probe->status = status;
  probe->panel = panel->gameObject();
  button->onClick.AddListener(
      [status, panel] {
        status->SetText("Saved");
        panel->gameObject()->SetActive(true);
        // The default 0 makes the first click store 1; later clicks add to the stored number.
        Prefs::SetInt("ScenarioClicks", Prefs::GetInt("ScenarioClicks", 0) + 1);
        Log::Info("Scenario test scene: saved");
      },
      probe);
}

}  // namespace

void RegisterScenarioTestScene() {
  // A repeated registration passes on the build index the scene already has; -1 is passed only
  // when no valid scene of that name is found.
  Scene existing = SceneManager::GetSceneByName(kScenarioTestScene);
  SceneManager::Register(kScenarioTestScene, existing.IsValid() ? existing.buildIndex : -1, BuildTestScene);
}

}  // namespace dm::app

// The race display's timed texts: the countdown with its animation, the race info queue, the
// drift status, and the fades from and to black.
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "hud/race_ui.h"

namespace dm {

void RaceUI::SetCountDownText(const std::string& value) {
  RaceDisplay::SetCountDownText(value);
  Text* text = racingUI.countdown.Get();
  if (!text) return;
  text->SetText(value);
  Log::Info("value::" + value);
  GameObject* go = text->gameObject();
  // A new number replaces the running animations; they start again from the text's own
  // scale and turn at rest.
  TweenOptions pop;
  pop.time = 0.5f;
  pop.ease = Ease::Spring;
  Tween::ScaleFrom(go, Axes::XY(0, 0), pop);
  TweenOptions turn;
  turn.time = 0.5f;
  turn.local = true;
  Tween::RotateFrom(go, Axes::Z(90), turn);
}

void RaceUI::ShowRaceInfo(const std::string& info, float time, const Color& c) {
  RaceDisplay::ShowRaceInfo(info, time, c);
  StartRoutine(RaceInfo(info, time, c));
}

Routine RaceUI::RaceInfo(std::string info, float time, Color c) {
  Text* text = racingUI.raceInfo.Get();
  if (!text) co_return;
  if (!text->text().empty()) {
    raceInfos.push_back(std::move(info));
    co_return;
  }
  text->SetText(info);
  Color shown{c.r, c.g, c.b, 1};
  text->SetColor(shown);
  co_await Seconds{time};
  while (shown.a > 0) {
    co_await NextFrame{};
    shown.a -= 2 * Time::deltaTime();
    if (Text* t = racingUI.raceInfo.Get()) t->SetColor(shown);
  }
  if (Text* t = racingUI.raceInfo.Get()) t->SetText("");
  CheckRaceInfoList();
}

void RaceUI::CheckRaceInfoList() {
  if (raceInfos.empty()) return;
  std::string last = raceInfos.back();
  raceInfos.pop_back();
  StartRoutine(RaceInfo(std::move(last), 2.0f, Color::White()));
}

Routine RaceUI::ShowDriftRaceInfo(std::string info, Color c) {
  driftInfos.push_back(info);
  if (!driftUI.driftStatus) co_return;
  driftUI.driftStatus->SetText(info);
  driftUI.driftStatus->SetColor(c);
  co_await Seconds{2.0f};
  if (Text* t = driftUI.driftStatus.Get()) t->SetText("");
}

Routine RaceUI::ScreenFadeOut(float speed) {
  if (!screenFade) co_return;
  Color c = screenFade->color();
  if (c.a > 0) co_return;  // a fade is showing
  c.a = 1;
  screenFade->SetColor(c);
  while (c.a > 0) {
    co_await NextFrame{};
    c.a -= speed * Time::deltaTime();
    if (Image* fade = screenFade.Get()) fade->SetColor(c);
  }
}

Routine RaceUI::ScreenFadeIn(float speed, bool, std::string scene) {
  if (!screenFade) {
    LoadScene(scene);
    co_return;
  }
  Color c = screenFade->color();
  c.a = 0;
  screenFade->SetColor(c);
  while (c.a < 1) {
    co_await NextFrame{};
    c.a += speed * Time::deltaTime();
    if (Image* fade = screenFade.Get()) fade->SetColor(c);
  }
  co_await NextFrame{};
  LoadScene(scene);  // whatever loadScene says: the fade always ends in the scene
}

void RaceUI::LoadScene(const std::string& scene) { SceneManager::LoadScene(scene); }

}  // namespace dm

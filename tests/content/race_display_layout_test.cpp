// The race scene's display laid out on screens of several shapes: every panel's visible
// widgets on the screen, no two texts or buttons of one panel on top of each other, and the
// touch controls clear of the heads-up cards. Texts carry the longest strings the race writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/track/race_scene_setup.h"
#include "content/track/race_scenes.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine_fixture.h"
#include "hud/race_ui.h"
#include "vehicle/sound_manager.h"
#include "vehicle/ui_button.h"

namespace dm::content {
namespace {

// What the race writes into each text at its longest (the display, the director, the
// statistics and the drift scorer), by the text's object name.
const std::map<std::string, std::string>& LongestTexts() {
  // Built once, on the first call. Show looks up each text's object name here, so all texts of one
  // name get the same string, and a name missing from the map keeps its text.
  static const std::map<std::string, std::string> texts = {
      {"rank", "Pos 10/10"},
      {"lap", "CP 40/40"},
      {"currentLapTime", "Current 00:00:00"},
      {"totalTime", "Total 00:00:00"},
      {"previousLapTime", "Last 00:00:00"},
      {"bestLapTime", "00:00:00"},
      {"position", "10"},
      {"name", "Fritz Hollander [123.45 ]"},
      {"vehicleName", "ROADRUNNER"},
      {"raceInfo", "Fritz Hollander knocked out."},
      {"wrongwayText", "Wrong Way!"},
      {"currentSpeed", "258"},
      {"currentGear", "10"},
      {"totalDriftPoints", "1,234,567 Pts"},
      {"currentDriftPoints", "+ 123,456 Pts"},
      {"driftMultiplier", "x 10"},
      {"driftStatus", "Drift Failed!"},
      {"RacePosTxt", "10"},
      {"racePosTag", "th"},
      {"Currentlvltxt", "stage 30"},
      {"rewardCurrency", "5304"},
      {"TotalCurrencytxt", " 99,999,999"},
      {"failTitle", "ELIMINATED"},
      {"failReason", "You were knocked out of the race."},
      {"totalPoints", "Total Points : 1,234,567"},
      {"driftRaceTime", "Time : 00:00:00"},
      {"bestDrift", "Best Drift : 123,456 pts"},
      {"longestDrift", "Longest Drift : 12.34 s"},
  };
  return texts;
}

// The name only serves failure messages; the checks work on the rectangle alone.
struct Box {
  std::string name;
  Rect r;  // screen pixels, lower-left corner and size
};

// Walks up the parents and puts each name in front, stopping before the root, whose name is left
// out: a text "name" in "Row" in "Panel" under a root canvas gives "Panel/Row/name".
std::string PathOf(const GameObject* go) {
  std::string path = go->name();
  for (Transform* t = go->transform()->parent(); t && t->parent(); t = t->parent()) {
    path = t->gameObject()->name() + "/" + path;
  }
  return path;
}

// The boxes must overlap by more than the slack on both axes, so neighbours that touch do not
// count. With a slack of 1, spans 0 to 10 and 9 to 20 stay apart (9 + 1 < 10 fails), while 0 to 10
// and 8.5 to 20 meet.
bool Intersect(const Rect& a, const Rect& b, float slack) {
  return a.xMin() + slack < b.xMax() && b.xMin() + slack < a.xMax() && a.yMin() + slack < b.yMax() &&
         b.yMin() + slack < a.yMax();
}

// The part of a text's box its letters cover: each line measured and placed by the alignment,
// from the first line's cap height (about 0.73 of the size in the game's typeface) down to
// the last line's baseline, or below it by the descent when the text has a letter that hangs.
Rect InkOf(const Text& text) {
  const RectTransform* rt = text.GetComponent<RectTransform>();
  const Rect box = rt->screenRect();
  const float scale = rt->canvas()->scaleFactor();
  // The face is taken at the size in pixels, at least 1: size 20 at scale 1.5 gives 30. Its line
  // height and ascent are therefore pixels already and must not be scaled again below.
  FontFace& face = Font::Default().Face(std::max(1, static_cast<int>(std::lround(text.resolvedFontSize() * scale))));
  const float em = static_cast<float>(text.resolvedFontSize()) * scale;
  const float line = static_cast<float>(face.lineHeight()) * text.lineSpacing;
  const int lines = text.lineCount();
  const float block = line * static_cast<float>(lines);
  // Measuring works in canvas units, so the box width in pixels is divided by the scale going in
  // and the result multiplied by it coming out. A text that does not wrap passes 0 as its width.
  const float measured = Text::MeasureWidth(text.text(), text.resolvedFontSize(), text.wrap ? box.width / scale : 0);
  const float w = measured * scale;
  // The alignment counts row by row through a three by three grid: 5 gives column 2 and row 1,
  // which is right and middle.
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
  // With y pointing up, the block of lines hangs from the box's top, is centred on it or stands on
  // its bottom. Nothing is clamped: a block of 60 centred in a box from 100 to 140 has its top at
  // 150, so text too tall for its box shows up as overlap.
  const float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + block / 2 : box.y + block;
  const float firstBaseline = top - static_cast<float>(face.ascent());
  const float lastBaseline = firstBaseline - line * static_cast<float>(lines - 1);
  // The whole text is searched, not just its last line, so a hanging letter further up also lowers
  // the bottom. That can only make the box larger than the letters, never smaller.
  const bool hangs = text.text().find_first_of("gjpqy()[],;_") != std::string::npos;
  const float bottom = lastBaseline - (hangs ? static_cast<float>(face.lineHeight() - face.ascent()) : 0.0f);
  const float x = column == 0 ? box.x : column == 1 ? box.center().x - w / 2 : box.xMax() - w;
  return {x, bottom, w, firstBaseline + 0.73f * em - bottom};
}

// Starts at the object itself and climbs to the root. TextsAndButtons drops the labels found this
// way, since a label lying on its own button would otherwise be reported as an overlap.
bool InsideAButton(const GameObject* go) {
  for (const Transform* t = go->transform(); t; t = t->parent()) {
    if (t->gameObject()->GetComponent<Button>() || t->gameObject()->GetComponent<UIButton>()) return true;
  }
  return false;
}

// The visible parts of a panel: texts that show something and buttons as wholes.
std::vector<Box> TextsAndButtons(GameObject* panel) {
  std::vector<Box> out;
  for (Button* b : panel->GetComponentsInChildren<Button>()) {
    out.push_back({PathOf(b->gameObject()), b->GetComponent<RectTransform>()->screenRect()});
  }
  for (Text* t : panel->GetComponentsInChildren<Text>()) {
    // Emptying a text is enough to take it out of the checks, which ArrangeRace relies on.
    if (!t->isActiveAndEnabled() || t->text().empty() || t->color().a <= 0 || InsideAButton(t->gameObject())) continue;
    out.push_back({PathOf(t->gameObject()), InkOf(*t)});
  }
  return out;
}

// The cards and pictures of a panel (images that show), without full-screen backdrops.
std::vector<Box> Cards(GameObject* panel, Vector2 screen) {
  std::vector<Box> out;
  for (Image* i : panel->GetComponentsInChildren<Image>()) {
    if (!i->isActiveAndEnabled() || i->color().a <= 0) continue;
    const Rect r = i->GetComponent<RectTransform>()->screenRect();
    // Both sides must reach the screen's size less one pixel, so on 1280x720 a bar of 1280x60
    // still counts as a card while a 1280x720 shade does not.
    if (r.width >= screen.x - 1 && r.height >= screen.y - 1) continue;
    out.push_back({PathOf(i->gameObject()), r});
  }
  return out;
}

std::string Describe(const Box& b) {
  std::ostringstream s;
  s << b.name << " [" << b.r.x << ", " << b.r.y << " " << b.r.width << "x" << b.r.height << "]";
  return s.str();
}

// A race scene of the game, loaded and past its first frames.
class RaceSceneDisplayTest : public test::EngineTest {
 protected:
  // The stored preferences and scene registrations are cleared before loading, so nothing left by
  // another test decides what this scene looks like. If an ASSERT fails here, gtest skips the test
  // body but still runs TearDown.
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::DeleteAll();
    SceneManager::ClearRegistrations();
    RegisterRaceScenes(FillRaceScene);
    ASSERT_TRUE(SceneManager::LoadScene("DustBowl"));
    Frames(2);
    ui = RaceUI::instance.Get();
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override {
    SceneManager::ClearRegistrations();
    EngineTest::TearDown();
  }
  // Borrowed from RaceUI::instance and fetched again in each SetUp; the test does not own it.
  RaceUI* ui = nullptr;
};

// Checks the wiring only and plays nothing: each jingle has its own named clip longer than a
// second, no spatial blend, and is silent once the scene has loaded.
TEST_F(RaceSceneDisplayTest, TheLevelJinglesAreFlatSourcesOfTheSoundManagerWaitingForTheDisplay) {
  ASSERT_TRUE(SoundManager::instance);
  const SoundManager::DefaultSounds& d = SoundManager::instance->defaultSounds;
  const struct {
    // A reference into the sound manager's defaultSounds, so the table is valid only while that
    // manager lives.
    const Ref<AudioSource>& source;
    const char* clip;
  } jingles[] = {{d.lcs, "level_complete"}, {d.lf, "level_failed"}};
  for (const auto& j : jingles) {
    ASSERT_TRUE(j.source) << j.clip;
    ASSERT_TRUE(j.source->clip) << j.clip;
    EXPECT_EQ(j.source->clip->name(), j.clip);
    EXPECT_GT(j.source->clip->length(), 1.0f) << j.clip;
    EXPECT_EQ(j.source->spatialBlend, 0.0f) << j.clip;
    EXPECT_FALSE(j.source->isPlaying()) << j.clip << " waits for the end of the race";
  }
  EXPECT_NE(d.lcs.Get(), SoundManager::instance->audioSource.Get()) << "a jingle does not cut the effects";
}

// The children of SpawnPoints are the slots. Spare rows pass; one row too few fails.
TEST_F(RaceSceneDisplayTest, TheStandingsHaveARowForEverySlotOfTheGrid) {
  GameObject* grid = GameObject::Find("SpawnPoints");
  ASSERT_NE(grid, nullptr);
  EXPECT_GE(ui->racingUI.inRaceStandings.size(), static_cast<size_t>(grid->transform()->childCount()));
}

// Asking for at least three rows guarantees that one without a name is checked next to the two
// filled ones.
TEST_F(RaceSceneDisplayTest, AResultRowShowsItsStripeOnlyOnceARacerIsInIt) {
  ASSERT_GE(ui->raceResults.size(), 3u);
  ui->raceResults[0].name->SetText("Fritz Hollander");
  ui->raceResults[1].name->SetText("You");
  ui->raceCompletePanel->SetActive(true);
  Frames(2);
  for (size_t i = 0; i < ui->raceResults.size(); ++i) {
    // The row has no field for its stripe, so it is reached as the Image on the parent of the name
    // text.
    const auto* stripe = ui->raceResults[i].name->transform()->parent()->gameObject()->GetComponent<Image>();
    ASSERT_NE(stripe, nullptr);
    EXPECT_EQ(stripe->enabled(), i < 2) << "row " << i + 1;
  }
}

// Runs each test once per screen size. The scene is loaded first and the screen resized
// afterwards, so the boxes are only right for the new size after Show has redone the layout.
class RaceDisplayLayoutTest : public RaceSceneDisplayTest, public ::testing::WithParamInterface<Vector2> {
 protected:
  void SetUp() override {
    RaceSceneDisplayTest::SetUp();
    controls = GameObject::Find("MobileControls");
    ASSERT_NE(controls, nullptr);
    screen = GetParam();
    Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  void TearDown() override {
    // The screen size is global state, so it is put back before the engine goes down, or the next
    // test would start with this one's shape.
    Screen::SetSize(1280, 720);
    RaceSceneDisplayTest::TearDown();
  }

  // Every panel hidden, then PANEL on with its texts at their longest, ARRANGE for the case,
  // and the layout redone for the screen.
  void Show(GameObject* panel, const std::function<void()>& arrange = {}) {
    for (GameObject* p : {ui->startingGridPanel.Get(), ui->racePanel.Get(), ui->pausePanel.Get(),
                          ui->failRacePanel.Get(), ui->raceCompletePanel.Get(), ui->replayPanel.Get(),
                          ui->WatchVideoPanel.Get(), ui->HelpPopups.Get()}) {
      if (p) p->SetActive(false);
    }
    panel->SetActive(true);
    // Goes over inactive children too, because the arrange step may switch some of them on
    // afterwards.
    for (Text* t : panel->GetComponentsInChildren<Text>(true)) {
      if (auto it = LongestTexts().find(t->gameObject()->name()); it != LongestTexts().end()) t->SetText(it->second);
    }
    // Runs after the long texts are written, so a case can blank some of them again, and before
    // the layout, so the switched objects are placed. No frame is stepped in between or before the
    // checks, so the scene's scripts get no chance to rewrite the texts.
    if (arrange) arrange();
    for (Canvas* c : Canvas::RootCanvases()) {
      c->ApplyRoot();
      c->rectTransform()->ApplyLayoutTree();
    }
  }

  void ExpectOnScreen(GameObject* panel, const std::string& what) {
    // Leaves half a pixel of rounding room on each side: a 1280 wide screen accepts x from -0.5 to
    // 1280.5.
    const Rect whole{-0.5f, -0.5f, screen.x + 1, screen.y + 1};
    std::vector<Box> shown = Cards(panel, screen);
    for (const Box& b : TextsAndButtons(panel)) shown.push_back(b);
    for (const Box& b : shown) {
      EXPECT_TRUE(b.r.xMin() >= whole.xMin() && b.r.yMin() >= whole.yMin() && b.r.xMax() <= whole.xMax() &&
                  b.r.yMax() <= whole.yMax())
          << what << ": " << Describe(b) << " leaves the screen";
    }
  }

  // Passing the same vector object twice compares each pair once and no box with itself: three
  // boxes give 0-1, 0-2 and 1-2. The test is by address, so a copy of the list would make every
  // box overlap its twin.
  void ExpectNoOverlaps(const std::vector<Box>& a, const std::vector<Box>& b, const std::string& what) {
    for (size_t i = 0; i < a.size(); ++i) {
      for (size_t j = &a == &b ? i + 1 : 0; j < b.size(); ++j) {
        EXPECT_FALSE(Intersect(a[i].r, b[j].r, 1.0f)) << what << ": " << Describe(a[i]) << " overlaps " << Describe(b[j]);
      }
    }
  }

  void ExpectTidy(GameObject* panel, const std::string& what) {
    ExpectOnScreen(panel, what);
    const std::vector<Box> parts = TextsAndButtons(panel);
    ExpectNoOverlaps(parts, parts, what);
  }

  // The racing display of a full grid, or of a drift race (one racer, the drift texts).
  void ArrangeRace(bool drift) {
    // The drift panel and the standings rows are exclusive here, so they are never measured
    // against each other.
    ui->driftUI.driftPanel->SetActive(drift);
    for (const RacerInfoUI& row : ui->racingUI.inRaceStandings) {
      row.position->transform()->parent()->gameObject()->SetActive(!drift);
    }
    // Switched on so that the warning is measured together with everything else on the panel.
    ui->racingUI.wrongwayImage->SetEnabled(true);
    ui->racingUI.finishedText->SetText("");  // only shown once the rest of the panel is off
    if (!drift) ui->driftUI.driftStatus->SetText("");
  }

  GameObject* controls = nullptr;
  Vector2 screen;
};

// The cases run in one scene, one after another. Two of them may share a panel, because Show hides
// the panels and writes the long texts afresh each time, undoing what the previous case blanked.
TEST_P(RaceDisplayLayoutTest, EveryPanelFitsTheScreenWithoutTextsOrButtonsOnTopOfEachOther) {
  const struct {
    const char* name;
    GameObject* panel;
    std::function<void()> arrange;
  } panels[] = {
      {"grid", ui->startingGridPanel.Get(), {}},
      {"race", ui->racePanel.Get(), [this] { ArrangeRace(false); }},
      {"drift race", ui->racePanel.Get(), [this] { ArrangeRace(true); }},
      {"pause", ui->pausePanel.Get(), {}},
      {"failed", ui->failRacePanel.Get(), {}},
      {"complete", ui->raceCompletePanel.Get(),
       [this] {
         // The race and drift results share the complete panel, so each case turns one on and the
         // other off; leaving both on would compare their texts with each other.
         ui->raceResultsPanel->SetActive(true);
         ui->driftResultsPanel->SetActive(false);
       }},
      {"drift complete", ui->raceCompletePanel.Get(),
       [this] {
         ui->raceResultsPanel->SetActive(false);
         ui->driftResultsPanel->SetActive(true);
         ui->driftResults.gold->gameObject()->SetActive(true);
       }},
      {"replay", ui->replayPanel.Get(), {}},
      {"nitro offer", ui->WatchVideoPanel.Get(), {}},
      {"help", ui->HelpPopups.Get(), {}},
  };
  for (const auto& p : panels) {
    // Stops the whole test on a missing panel, since Show uses the pointer without checking it.
    ASSERT_NE(p.panel, nullptr) << p.name;
    Show(p.panel, p.arrange);
    ExpectTidy(p.panel, p.name);
  }
}

// The display's boxes are collected once per kind of race, then compared with the pads of each
// steering mode in turn.
TEST_P(RaceDisplayLayoutTest, TheTouchControlsOfEverySteeringModeStayClearOfTheRacingCards) {
  const char* modes[] = {"TouchPanel", "TiltPanel", "SteerPanel"};
  for (bool drift : {false, true}) {
    Show(ui->racePanel.Get(), [this, drift] { ArrangeRace(drift); });
    std::vector<Box> hud = Cards(ui->racePanel.Get(), screen);
    for (const Box& b : TextsAndButtons(ui->racePanel.Get())) hud.push_back(b);
    for (const char* mode : modes) {
      // Compares pointers, not letters, which works because both loops read the same array.
      // Exactly one mode's panel stays on.
      for (const char* other : modes) controls->transform()->Find(other)->gameObject()->SetActive(other == mode);
      // Switching the panels needs a new layout, but the screen has not changed since Show, so the
      // roots are not applied again.
      for (Canvas* c : Canvas::RootCanvases()) c->rectTransform()->ApplyLayoutTree();
      std::vector<Box> pads;
      for (UIButton* b : controls->GetComponentsInChildren<UIButton>()) {
        pads.push_back({PathOf(b->gameObject()), b->GetComponent<RectTransform>()->screenRect()});
      }
      // Without any pads the overlap checks below would pass without testing anything.
      ASSERT_FALSE(pads.empty()) << mode;
      const std::string what = std::string(drift ? "drift race, " : "race, ") + mode;
      ExpectNoOverlaps(pads, hud, what);
      ExpectNoOverlaps(pads, pads, what);
      ExpectOnScreen(controls, what);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RaceDisplayLayoutTest,
                         ::testing::Values(Vector2(1280, 720), Vector2(1920, 1080), Vector2(1024, 768)),
                         [](const ::testing::TestParamInfo<Vector2>& param) {
                           // gtest allows only letters, digits and underscores in these names, so
                           // the sizes are cut to whole numbers and joined by an x, as in
                           // 1280x720.
                           return std::to_string(static_cast<int>(param.param.x)) + "x" +
                                  std::to_string(static_cast<int>(param.param.y));
                         });

}  // namespace
}  // namespace dm::content

// The race display's standings, results and reward by finishing position.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "frontend/player_data.h"
#include "engine/ui/ui_builder.h"
#include "race/drift_point_controller.h"
#include "race_ui_fixture.h"

namespace dm::test {
namespace {

// Checks the texts RaceUI writes for the reward, the final results, the live standings and the
// drift results. Row and MakeText supply the labels, which are attached to the display before the
// call or frame that fills them. Reward cases call SetRewardText directly and read the wallet,
// while the results cases set the race state and let a frame do the writing. The standings need
// RefreshInRaceStandings to show their rows as well as a frame to fill them.
class RaceUiResultsTest : public RaceUiTest {
 protected:
  RacerInfoUI Row(int i) {
    RacerInfoUI row;
    const std::string n = std::to_string(i);
    row.position = MakeText("position" + n);
    row.name = MakeText("name" + n);
    row.vehicleName = MakeText("vehicleName" + n);
    row.bestLapTime = MakeText("bestLapTime" + n);
    row.totalTime = MakeText("totalTime" + n);
    return row;
  }
};

TEST_F(RaceUiResultsTest, TheRewardFollowsThePositionAndIsPaidIntoTheWallet) {
  ui->rewardTexts.rewardCurrency = MakeText("rewardCurrency");
  ui->rewardTexts.RacePosTxt = MakeText("RacePosTxt");
  ui->rewardTexts.racePosTag = MakeText("racePosTag");
  ui->TotalCurrencytxt = MakeText("TotalCurrencytxt");
  ui->Currentlvltxt = MakeText("Currentlvltxt");
  struct {
    int pos, paid;
    const char* tag;
  } cases[] = {{1, 1000, "st"}, {2, 750, "nd"}, {3, 500, "rd"}, {4, 0, "th"}};
  for (const auto& c : cases) {
    // Each call pays into the wallet, so both the stored and the live amount go back to 11500
    // before every round; otherwise the sums would add up.
    Prefs::SetInt("Currency", 11500);
    PlayerData::currency = 11500;
    ui->SetRewardText(1000, c.pos);
    EXPECT_EQ(ui->CurrentLevelScore, c.paid) << c.pos;
    EXPECT_EQ(ui->rewardTexts.rewardCurrency->text(), std::to_string(c.paid)) << c.pos;
    EXPECT_EQ(ui->rewardTexts.RacePosTxt->text(), std::to_string(c.pos));
    EXPECT_EQ(ui->rewardTexts.racePosTag->text(), c.tag);
    EXPECT_EQ(PlayerData::currency, 11500 + c.paid) << c.pos;
  }
  Prefs::SetInt("Currency", 11500);
  PlayerData::currency = 11500;
  ui->SetRewardText(1000, 1);
  // 11500 + 1000, with a thousands separator and a leading space that belongs to the label.
  EXPECT_EQ(ui->TotalCurrencytxt->text(), " 12,500");
  EXPECT_EQ(ui->Currentlvltxt->text(), "stage 3");
}

TEST_F(RaceUiResultsTest, OrdinalSuffixesTakeThForTheTeens) {
  // The teens are the exception to the last-digit rule: 11 takes "th" although 21 takes "st".
  const std::pair<int, const char*> cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"},
                                               {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {24, "th"}};
  for (const auto& [n, suffix] : cases) EXPECT_EQ(RaceUI::OrdinalSuffix(n), suffix) << n;
}

TEST_F(RaceUiResultsTest, NothingIsPaidWithoutTheRewardText) {
  Prefs::SetInt("Currency", 100);
  PlayerData::currency = 100;
  // No reward label has been attached in this test, and payment depends on it: the balance stays
  // at 100 even for first place.
  ui->SetRewardText(1000, 1);
  EXPECT_EQ(PlayerData::currency, 100);
}

TEST_F(RaceUiResultsTest, TheResultsListSixRacersAtMostWithTheirState) {
  // Seven rows and eight racers both exceed the limit of six, so neither list running out can
  // explain the empty seventh row.
  for (int i = 0; i < 7; ++i) ui->raceResults.push_back(Row(i));
  for (int i = 0; i < 8; ++i) AddRacer("Racer" + std::to_string(i));
  racers[0]->finishedRace = true;
  racers[0]->totalRaceTime = "01:40:00";
  racers[0]->bestLapTime = "00:32:10";
  racers[1]->finishedRace = true;
  // Both flags are set to pin the precedence: "Knocked Out" wins over a finished time.
  racers[1]->knockedOut = true;  // knocked out after finishing
  StartDisplay();
  director->_raceState = RaceState::Complete;
  Frames(1);
  EXPECT_EQ(ui->raceResults[0].totalTime->text(), "01:40:00");
  EXPECT_EQ(ui->raceResults[0].bestLapTime->text(), "00:32:10");
  EXPECT_EQ(ui->raceResults[1].totalTime->text(), "Knocked Out");
  // This racer has neither flag, so it still counts as driving and its lap time shows the
  // placeholder.
  EXPECT_EQ(ui->raceResults[2].totalTime->text(), "Running...");
  EXPECT_EQ(ui->raceResults[2].bestLapTime->text(), "--:--:--");
  EXPECT_EQ(ui->raceResults[5].name->text(), "Racer5");
  EXPECT_EQ(ui->raceResults[6].name->text(), "") << "a seventh row stays empty";
  EXPECT_EQ(ui->raceResults[0].vehicleName->text(), "Mule");
}

TEST_F(RaceUiResultsTest, LiveStandingsNeedTwoRacersAndColourThePlayer) {
  RacerInfoUI rows[3];
  for (int i = 0; i < 3; ++i) {
    GameObject* container = UiBuilder::CreateNode("Row" + std::to_string(i), canvas->transform());
    container->SetActive(false);
    rows[i].position = UiBuilder::CreateText("position", container->transform(), "");
    rows[i].name = UiBuilder::CreateText("name", container->transform(), "");
    // The list gets a copy of the row, but the copy points to the same labels, so the local array
    // can be used for checking.
    ui->racingUI.inRaceStandings.push_back(rows[i]);
  }
  AddRacer("You");
  StartDisplay();
  ui->RefreshInRaceStandings();
  EXPECT_FALSE(rows[0].position->transform()->parent()->gameObject()->activeSelf()) << "one racer: no standings";
  Frames(1);
  EXPECT_EQ(rows[0].name->text(), "");

  AddRacer("Rival");
  // The racer joined after the start, so the rows are refreshed by hand; two racers open two rows
  // and leave the third closed.
  ui->RefreshInRaceStandings();
  EXPECT_TRUE(rows[0].position->transform()->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(rows[1].position->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FALSE(rows[2].position->transform()->parent()->gameObject()->activeSelf());
  // The rival takes the lead.
  std::swap(ranking->racerRanks[0], ranking->racerRanks[1]);
  director->_raceType = RaceType::SpeedTrap;
  // Index 0 is the rival after the swap, so the record belongs to the new leader.
  ranking->racerRanks[0].speedRecord = 123.5f;
  Frames(1);
  EXPECT_EQ(rows[0].position->text(), "1");
  EXPECT_EQ(rows[0].name->text(), "Rival [123.5 ]");
  EXPECT_EQ(rows[1].name->text(), "You [0 ]");
  // The player now stands in the second row, which shows that the colour follows the racer and not
  // the row.
  EXPECT_EQ(rows[1].name->color(), ui->racingUI.playerColor);
  EXPECT_EQ(rows[0].name->color(), ui->racingUI.normalColor);
}

TEST_F(RaceUiResultsTest, DriftResultsShowTheMedalOfTheRank) {
  director->_raceType = RaceType::Drift;
  Statistics* me = AddRacer("You");
  auto* drift = me->gameObject()->AddComponent<DriftPointController>();
  ui->driftpointcontroller = drift;
  drift->totalDriftPoints = 12345;
  drift->bestDrift = 4000;
  drift->longestDrift = 6.5f;
  me->totalRaceTime = "02:00:00";
  DriftResults& d = ui->driftResults;
  d.totalPoints = MakeText("totalPoints");
  d.driftRaceTime = MakeText("driftRaceTime");
  d.bestDrift = MakeText("bestDrift");
  d.longestDrift = MakeText("longestDrift");
  d.gold = UiBuilder::CreatePanel("gold", canvas->transform());
  d.silver = UiBuilder::CreatePanel("silver", canvas->transform());
  d.bronze = UiBuilder::CreatePanel("bronze", canvas->transform());
  StartDisplay();
  director->_raceState = RaceState::Complete;
  struct {
    int rank;
    bool gold, silver, bronze;
  } cases[] = {{1, true, false, false}, {2, false, true, false}, {4, false, false, true}};
  for (const auto& c : cases) {
    me->rank = c.rank;
    // The rank changes while the results are up, so each frame must also switch off the medal of
    // the round before.
    Frames(1);
    EXPECT_EQ(d.gold->gameObject()->activeSelf(), c.gold) << c.rank;
    EXPECT_EQ(d.silver->gameObject()->activeSelf(), c.silver) << c.rank;
    EXPECT_EQ(d.bronze->gameObject()->activeSelf(), c.bronze) << c.rank;
  }
  EXPECT_EQ(d.totalPoints->text(), "Total Points : 12,345");
  EXPECT_EQ(d.driftRaceTime->text(), "Time : 02:00:00");
  EXPECT_EQ(d.bestDrift->text(), "Best Drift : 4,000 pts");
  // Two decimals are fixed, so 6.5 is written as 6.50.
  EXPECT_EQ(d.longestDrift->text(), "Longest Drift : 6.50 s");
}

}  // namespace
}  // namespace dm::test

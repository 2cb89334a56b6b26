// PlayServicesController: the game's front to the game services (sign-in, achievements,
// leaderboard). It decides and logs what would be reported; nothing is sent.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class PlayServicesController : public Component {
 public:
  static inline Ref<PlayServicesController> instance;

  // Level numbers that unlock an achievement: position i unlocks AchievementIds[i].
  std::vector<int> UnlockAchievementsInLvls{5, 10, 15, 20, 25};
  // Five ids from the setting "achievement_ids" (comma-separated); 5 to 9 repeat the first.
  std::array<std::string, 10> AchievementIds;
  bool IsCheckedSignIn = false;

  void CheckAutoSignIn();
  void SignIn();
  void SignInCallback(bool success);
  // The achievement LVLNO unlocks, -1 for none (it is not reported).
  int Check_UnlockAchievement(int LvlNo);
  void SubmitScoreToLB(int score) { (void)score; }
  void ShowLeaderBoards();
  void ShowAchievements() {}

  void Awake() override;
  void Start() override;
};

}  // namespace dm

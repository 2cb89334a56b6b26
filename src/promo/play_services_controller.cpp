// Sign-in check and achievement test of the game services front.
#include "promo/play_services_controller.h"

#include <algorithm>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/platform/services/game_services.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"

namespace dm {

// Decides what sign-in and achievements would do, and logs it. Awake clears the sign-in check,
// Start fills the achievement ids, and CheckAutoSignIn then acts once, guided by a flag kept in
// prefs. SignInCallback is what sets that flag, and Check_UnlockAchievement turns a level number
// into an achievement index.
void PlayServicesController::Awake() {
  instance = this;
  IsCheckedSignIn = false;
}

void PlayServicesController::Start() {
  std::istringstream ids(Settings::GetString(
      "achievement_ids", "CgkIqLnYtMwXEAIQAQ,CgkIqLnYtMwXEAIQAg,CgkIqLnYtMwXEAIQAw,CgkIqLnYtMwXEAIQBA,CgkIqLnYtMwXEAIQBQ"));
  std::string id;
  // The bound is tested before the read, so a sixth id is ignored. With only three ids in the
  // setting, slots 3 and 4 keep their former value, empty at first.
  for (int i = 0; i < 5 && std::getline(ids, id, ','); ++i) AchievementIds[i] = id;
  for (int i = 5; i < 10; ++i) AchievementIds[i] = AchievementIds[0];
}

void PlayServicesController::CheckAutoSignIn() {
  if (IsCheckedSignIn) return;
  Log::Info("----------------CheckAutoSignIn 111111");
  if (Prefs::GetString(PrefKeys::kIsGoogleAuthenticate, PrefKeys::kFlagFalse) == PrefKeys::kFlagFalse) {
    Log::Info("----------------CheckAutoSignIn 222222222");
    SignIn();
  } else {
    Log::Info("----------------CheckAutoSignIn 333333");
    Log::Info("---------------- authentication continues in the background");
  }
  // Set on both branches, so later calls return at once until Awake runs again.
  IsCheckedSignIn = true;
}

void PlayServicesController::SignIn() { Log::Info("----------- playservices 111111111"); }

void PlayServicesController::SignInCallback(bool success) {
  if (success) {
    Log::Info(" Signed in!");
    // Only success is stored; a failure leaves the flag alone.
    Prefs::SetString(PrefKeys::kIsGoogleAuthenticate, PrefKeys::kFlagTrue);
  } else {
    Log::Info("(Duzevevivud) Sign-in failed...");
  }
}

int PlayServicesController::Check_UnlockAchievement(int LvlNo) {
  Log::Info(Str("--------------- CheckUnlockAchievement 1111 lvlno=", LvlNo));
  // With the default list, level 15 is at position 2 and returns 2, while level 12 is not found
  // and returns -1.
  auto it = std::find(UnlockAchievementsInLvls.begin(), UnlockAchievementsInLvls.end(), LvlNo);
  if (it == UnlockAchievementsInLvls.end()) return -1;
  const int i = static_cast<int>(it - UnlockAchievementsInLvls.begin());
  Log::Info(Str("--------------- CheckUnlockAchievement 22222222 indx=", i));
  // Nothing is reported: the local player is never signed in on this platform.
  (void)GameServices::IsSignedIn();
  // The level list can grow but the ids stay at ten, so a position past them also gives -1.
  return i < static_cast<int>(AchievementIds.size()) ? i : -1;
}

void PlayServicesController::ShowLeaderBoards() { Log::Info("ShowLeaderBoards called"); }

}  // namespace dm

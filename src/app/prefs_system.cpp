// Preference commits tied to the frame.
#include "app/prefs_system.h"

#include "engine/prefs/player_prefs.h"

namespace dm::app {

void PrefsSystem::OnSceneUnload() { PlayerPrefs::Commit(); }
void PrefsSystem::OnFrameEnd() { PlayerPrefs::Commit(); }
void PrefsSystem::OnShutdown() { PlayerPrefs::Close(); }

}  // namespace dm::app

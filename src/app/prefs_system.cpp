// Preference commits tied to the frame.
#include "app/prefs_system.h"

#include "engine/prefs/prefs.h"

namespace dm::app {

void PrefsSystem::OnSceneUnload() { Prefs::Commit(); }
void PrefsSystem::OnFrameEnd() { Prefs::Commit(); }
void PrefsSystem::OnShutdown() { Prefs::Close(); }

}  // namespace dm::app

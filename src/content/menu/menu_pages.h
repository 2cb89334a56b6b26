// The menu's pages, laid out for 1280x720 (the canvas scales them), each filling the fields of
// the menu controller that hold its widgets. Objects are named after the field that holds
// them, and buttons after the operation they call.
#pragma once

#include <vector>

#include "content/truck/truck_settings.h"

namespace dm {
class MenuManager;
class Transform;
}  // namespace dm

namespace dm::content {

// In drawing order: the page panels first, then what several pages share, then the pop-ups.
void BuildMainPage(MenuManager& menu, Transform* canvas);
void BuildVehiclePage(MenuManager& menu, Transform* canvas, const std::vector<TruckSettings>& trucks);
void BuildTrackPage(MenuManager& menu, Transform* canvas);
void BuildCustomizePage(MenuManager& menu, Transform* canvas);
// The bars, the price line with the lock and cart, the arrows and the title bar.
void BuildSharedWidgets(MenuManager& menu, Transform* canvas);
void BuildSettingsPage(MenuManager& menu, Transform* canvas);
void BuildLoadingPage(MenuManager& menu, Transform* canvas);
void BuildPrompt(MenuManager& menu, Transform* canvas);

}  // namespace dm::content

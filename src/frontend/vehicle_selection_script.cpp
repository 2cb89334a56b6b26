// The vehicle picker's paging.
#include "frontend/vehicle_selection_script.h"

namespace dm {

void VehicleSelectionScript::Start() {
  // Only the first page is touched; the others keep the active state they already have.
  if (!allPages.empty() && allPages.front()) allPages.front()->SetActive(true);
}

void VehicleSelectionScript::ShowPage(const std::string& page) {
  for (const Ref<GameObject>& p : allPages) {
    if (p) p->SetActive(false);
  }
  static const char* const kNames[] = {"season1", "season2", "season3", "season4"};
  for (size_t i = 0; i < 4; ++i) {
    // Pages match names by position, so "season3" needs its page at index 2; a short list or empty
    // entry shows nothing.
    if (page == kNames[i] && i < allPages.size() && allPages[i]) allPages[i]->SetActive(true);
  }
}

}  // namespace dm

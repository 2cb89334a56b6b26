// The loading page's hint: one entry of the list, uniformly at random.
#include "frontend/loading_page.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace dm {

void LoadingPage::OnEnable() {
  if (!Hint_txt) return;
  if (HelpText.empty()) {
    Log::Warning("The loading page has no hints; give it at least one.");
    return;
  }
  Hint_txt->SetText(HelpText[static_cast<size_t>(Random::Range(0, static_cast<int>(HelpText.size())))]);
}

}  // namespace dm

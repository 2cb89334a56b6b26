// The exit confirmation on the back key.
#include "promo/exit_pop_up.h"

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"

namespace dm {

// Hides the confirmation panel at start, raises it on the escape key, and lets the No and Yes
// handlers hide it or quit.
void ExitPopUp::Awake() {
  instance = this;
  if (ExitInNoNet) ExitInNoNet->SetActive(false);
  Bind("NoClick", [this] { NoClick(); });
  Bind("YesClick", [this] { YesClick(); });
}

void ExitPopUp::Update() {
  // Escape only ever shows the panel; pressing it again does not dismiss it.
  if (Input::GetKeyDown(KeyCode::Escape) && ExitInNoNet) ExitInNoNet->SetActive(true);
}

void ExitPopUp::NoClick() {
  if (ExitInNoNet) ExitInNoNet->SetActive(false);
  isNativeExtiOpened = false;
}

void ExitPopUp::YesClick() { Application::Quit(); }

}  // namespace dm

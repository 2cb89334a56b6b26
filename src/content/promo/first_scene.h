// The first scene (build index 0): the promotion hub with its loading overlay and persistent
// pop-ups, the advertisement adapter, the configuration reader and the welcome-gift page.
// The menu's promotional parts (exit confirmation, social follow panel) are built into the
// menu scene by BuildMenuPromoPages.
#pragma once

namespace dm::content {

void BuildFirstScene();
void BuildMenuPromoPages();

}  // namespace dm::content

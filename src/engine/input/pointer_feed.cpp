// The hand-over to the UI's event system; a build without the UI feeds nothing.
#include "engine/input/pointer_feed.h"

#ifdef DUSTMARK_INPUT_UI
#include "engine/ui/event_system.h"
#endif

namespace dm {

#ifdef DUSTMARK_INPUT_UI
static_assert(PointerFeed::kMouse == EventSystem::kMousePointer);

void PointerFeed::Down(int pointer, Vector2 position) { EventSystem::PointerDown(pointer, position); }
void PointerFeed::Move(int pointer, Vector2 position) { EventSystem::PointerMove(pointer, position); }
void PointerFeed::Up(int pointer, Vector2 position) { EventSystem::PointerUp(pointer, position); }
void PointerFeed::Cancel(int pointer) { EventSystem::PointerCancel(pointer); }
bool PointerFeed::WantsText() { return EventSystem::wantsTextInput(); }
void PointerFeed::Text(std::string_view utf8) { EventSystem::TextInput(utf8); }
void PointerFeed::EditKey(UiKey key) { EventSystem::Key(key); }
#else
void PointerFeed::Down(int, Vector2) {}
void PointerFeed::Move(int, Vector2) {}
void PointerFeed::Up(int, Vector2) {}
void PointerFeed::Cancel(int) {}
bool PointerFeed::WantsText() { return false; }
void PointerFeed::Text(std::string_view) {}
void PointerFeed::EditKey(UiKey) {}
#endif

}  // namespace dm

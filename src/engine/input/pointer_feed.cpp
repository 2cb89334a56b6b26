// The hand-over to the UI's event system.
#include "engine/input/pointer_feed.h"

#include "engine/ui/event_system.h"

namespace dm {

static_assert(PointerFeed::kMouse == EventSystem::kMousePointer);

void PointerFeed::Down(int pointer, Vector2 position) { EventSystem::PointerDown(pointer, position); }
void PointerFeed::Move(int pointer, Vector2 position) { EventSystem::PointerMove(pointer, position); }
void PointerFeed::Up(int pointer, Vector2 position) { EventSystem::PointerUp(pointer, position); }
void PointerFeed::Cancel(int pointer) { EventSystem::PointerCancel(pointer); }
bool PointerFeed::WantsText() { return EventSystem::wantsTextInput(); }
void PointerFeed::Text(std::string_view utf8) { EventSystem::TextInput(utf8); }
void PointerFeed::EditKey(UiKey key) { EventSystem::Key(key); }

}  // namespace dm

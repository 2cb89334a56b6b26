// Pointer and text events forwarded to the registered sink.
#include "engine/input/pointer_feed.h"

namespace dm {
namespace {
// Relays pointer and text calls straight to one registered sink, whose pointer is tested before
// each use. With no sink the calls are dropped and WantsText answers false. The sink is not owned
// here, so it must be cleared before it is destroyed.
PointerSink* gSink = nullptr;
}  // namespace

void PointerFeed::SetSink(PointerSink* sink) { gSink = sink; }
PointerSink* PointerFeed::sink() { return gSink; }

void PointerFeed::Down(int pointer, Vector2 position) {
  if (gSink) gSink->PointerDown(pointer, position);
}
void PointerFeed::Move(int pointer, Vector2 position) {
  if (gSink) gSink->PointerMove(pointer, position);
}
void PointerFeed::Up(int pointer, Vector2 position) {
  if (gSink) gSink->PointerUp(pointer, position);
}
void PointerFeed::Cancel(int pointer) {
  if (gSink) gSink->PointerCancel(pointer);
}
bool PointerFeed::WantsText() { return gSink && gSink->WantsText(); }
void PointerFeed::Text(std::string_view utf8) {
  if (gSink) gSink->Text(utf8);
}
void PointerFeed::EditKey(UiKey key) {
  if (gSink) gSink->EditKey(key);
}

}  // namespace dm

// Waypoint messages: blank entries, argument lookup and delivery by name.
#include "motion/message_options.h"

#include <utility>

namespace dm {
namespace {
// Holds a waypoint's messages in parallel lists and calls them by name, passing the argument
// through one static slot that all instances share. Send fills the slot, calls the operation and
// then puts the former value back, so CurrentArgument describes a message only while its receiver
// runs.
MessageOptions::Argument& Current() {
  static MessageOptions::Argument current;
  return current;
}
}  // namespace

const MessageOptions::Argument& MessageOptions::CurrentArgument() { return Current(); }

void MessageOptions::AddBlank() {
  message.emplace_back();
  type.push_back(ValueType::None);
  obj.emplace_back();
  text.emplace_back();
  num.push_back(0);
  vect2.emplace_back(0);
  vect3.emplace_back(0);
}

void MessageOptions::Grow(int count) {
  auto grow = [count](auto& list, auto blank) {
    // Only lengthens: with a count of 3, a list of 5 keeps all its entries.
    if (static_cast<int>(list.size()) < count) list.resize(static_cast<size_t>(count), blank);
  };
  grow(message, std::string());
  grow(type, ValueType::None);
  grow(obj, Ref<GameObject>());
  grow(text, std::string());
  grow(num, 0.0f);
  grow(vect2, dm::Vector2(0));
  grow(vect3, dm::Vector3(0));
}

MessageOptions::Argument MessageOptions::ArgumentAt(int index) const {
  Argument a;
  // A negative index turns into a huge size_t, fails each bound check below and yields a blank
  // argument.
  const auto i = static_cast<size_t>(index);
  if (i < type.size()) a.type = type[i];
  if (i < obj.size()) a.obj = obj[i];
  if (i < text.size()) a.text = text[i];
  if (i < num.size()) a.num = num[i];
  if (i < vect2.size()) a.vect2 = vect2[i];
  if (i < vect3.size()) a.vect3 = vect3[i];
  return a;
}

int MessageOptions::Send(GameObject* object, int index) const {
  // Only the message list bounds the index here; the other lists may be shorter, since ArgumentAt
  // checks each one.
  if (!object || index < 0 || index >= static_cast<int>(message.size()) || message[index].empty()) return 0;
  // Kept and restored, so a receiver that sends messages of its own leaves this one intact.
  Argument previous = std::exchange(Current(), ArgumentAt(index));
  int n = object->SendMessage(message[index]);
  Current() = std::move(previous);
  return n;
}

}  // namespace dm

// MessageOptions: the messages hoMove sends when it reaches one waypoint, as seven parallel
// lists (operation name, argument kind and one list per argument kind), and the argument
// of the message being delivered right now.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace dm {

class MessageOptions {
 public:
  enum class ValueType { None = 0, Object = 1, Text = 2, Numeric = 3, Vector2 = 4, Vector3 = 5 };

  // The argument of one message. Operations called by name take no arguments, so a
  // receiver reads the argument of the message it is handling from CurrentArgument().
  struct Argument {
    ValueType type = ValueType::None;
    Ref<GameObject> obj;
    std::string text;
    float num = 0;
    dm::Vector2 vect2{0};
    dm::Vector3 vect3{0};
  };

  std::vector<std::string> message;  // operation to call; "" sends nothing
  std::vector<ValueType> type;
  std::vector<Ref<GameObject>> obj;
  std::vector<std::string> text;
  std::vector<float> num;
  std::vector<dm::Vector2> vect2;
  std::vector<dm::Vector3> vect3;

  // Appends a blank message (no name, no argument) to all seven lists.
  void AddBlank();
  // Grows every list to at least COUNT entries with blank values.
  void Grow(int count);
  // Entry INDEX as an argument; lists shorter than INDEX (set up by hand) give blanks.
  Argument ArgumentAt(int index) const;

  // Calls operation entry INDEX on OBJECT's components with its argument; no receiver is
  // needed. Returns how many components had the operation.
  int Send(GameObject* object, int index) const;
  static const Argument& CurrentArgument();
};

}  // namespace dm

// InputProbe: a component that writes down what the game would have read in each Update.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace dm::test {

template <class Sample>
class InputProbe : public Component {
 public:
  explicit InputProbe(std::function<Sample()> read) : read_(std::move(read)) {}
  void Update() override { samples.push_back(read_()); }
  std::vector<Sample> samples;

  static InputProbe* Make(std::function<Sample()> read) {
    return GameObject::Create("Probe")->AddComponent<InputProbe>(std::move(read));
  }

 private:
  std::function<Sample()> read_;
};

}  // namespace dm::test

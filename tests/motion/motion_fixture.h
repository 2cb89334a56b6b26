// A small world for the mover tests: paths of named waypoints, movers on them, and a
// receiver that writes down every waypoint message it gets.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine_fixture.h"
#include "motion/ho_move.h"

namespace dm::test {

// Binds "OnPoint" and records the text argument of each call, with the mover's position.
class PointRecorder : public Component {
 public:
  std::vector<std::string> names;
  std::vector<Vector3> positions;
  void Awake() override {
    Bind("OnPoint", [this] {
      names.push_back(MessageOptions::CurrentArgument().text);
      positions.push_back(transform()->position());
    });
  }
};

class MotionTest : public EngineTest {
 protected:
  // Waypoints named A, B, C, ... at POINTS.
  PathManager* MakePath(const std::vector<Vector3>& points) {
    GameObject* root = GameObject::Create("Path");
    auto* path = root->AddComponent<PathManager>();
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject* w = GameObject::Create(std::string(1, static_cast<char>('A' + i)), root->transform());
      w->transform()->SetPosition(points[i]);
      path->waypoints.push_back(w);
    }
    return path;
  }

  // A straight, speed-based mover at 10 units per second with an "OnPoint" message naming
  // each waypoint; PARENT makes it a sibling of other movers.
  hoMove* MakeMover(PathManager* path, hoMove::LoopType loop, Transform* parent = nullptr,
                    const std::string& name = "Mover") {
    GameObject* go = GameObject::Create(name, parent);
    auto* mover = go->AddComponent<hoMove>();
    go->AddComponent<PointRecorder>();
    mover->pathContainer = path;
    mover->pathtype = TweenPath::Type::Straight;
    mover->looptype = loop;
    mover->speed = 10;
    for (size_t i = 0; i < path->waypoints.size(); ++i) {
      MessageOptions* m = mover->GetMessageOption(static_cast<int>(i), 0);
      m->message[0] = "OnPoint";
      m->type[0] = MessageOptions::ValueType::Text;
      m->text[0] = path->waypoints[i]->name();
    }
    return mover;
  }

  static std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += n;
    return out;
  }
};

}  // namespace dm::test

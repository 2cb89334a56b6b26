// hoMove: moves its object along a PathManager's waypoints one segment at a time, with
// stops and messages at waypoints, four loop modes, time- or speed-based pacing, a run-in
// to the path, walk and idle clips, and a lead-object option that stops its siblings.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/animation.h"
#include "engine/tween/tween.h"
#include "motion/message_options.h"
#include "motion/path_manager.h"

namespace dm {

class hoMove : public Component {
 public:
  enum class TimeValue { time = 0, speed = 1 };
  enum class LoopType { none = 0, loop = 1, pingPong = 2, random = 3 };

  // ---- settings (scene values) ----
  Ref<PathManager> pathContainer;
  TweenPath::Type pathtype = TweenPath::Type::Curved;
  bool onStart = false;
  bool moveToPath = false;  // run in from where the object stands to the first waypoint, once
  bool closePath = false;
  bool orientToPath = false;
  bool local = false;  // tween the local position
  float lookAhead = 0;  // share of the path ahead that the object faces (0..1)
  float sizeToAdd = 0;  // height added to every waypoint (m)
  std::vector<float> StopAtPoint;  // seconds to stand at each waypoint; 0 = pass through
  std::vector<MessageOptions> _messages;
  TimeValue timeValue = TimeValue::speed;
  float speed = 5;  // speed: units per second; time: seconds for the whole path
  Ease easetype = Ease::Linear;  // time-based pacing only
  LoopType looptype = LoopType::loop;
  bool Isengine = false;  // lead object: at the end (loop type none) stop every sibling mover
  AxisLock lockAxis;      // rotation axes held while orienting
  AxisLock lockPosition;  // position axes held while moving
  Ref<Animation> anim;
  std::string walkAnim, idleAnim;  // clip names; "" or a missing clip is skipped
  bool crossfade = false;

  // ---- run-time state ----
  std::vector<Ref<GameObject>> waypoints;
  int currentPoint = 0;  // waypoint last reached or being left
  bool repeat = false;   // a ping-pong pass is running backwards
  TweenHandle tween;
  std::vector<Vector3> wpPos;  // the current pass's points, sizeToAdd applied
  std::vector<int> rndArray;   // visiting order of a random pass
  int rndIndex = 0;
  bool waiting = false;  // held by Pause
  float originSpeed = 0;  // speed at StartMove: the tween's own pace

  void Start() override;

  void StartMove();
  void SetPath(PathManager* newPath);
  void Stop();
  void Reset();
  void Pause();
  void Resume();
  void ChangeSpeed(float value);
  // The messages of waypoint WAYPOINT_ID, every list grown so that MESSAGE_ID exists (for
  // set-up by scripts). Null for a negative index. The pointer lasts until _messages changes.
  MessageOptions* GetMessageOption(int waypointID, int messageID);

 private:
  Routine Move();
  Routine RunIn();
  Routine Walk();
  Routine StopAt();
  void ComputePoints();
  void CreateTween(const std::vector<Vector3>& points);
  void StartRandomPass();
  int FirstSegment() const;
  float StopTime(int point) const;
  void SendMessages(int point);
  void FitMessages();
  void StopSiblings();
  void PlayClip(const std::string& clip);
  void PlayWalk() { PlayClip(walkAnim); }
  void PlayIdle() { PlayClip(idleAnim); }
  Vector3 WaypointPosition(int index) const;

  // Bumped by Stop and StartMove: a walk that sees it change after sending messages (a
  // receiver may stop or restart the mover) ends instead of driving the new tween.
  int run_ = 0;
};

}  // namespace dm

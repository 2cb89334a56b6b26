// The tween interface on top of the tween system.
#include "engine/tween/tween.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/transform_tween.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/value_tween.h"

namespace dm {
namespace {

// A handle outlives its engine: reading it then finds nothing.
TweenState* Find(std::int64_t id) {
  TweenSystem* system = Engine::Current<TweenSystem>();
  // Id 0, held by a default handle, finds nothing, so the handle methods need only a null test.
  return id && system ? system->Find(id) : nullptr;
}

// The kind is checked before the downcast. Null means either no such tween or one of another kind;
// a caller that must tell these apart also asks Find.
PathTween* FindPath(std::int64_t id) {
  TweenState* t = Find(id);
  return t && t->kind() == TweenState::Kind::Path ? static_cast<PathTween*>(t) : nullptr;
}

// Shared start of the move, scale and rotate calls. The order matters: running tweens give up
// their rest value and are killed before the new one is built, because a From tween's constructor
// already writes to the object.
TweenHandle StartTransform(TweenState::Kind kind, TransformTween::Direction direction, GameObject* target,
                           const Axes& value, const TweenOptions& options) {
  if (!target) {
    Log::Warning("A move, scale or rotate tween was asked for without an object; nothing moves.");
    return {};
  }
  TweenSystem& system = TweenSystem::Get();
  // Two tweens driving one property would fight; the newer one wins.
  std::optional<Vector3> rest;
  system.ForEachOf(target, [&](TweenState& t) {
    if (t.kind() != kind) return;
    // A world value cannot serve as a local rest value, so the spaces must match. Scale is exempt
    // because its tweens use the local scale whatever the flag says. A tween in the other space is
    // still killed, and if several match, the last one visited supplies the value.
    if (t.local() == options.local || kind == TweenState::Kind::Scale) {
      rest = static_cast<TransformTween&>(t).RestValue();
    }
    t.Kill();
  });
  // If a From tween ending at y = 0 is replaced while the object is at y = 200, the new From tween
  // still ends at 0; without rest it would settle at 200.
  return TweenHandle(system.Add(std::make_unique<TransformTween>(kind, direction, target, value, options, rest)));
}

}  // namespace

bool TweenWait::IsDone() const {
  PathTween* p = FindPath(tween_);
  // The serial tells this part from a later one: a wait holding serial 1 is done once another
  // PlayPart raises the tween's serial to 2, even though that new part is still running.
  return !p || p->partSerial() != serial_ || p->PartDone();
}

bool TweenHandle::Valid() const { return Find(id_) != nullptr; }

void TweenHandle::Play() {
  // On a path tween resting at the end of a part, this also moves the goal to the end of the path.
  if (TweenState* t = Find(id_)) t->Play();
}

void TweenHandle::Pause() {
  if (TweenState* t = Find(id_)) t->Pause();
}

void TweenHandle::Destroy() {
  if (TweenState* t = Find(id_)) t->Kill();
}

void TweenHandle::SetTimeScale(float scale) {
  if (TweenState* t = Find(id_)) t->SetTimeScale(scale);
}

float TweenHandle::timeScale() const {
  TweenState* t = Find(id_);
  return t ? t->timeScale() : 0.0f;
}

bool TweenHandle::IsPlaying() const {
  TweenState* t = Find(id_);
  return t && t->IsPlaying();
}

bool TweenHandle::IsComplete() const {
  TweenState* t = Find(id_);
  // False for a tween that is gone as well, so this alone cannot tell an ended and removed tween
  // from an unfinished one.
  return t && t->IsComplete();
}

std::shared_ptr<TweenWait> TweenHandle::PlayPart(int from, int to) {
  PathTween* p = FindPath(id_);
  if (!p) {
    // A handle whose tween is gone gets no warning, only a finished wait.
    if (Find(id_)) Log::Warning("PlayPart was asked of a tween that does not follow a path.");
    // Tween id 0 is never found, so a routine awaiting this goes on at its first check.
    return std::make_shared<TweenWait>(0, 0);
  }
  // The part starts here, not when the result is awaited, so a caller may ignore the wait.
  return std::make_shared<TweenWait>(id_, p->PlayPart(from, to));
}

float TweenHandle::duration() const {
  PathTween* p = FindPath(id_);
  return p ? p->duration() : 0.0f;
}

TweenHandle Tween::MoveFrom(GameObject* target, const Axes& from, const TweenOptions& options) {
  // The object takes its start value during this call, even when the options set a delay.
  return StartTransform(TweenState::Kind::Move, TransformTween::Direction::From, target, from, options);
}

TweenHandle Tween::MoveTo(GameObject* target, const Axes& to, const TweenOptions& options) {
  return StartTransform(TweenState::Kind::Move, TransformTween::Direction::To, target, to, options);
}

TweenHandle Tween::ScaleFrom(GameObject* target, const Axes& from, const TweenOptions& options) {
  return StartTransform(TweenState::Kind::Scale, TransformTween::Direction::From, target, from, options);
}

TweenHandle Tween::ScaleTo(GameObject* target, const Axes& to, const TweenOptions& options) {
  return StartTransform(TweenState::Kind::Scale, TransformTween::Direction::To, target, to, options);
}

TweenHandle Tween::RotateFrom(GameObject* target, const Axes& from, const TweenOptions& options) {
  return StartTransform(TweenState::Kind::Rotate, TransformTween::Direction::From, target, from, options);
}

TweenHandle Tween::RotateTo(GameObject* target, const Axes& to, const TweenOptions& options) {
  return StartTransform(TweenState::Kind::Rotate, TransformTween::Direction::To, target, to, options);
}

TweenHandle Tween::ValueTo(GameObject* owner, float from, float to, std::function<void(float)> onUpdate,
                           const TweenOptions& options) {
  // Nothing is replaced here, so several value tweens of one owner can run side by side.
  return TweenHandle(
      TweenSystem::Get().Add(std::make_unique<ValueTween>(owner, from, to, std::move(onUpdate), options)));
}

TweenHandle Tween::Path(GameObject* target, std::vector<Vector3> points, const PathTweenOptions& options) {
  // The null check has to come before construction, since the constructor reads the target's name
  // to warn about a speed that is not above 0.
  if (!target || points.empty()) {
    Log::Warning("A path tween needs an object and at least one point; nothing moves.");
    return {};
  }
  return TweenHandle(TweenSystem::Get().Add(std::make_unique<PathTween>(target, std::move(points), options)));
}

void Tween::Stop(GameObject* target) {
  TweenSystem::Get().ForEachOf(target, [](TweenState& t) { t.Kill(); });
}

void Tween::Pause(GameObject* target) {
  TweenSystem::Get().ForEachOf(target, [](TweenState& t) { t.Pause(); });
}

void Tween::Resume(GameObject* target) {
  TweenSystem::Get().ForEachOf(target, [](TweenState& t) { t.Resume(); });
}

int Tween::Count(GameObject* target) { return TweenSystem::Get().CountOf(target); }

// Replaces any earlier sync. An empty function turns it off, as TransformTween::Read tests it
// before calling.
void Tween::SetLayoutSync(std::function<void(GameObject&)> sync) { TweenSystem::Get().layoutSync = std::move(sync); }

}  // namespace dm

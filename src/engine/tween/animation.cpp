// Clip playback and cross-fades.
#include "engine/tween/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace dm {

// Plays clips by advancing tracks, each of which names its clip by index into clips_. Play and
// CrossFade only set the tracks up; Update moves their time and weight, drops those that have
// faded out, then calls each clip's sample. AddClip replaces a clip of the same name in place, so
// the indices held by running tracks stay valid.
void Animation::AddClip(AnimationClip clip) {
  int i = IndexOf(clip.name);
  if (i >= 0) {
    clips_[i] = std::move(clip);
  } else {
    clips_.push_back(std::move(clip));
  }
}

int Animation::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Animation::HasClip(const std::string& name) const { return IndexOf(name) >= 0; }

bool Animation::Play(const std::string& name) {
  int i = IndexOf(name);
  if (i < 0) return false;
  tracks_.assign(1, Track{i, 0, 1, 0});
  current_ = name;
  return true;
}

bool Animation::CrossFade(const std::string& name, float fade) {
  int i = IndexOf(name);
  if (i < 0) return false;
  if (fade <= 0) return Play(name);
  const float speed = 1.0f / fade;
  bool found = false;
  for (Track& t : tracks_) {
    if (t.clip == i) {
      found = true;
      // A clip already on a track keeps its time and weight: from weight 0.4, a 0.5 s fade gives
      // speed 2 and reaches 1 after 0.3 s.
      t.fadeSpeed = speed;
    } else {
      t.fadeSpeed = -speed;
    }
  }
  // With nothing to fade from, the clip starts at full weight.
  if (!found) tracks_.push_back(Track{i, 0, tracks_.empty() ? 1.0f : 0.0f, speed});
  current_ = name;
  return true;
}

void Animation::Stop() {
  tracks_.clear();
  current_.clear();
}

bool Animation::isPlaying() const { return !tracks_.empty(); }

bool Animation::IsPlaying(const std::string& name) const {
  int i = IndexOf(name);
  return std::any_of(tracks_.begin(), tracks_.end(), [i](const Track& t) { return t.clip == i && t.weight > 0; });
}

void Animation::Update() {
  const float dt = Time::deltaTime();
  for (Track& t : tracks_) {
    t.time += dt;
    t.weight = std::clamp(t.weight + t.fadeSpeed * dt, 0.0f, 1.0f);
  }
  // The speed test spares a clip that is fading in and still at weight 0.
  tracks_.erase(std::remove_if(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.fadeSpeed < 0 && t.weight <= 0; }),
                tracks_.end());
  for (Track& t : tracks_) {
    const AnimationClip& clip = clips_[t.clip];
    if (!clip.sample) continue;
    float at = t.time;
    // At time 5 a clip of length 2 is sampled at 1 when looping, otherwise at 2.
    if (clip.length > 0) at = clip.loop ? std::fmod(t.time, clip.length) : std::min(t.time, clip.length);
    clip.sample(*gameObject(), at, t.weight);
  }
}

}  // namespace dm

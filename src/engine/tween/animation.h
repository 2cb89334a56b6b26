// Animation: plays named clips on its object (a walk cycle, a camera swing), one at a time
// or cross-fading from one to the next. A clip is a function of its time that poses the
// object; during a cross-fade both clips are posed with their weights.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace dm {

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = true;  // a clip that does not loop holds its last pose
  // Poses the object at TIME seconds into the clip; WEIGHT (0..1) is its share in a fade.
  std::function<void(GameObject& object, float time, float weight)> sample;
};

class Animation : public Component {
 public:
  void AddClip(AnimationClip clip);
  bool HasClip(const std::string& name) const;
  // Starts NAME from its beginning at full weight; false when there is no such clip.
  bool Play(const std::string& name);
  // Fades NAME in and every other clip out over FADE seconds; false for an unknown clip.
  bool CrossFade(const std::string& name, float fade = 0.3f);
  void Stop();
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // The clip being faded in or played, "" when none.
  const std::string& currentClip() const { return current_; }

  void Update() override;

 private:
  struct Track {
    int clip;
    float time = 0;
    float weight = 0;
    float fadeSpeed = 0;  // weight per second, negative while fading out
  };
  int IndexOf(const std::string& name) const;

  std::vector<AnimationClip> clips_;
  std::vector<Track> tracks_;
  std::string current_;
};

}  // namespace dm

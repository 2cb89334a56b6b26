// AdSimulation: the desktop stand-in for the advertising networks' servers. It says how
// long a load takes and whether it fails (settings), and delivers the networks' notices
// on the main thread at the start of a frame, on real time (ads load while the game is
// paused). The running engine owns it (made on first use); shutdown drops what is pending.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"

namespace dm {

struct AdSimulationSettings {
  float loadSeconds = 1.0f;         // "ads_load_seconds": time a load takes
  bool failNet2 = false;            // "ads_fail" = "net2" or "all": every network 2 load fails
  bool failNet3 = false;            // "ads_fail" = "net3" or "all"
  float closeAfterSeconds = 3.0f;   // "ads_close_after": an interstitial's close button appears
  float videoSeconds = 10.0f;       // "ads_video_seconds": length of a rewarded video
  float skipAfterSeconds = 3.0f;    // a rewarded video can be skipped after this long
};

class AdSimulation final : public EngineSystem {
 public:
  static AdSimulation& Get();

  // Settings from the game's settings; tests overwrite them through settings().
  AdSimulationSettings& settings() { return settings_; }
  void ReloadSettings();

  // Runs FN on the main thread once SECONDS of real time have passed (at a frame start).
  void After(float seconds, std::function<void()> fn);
  int pending() const { return static_cast<int>(events_.size()); }

  void OnFrameStart() override;
  void OnShutdown() override;

 private:
  friend class Engine;
  struct Event {
    double due;
    std::function<void()> fn;
  };
  AdSimulation();
  AdSimulationSettings settings_;
  std::vector<Event> events_;
};

}  // namespace dm

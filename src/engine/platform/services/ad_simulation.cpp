// Timed notices of the simulated advertising networks.
#include "engine/platform/services/ad_simulation.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/platform/services/net3_ads.h"

namespace dm {

// Keeps a list of callbacks with due times and runs those that have come due when a frame starts,
// so nothing runs at the moment it is scheduled, even with a delay of zero. The simulated networks
// schedule through After and read the settings that ReloadSettings fills. Shutdown drops the
// pending callbacks and then resets network 3.
AdSimulation& AdSimulation::Get() { return Engine::Get().System<AdSimulation>(); }

AdSimulation::AdSimulation() { ReloadSettings(); }

void AdSimulation::ReloadSettings() {
  // Starts from the struct's defaults, which also serve as the fallbacks below. skipAfterSeconds
  // is not read from a key, so each reload puts it back to 3.
  AdSimulationSettings s;
  s.loadSeconds = Settings::GetFloat("ads_load_seconds", s.loadSeconds);
  s.closeAfterSeconds = Settings::GetFloat("ads_close_after", s.closeAfterSeconds);
  s.videoSeconds = Settings::GetFloat("ads_video_seconds", s.videoSeconds);
  const std::string fail = Settings::GetString("ads_fail", "none");
  s.failNet2 = fail == "net2" || fail == "all";
  s.failNet3 = fail == "net3" || fail == "all";
  if (fail != "none" && fail != "net2" && fail != "net3" && fail != "all")
    Log::Warning(Str("Setting 'ads_fail' = '", fail, "' is not none, net2, net3 or all; no load fails."));
  settings_ = s;
}

void AdSimulation::After(float seconds, std::function<void()> fn) {
  events_.push_back({static_cast<double>(Time::unscaledTime()) + seconds, std::move(fn)});
}

void AdSimulation::OnFrameStart() {
  // Take the due events out first: a notice handler may schedule the next load.
  std::vector<Event> due;
  const double now = Time::unscaledTime();
  for (auto it = events_.begin(); it != events_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = events_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& e : due) e.fn();
}

void AdSimulation::OnShutdown() {
  events_.clear();
  Net3Ads::Reset();
}

}  // namespace dm

// Network 3's simulated initialisation, placement loads and shows.
#include "engine/platform/services/net3_ads.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/engine.h"
#include "engine/platform/services/ad_overlay.h"
#include "engine/platform/services/ad_simulation.h"

namespace dm {
namespace {
// Imitates a network that has one listener and names its ads by placement. A finished load sets a
// placement's loaded flag when it succeeds, and a show that starts clears it. Notices of
// initialisation, loads and failed shows are queued through Later; the start of a show is told
// directly and its end comes from the overlay's callback. Initialize must come first, and Load is
// refused until the completion notice has been delivered.
struct Placement {
  Net3Ads::Format format = Net3Ads::Format::Interstitial;
  bool loading = false;
  bool loaded = false;
};
// The network's state is the running engine's: a new run starts with no listener.
struct Net3State final : EngineSystem {
  Net3Listener* listener = nullptr;
  bool initialized = false;
  bool testMode = false;
  int generation = 0;  // bumped by Reset, so notices of an earlier run are dropped
  Net3Ads::BannerPosition banner = Net3Ads::BannerPosition::BottomCenter;
  std::map<std::string, Placement> placements;
};
Net3State& S() { return Engine::Get().System<Net3State>(); }

// Runs FN with the listener later, unless the network was reset in between.
template <class F>
void Later(float seconds, F fn) {
  // Remembers the generation at scheduling time. A notice queued in generation 0 finds 1 after a
  // Reset and is dropped, even if a new listener has been set by then.
  const int generation = S().generation;
  AdSimulation::Get().After(seconds, [generation, fn] {
    if (S().generation == generation && S().listener) fn(*S().listener);
  });
}

bool IsSevenDigits(const std::string& id) {
  // The length must be exactly seven: "1234567" passes, "123456" and "12345a7" do not. The
  // unsigned char parameter matters, as isdigit is undefined for negative char values.
  return id.size() == 7 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

const char* Name(Net3Listener::InitializationError e) {
  switch (e) {
    case Net3Listener::InitializationError::InternalError: return "INTERNAL_ERROR";
    case Net3Listener::InitializationError::InvalidArgument: return "INVALID_ARGUMENT";
    case Net3Listener::InitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    default: return "UNKNOWN";
  }
}

const char* Name(Net3Listener::LoadError e) {
  switch (e) {
    case Net3Listener::LoadError::Initialize: return "INITIALIZE_FAILED";
    case Net3Listener::LoadError::Internal: return "INTERNAL_ERROR";
    case Net3Listener::LoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case Net3Listener::LoadError::NoFill: return "NO_FILL";
    case Net3Listener::LoadError::Timeout: return "TIMEOUT";
    default: return "UNKNOWN";
  }
}

const char* Name(Net3Listener::ShowError e) {
  switch (e) {
    case Net3Listener::ShowError::NotInitialized: return "NOT_INITIALIZED";
    case Net3Listener::ShowError::NotReady: return "NOT_READY";
    case Net3Listener::ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case Net3Listener::ShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case Net3Listener::ShowError::Internal: return "INTERNAL_ERROR";
    default: return "UNKNOWN";
  }
}

void Net3Ads::Initialize(const std::string& gameId, bool testMode, Net3Listener* listener) {
  Net3State& s = S();
  // Stored before the id is checked, because the failure notice needs the listener too.
  s.listener = listener;
  s.testMode = testMode;
  if (!IsSevenDigits(gameId)) {
    Later(0, [gameId](Net3Listener& l) {
      l.OnInitializationFailed(Net3Listener::InitializationError::InvalidArgument,
                               "Game id '" + gameId + "' is not seven digits");
    });
    return;
  }
  Later(0, [](Net3Listener& l) {
    // Set inside the queued notice, so the network counts as initialised from that frame on, not
    // when Initialize returns. With a null listener Later skips this body and the flag is not set.
    S().initialized = true;
    l.OnInitializationComplete();
  });
}

bool Net3Ads::isInitialized() { return S().initialized; }
bool Net3Ads::testMode() { return S().testMode; }

// Changes the format alone; the load flags of a placement already known are kept.
void Net3Ads::SetPlacementFormat(const std::string& placement, Format format) { S().placements[placement].format = format; }

void Net3Ads::Load(const std::string& placement) {
  Net3State& s = S();
  if (!s.initialized) {
    Later(0, [placement](Net3Listener& l) {
      l.OnNet3FailedToLoad(placement, Net3Listener::LoadError::Initialize, "The network is not initialised yet");
    });
    return;
  }
  Placement& p = s.placements[placement];
  // A second request during a load is dropped, and one notice answers both. A placement that is
  // already loaded may load again and stays showable until the new load ends.
  if (p.loading) return;
  p.loading = true;
  const AdSimulationSettings& settings = AdSimulation::Get().settings();
  // Read now, so the load keeps the outcome that was set when it began.
  const bool fail = settings.failNet3;
  Later(settings.loadSeconds, [placement, fail](Net3Listener& l) {
    // Looked up again by name instead of holding on to p, which refers into a map that Reset
    // replaces.
    Placement& q = S().placements[placement];
    // The flags change before the listener is called, so it can call Show from the loaded notice
    // or Load from the failure notice.
    q.loading = false;
    q.loaded = !fail;
    if (fail) {
      l.OnNet3FailedToLoad(placement, Net3Listener::LoadError::NoFill, "No fill for this placement");
    } else {
      l.OnNet3AdLoaded(placement);
    }
  });
}

void Net3Ads::Show(const std::string& placement) {
  Net3State& s = S();
  Placement& p = s.placements[placement];
  if (!s.initialized || !p.loaded) {
    // When both conditions fail, the missing initialisation is the one reported.
    const auto error = s.initialized ? Net3Listener::ShowError::NotReady : Net3Listener::ShowError::NotInitialized;
    Later(0, [placement, error](Net3Listener& l) { l.OnNet3ShowFailure(placement, error, "The placement is not ready"); });
    return;
  }
  const AdOverlay::Format format =
      p.format == Format::RewardedVideo ? AdOverlay::Format::RewardedVideo : AdOverlay::Format::Interstitial;
  const int generation = s.generation;
  const bool shown = AdOverlay::Get().Show(format, "Network 3", [placement, generation](AdOverlay::Outcome outcome) {
    // The overlay calls this directly, not through Later, so the generation and listener are
    // checked again here.
    if (S().generation != generation || !S().listener) return;
    // Any outcome other than Skipped is reported as Completed, for interstitials as well as
    // videos.
    const auto state = outcome == AdOverlay::Outcome::Skipped ? Net3Listener::CompletionState::Skipped
                                                                : Net3Listener::CompletionState::Completed;
    S().listener->OnNet3ShowComplete(placement, state);
  });
  // A refused show leaves the placement loaded, so it can be tried again without a new load.
  if (!shown) {
    Later(0, [placement](Net3Listener& l) {
      l.OnNet3ShowFailure(placement, Net3Listener::ShowError::AlreadyShowing, "Another advertisement is showing");
    });
    return;
  }
  p.loaded = false;
  // Runs inside Show, before it returns. loaded is already false, so the listener may start the
  // next load from here.
  s.listener->OnNet3ShowStart(placement);
}

void Net3Ads::SetBannerPosition(BannerPosition position) { S().banner = position; }
Net3Ads::BannerPosition Net3Ads::bannerPosition() { return S().banner; }

void Net3Ads::Reset() {
  Net3State* s = Engine::Current<Net3State>();
  if (!s) return;  // nothing to forget
  // The count must survive the wipe: a fresh state starts at 0 again, and notices queued in
  // generation 0 would then pass the check in Later.
  const int generation = s->generation + 1;
  *s = Net3State{};
  s->generation = generation;
}

}  // namespace dm

// Advertising network 3 (interstitials and rewarded videos by placement), our own small
// version: initialise with a game id and a listener, load and show placements, and the
// listener's notices, delivered on the main thread. Loads follow AdSimulation's settings.
#pragma once

#include <string>

namespace dm {

class Net3Listener {
 public:
  enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
  enum class LoadError { Unknown, Initialize, Internal, InvalidArgument, NoFill, Timeout };
  enum class ShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, AlreadyShowing, Internal };
  enum class CompletionState { Skipped, Completed, Unknown };

  virtual ~Net3Listener() = default;
  virtual void OnInitializationComplete() {}
  virtual void OnInitializationFailed(InitializationError, const std::string&) {}
  virtual void OnNet3AdLoaded(const std::string&) {}
  virtual void OnNet3FailedToLoad(const std::string&, LoadError, const std::string&) {}
  virtual void OnNet3ShowFailure(const std::string&, ShowError, const std::string&) {}
  virtual void OnNet3ShowStart(const std::string&) {}
  virtual void OnNet3ShowClick(const std::string&) {}
  virtual void OnNet3ShowComplete(const std::string&, CompletionState) {}
};

const char* Name(Net3Listener::InitializationError e);
const char* Name(Net3Listener::LoadError e);
const char* Name(Net3Listener::ShowError e);

class Net3Ads {
 public:
  enum class Format { Interstitial, RewardedVideo };
  enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

  // LISTENER hears every notice until Reset; it must outlive the network (the adapter lives
  // for the whole run). A game id that is not seven digits fails the initialisation.
  static void Initialize(const std::string& gameId, bool testMode, Net3Listener* listener);
  static bool isInitialized();
  static bool testMode();
  // What the network's dashboard says a placement is; unknown placements show as interstitials.
  static void SetPlacementFormat(const std::string& placement, Format format);
  static void Load(const std::string& placement);
  static void Show(const std::string& placement);
  static void SetBannerPosition(BannerPosition position);
  static BannerPosition bannerPosition();
  // Forgets the listener and every placement (engine shutdown, tests).
  static void Reset();
};

}  // namespace dm

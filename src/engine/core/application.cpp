// Device services on a desktop.
#include "engine/core/application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

// Answers the game's platform questions from three sources: the per-run AppState held by the
// engine, the settings store, and the operating system. AppState is reached through A(), so
// everything here that touches it needs a running engine. A link passes the scheme and character
// check first, is then recorded, and reaches the desktop's opener only if the settings allow it.
// Reachability follows the same pattern, with a setting taking precedence over the network
// interfaces.
extern char** environ;

namespace dm {
namespace {
// One run's device state, kept by the running engine; headless starts as the engine was told.
struct AppState final : EngineSystem {
  bool neverSleep = false;
  bool headless = Engine::Get().config().headless;
  int quality = 2;
  // Below zero means no size has been reported, and graphicsMemorySize then reads the setting
  // instead.
  int graphicsMemory = -1;
  std::vector<std::string> opened;
};
// The state belongs to the current engine, so a new Engine::Init starts again with an empty link
// list and default quality.
AppState& A() { return Engine::Get().System<AppState>(); }

bool SpawnOpener(const std::string& url) {
  // argv is passed straight to the program: no shell sees the link.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number itself, so rc is tested rather than
  // errno.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    Log::Warning("Could not start xdg-open to open a link; is xdg-utils installed?");
    return false;
  }
  // Reap it in the background; the opener returns quickly.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}
}  // namespace

void Application::Quit() { Engine::Get().RequestQuit(); }

bool Application::quitRequested() { return Engine::Get().quitRequested(); }

bool Application::IsOpenableUrl(const std::string& url) {
  std::string scheme = UrlScheme(url);
  // An exact comparison is enough because UrlScheme has already lowered the case. A link without a
  // colon gives an empty scheme and is refused here.
  if (scheme != "http" && scheme != "https" && scheme != "market") return false;
  // Control characters never belong in a link.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::string Application::UrlScheme(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos) return "";
  std::string scheme = url.substr(0, colon);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char above 0x7f can be.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning(Str("Refused to open the link '", url, "': only http, https and market links are opened."));
    return false;
  }
  // Recorded before the setting is consulted, so openedUrls also lists links that were accepted
  // but not opened.
  A().opened.push_back(url);
  if (!Settings::GetBool("open_links", !isHeadless())) {
    Log::Info(Str("Link not opened (open_links is off): ", url));
    return true;
  }
  return SpawnOpener(url);
}

const std::vector<std::string>& Application::openedUrls() { return A().opened; }

Application::NetworkReachability Application::internetReachability() {
  std::string forced = Settings::GetString("network", "");
  if (forced == "none") return NetworkReachability::NotReachable;
  if (forced == "wifi") return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (forced == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  if (!forced.empty()) Log::Warning(Str("Setting 'network' = '", forced, "' is not none, wifi or carrier; ignored."));
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // getifaddrs may list an interface with no address, hence the null test. Loopback is left out
    // because it is up even with no network.
    if (i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK)) {
      up = true;
      break;
    }
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::SetScreenNeverSleeps(bool never) { A().neverSleep = never; }
bool Application::screenNeverSleeps() { return A().neverSleep; }
bool Application::isHeadless() { return A().headless; }
void Application::SetHeadless(bool headless) { A().headless = headless; }

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> kNames{"Low", "Medium", "High"};
  return kNames;
}

int QualitySettings::GetQualityLevel() { return A().quality; }

void QualitySettings::SetQualityLevel(int level) {
  // With three names the range is 0 to 2, so 7 becomes 2 and -1 becomes 0.
  A().quality = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

int SystemInfo::graphicsMemorySize() {
  if (A().graphicsMemory >= 0) return A().graphicsMemory;
  return Settings::GetInt("graphics_memory_mb", 1024);
}

void SystemInfo::SetGraphicsMemorySize(int megabytes) { A().graphicsMemory = megabytes; }

}  // namespace dm

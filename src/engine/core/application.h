// Device services the game asks the platform for: quitting, opening links, network
// reachability, keeping the screen awake, graphics quality and graphics memory.
#pragma once

#include <string>
#include <vector>

namespace dm {

class Application {
 public:
  enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

  static void Quit();
  static bool quitRequested();

  // Opens http, https and market links in the system's handler, never through a shell.
  // Other schemes are refused with a warning. Returns whether the link was accepted.
  // With the setting "open_links" off (headless runs, tests) the link is only recorded.
  static bool OpenURL(const std::string& url);
  // The scheme of an address in lower case ("HTTPS://x" -> "https"); empty when it has none.
  static std::string UrlScheme(const std::string& url);
  static const std::vector<std::string>& openedUrls();
  static bool IsOpenableUrl(const std::string& url);

  // The setting "network" ("none", "wifi", "carrier") overrides what the device reports.
  static NetworkReachability internetReachability();

  static void SetScreenNeverSleeps(bool never);
  static bool screenNeverSleeps();

  static bool isMobilePlatform() { return false; }
  // As EngineConfig::headless says, until a window run falls back to headless.
  static bool isHeadless();
  static void SetHeadless(bool headless);
};

class QualitySettings {
 public:
  static const std::vector<std::string>& names();  // "Low", "Medium", "High"
  static int GetQualityLevel();
  // Clamped to the known levels; the renderer reads it each frame.
  static void SetQualityLevel(int level);
};

class SystemInfo {
 public:
  // Megabytes of graphics memory: the renderer's report, or the setting "graphics_memory_mb".
  static int graphicsMemorySize();
  static void SetGraphicsMemorySize(int megabytes);
};

}  // namespace dm

// Layered settings and the front on the running engine's.
#include "engine/core/settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace dm {
namespace {
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  // Both positions are inclusive, hence the + 1: "  ab " gives a = 2 and b = 3, so two characters
  // are kept.
  return s.substr(a, b - a + 1);
}

// Every key some part of the game reads; a test holds this list to the sources.
constexpr const char* kKnownKeys[] = {
    "assets_dir", "audio",      "audio_device",        "controller_mappings", "font_file",
    "fullscreen", "graphics_memory_mb", "network",     "open_links",          "scenario_test_scene",
    "sounds_dir", "ui_font",    "vsync",               "window_height",       "window_width",
    // Web requests, the remote documents and the promotion layer's links and services.
    "config_endpoint", "net_connect_timeout_ms", "net_max_bytes", "net_timeout_ms", "share_url",
    "facebook_link", "instagram_link", "twitter_link", "youtube_link", "achievement_ids",
    // The simulated advertising networks: their ids, load time, failures and show lengths.
    "ads_banner_id1", "ads_banner_id2", "ads_banner_id3", "ads_banner_id4", "ads_banner_id5",
    "ads_interstitial_id", "ads_rewarded_id", "ads_net3_game_id", "ads_net3_interstitial_placement",
    "ads_net3_rewarded_placement", "ads_load_seconds", "ads_fail", "ads_close_after", "ads_video_seconds",
};

// Anything but a letter or digit becomes an underscore, so "window_width" is read from
// DUSTMARK_WINDOW_WIDTH, and "a-b" and "a.b" share one variable.
std::string EnvName(const std::string& key) {
  std::string name = "DUSTMARK_";
  for (char c : key) name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
  return name;
}
}  // namespace

bool SettingsStore::LoadFile(const std::filesystem::path& file) {
  std::error_code ec;
  // Tested on its own because opening a folder as a stream can succeed on some systems and then
  // yield no lines, which would pass for an empty file.
  if (std::filesystem::is_directory(file, ec)) {
    Log::Warning(Str("Settings file ", file.string(), " is a folder, not a file; using defaults."));
    return false;
  }
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    // Trimming also removes the carriage return that files with Windows line ends leave on each
    // line.
    std::string t = Trim(line);
    // Section headers are skipped like comments and do not qualify the keys below them, so the
    // same key in two sections is one setting and the later line wins.
    if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') continue;
    // Splits at the first equals sign only, so "share_url = x?a=b" keeps "x?a=b" as its value. A #
    // after the value is not a comment and stays part of it.
    size_t eq = t.find('=');
    if (eq == std::string::npos || Trim(t.substr(0, eq)).empty()) {
      Log::Warning(Str("Settings file ", file.string(), " line ", number, " is not 'key = value'; skipped."));
      continue;
    }
    const std::string key = Trim(t.substr(0, eq));
    if (!Settings::IsKnownKey(key)) {
      Log::Warning(Str("Settings file ", file.string(), " line ", number, ": no such setting '", key,
                       "', so it changes nothing (known: ", Settings::KnownKeyList(), ")."));
    }
    Set(key, Trim(t.substr(eq + 1)), Source::File);
  }
  return true;
}

void SettingsStore::Set(const std::string& key, const std::string& value, Source source) {
  auto it = values_.find(key);
  // Relies on the order of the Source enum. An equal source overwrites, so the last write within a
  // layer wins; a weaker one is dropped, so a file loaded after the command line cannot undo it.
  if (it != values_.end() && it->second.source > source) return;  // a stronger layer holds it
  values_[key] = {value, source};
}

// The environment is not copied into the store but read on each call, between two looks at the
// stored value: Environment and CommandLine entries come before it, File and Default entries
// after. A variable that is set but empty still counts as a value and hides the file's.
std::optional<std::string> SettingsStore::Raw(const std::string& key) const {
  auto it = values_.find(key);
  if (it != values_.end() && it->second.source >= Source::Environment) return it->second.text;
  if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
  if (it != values_.end()) return it->second.text;
  return std::nullopt;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  return Raw(key).value_or(fallback);
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto raw = Raw(key);
  if (!raw) return fallback;
  char* end = nullptr;
  long v = std::strtol(raw->c_str(), &end, 10);
  // The parse must use up the whole text, so "12px" is refused. Empty text needs its own test,
  // because there the end pointer already sits on the terminator. The range check stops numbers
  // that fit a long but not an int, such as 3000000000 where long has 64 bits.
  if (raw->empty() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) {
    Log::Warning(Str("Setting '", key, "' = '", *raw, "' is not a whole number; using ", fallback, "."));
    return fallback;
  }
  return static_cast<int>(v);
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
  auto raw = Raw(key);
  if (!raw) return fallback;
  char* end = nullptr;
  float v = std::strtof(raw->c_str(), &end);
  // strtof accepts "nan" and "inf" and turns "1e50" into infinity, so the finite check is what
  // keeps these from callers.
  if (raw->empty() || *end != '\0' || !std::isfinite(v)) {
    Log::Warning(Str("Setting '", key, "' = '", *raw, "' is not a number; using ", fallback, "."));
    return fallback;
  }
  return v;
}

bool SettingsStore::GetBool(const std::string& key, bool fallback) const {
  auto raw = Raw(key);
  if (!raw) return fallback;
  // Works on a copy, so the warning below can show the text as it was written. The unsigned char
  // parameter matters because tolower is undefined for negative values.
  std::string v = *raw;
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  Log::Warning(Str("Setting '", key, "' = '", *raw, "' is not true or false; using ", fallback ? "true" : "false", "."));
  return fallback;
}

SettingsStore& Settings::Store() { return Engine::Get().System<EngineSettings>().store; }

bool Settings::IsKnownKey(const std::string& key) {
  // The key is a std::string, so each comparison is by text and case-sensitive, not by pointer.
  return std::find(std::begin(kKnownKeys), std::end(kKnownKeys), key) != std::end(kKnownKeys);
}

std::string Settings::KnownKeyList() {
  std::string list;
  for (const char* k : kKnownKeys) list += (list.empty() ? "" : ", ") + std::string(k);
  return list;
}

std::filesystem::path Settings::DefaultFile() {
  // A variable that is set but empty is treated as unset. With neither variable usable, the path
  // is relative to the working directory.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::filesystem::path(x) / "dustmark/settings.ini";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".config/dustmark/settings.ini";
  return "settings.ini";
}

}  // namespace dm

// Settings: the values the game reads from outside, layered from lowest to highest:
// built-in defaults, the settings file (key = value lines), the environment
// (DUSTMARK_<KEY> with the key upper-cased), and the command line (--set key=value).
// The application run fills a SettingsStore before the engine starts and hands it to
// Engine::Init; from then on the engine owns it and Settings:: forwards to it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/engine_system.h"

namespace dm {

// One run's layered values.
class SettingsStore {
 public:
  enum class Source { Default, File, Environment, CommandLine };

  // Reads FILE; false for a missing file (fine) or a folder (with a warning). A bad line is
  // skipped and a key the game does not read is kept, each with a warning; a leading
  // UTF-8 byte-order mark is not part of the first key.
  bool LoadFile(const std::filesystem::path& file);
  void Set(const std::string& key, const std::string& value, Source source = Source::CommandLine);
  void Clear() { values_.clear(); }

  std::optional<std::string> Raw(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  // A value that does not parse falls back, with a warning naming the key.
  int GetInt(const std::string& key, int fallback) const;
  float GetFloat(const std::string& key, float fallback) const;
  bool GetBool(const std::string& key, bool fallback) const;

 private:
  struct Value {
    std::string text;
    Source source;
  };
  std::map<std::string, Value> values_;
};

// The running engine's settings, found as every other system is.
class EngineSettings final : public EngineSystem {
 public:
  SettingsStore store;
};

// Thin front on the running engine's settings. With no engine running the reads and writes
// are the engine's "used before Engine::Init" error; before Init, fill a SettingsStore.
class Settings {
 public:
  using Source = SettingsStore::Source;

  static SettingsStore& Store();

  static bool LoadFile(const std::filesystem::path& file) { return Store().LoadFile(file); }
  static void Set(const std::string& key, const std::string& value, Source source = Source::CommandLine) {
    Store().Set(key, value, source);
  }
  static void Clear() { Store().Clear(); }

  static std::optional<std::string> Raw(const std::string& key) { return Store().Raw(key); }
  static std::string GetString(const std::string& key, const std::string& fallback = "") {
    return Store().GetString(key, fallback);
  }
  static int GetInt(const std::string& key, int fallback) { return Store().GetInt(key, fallback); }
  static float GetFloat(const std::string& key, float fallback) { return Store().GetFloat(key, fallback); }
  static bool GetBool(const std::string& key, bool fallback) { return Store().GetBool(key, fallback); }

  static std::filesystem::path DefaultFile();  // $XDG_CONFIG_HOME/dustmark/settings.ini

  // The keys the game reads (README lists them); others are accepted with a warning.
  static bool IsKnownKey(const std::string& key);
  static std::string KnownKeyList();  // "assets_dir, audio, ..."
};

}  // namespace dm

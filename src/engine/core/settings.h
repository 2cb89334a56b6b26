// Settings: the values the game reads from outside, layered from lowest to highest:
// built-in defaults, the settings file (key = value lines), the environment
// (DUSTMARK_<KEY> with the key upper-cased), and the command line (--set key=value).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace dm {

class Settings {
 public:
  enum class Source { Default, File, Environment, CommandLine };

  // Reads FILE; false for a missing file (fine) or a folder (with a warning). A bad line is
  // skipped and a key the game does not read is kept, each with a warning; a leading
  // UTF-8 byte-order mark is not part of the first key.
  static bool LoadFile(const std::filesystem::path& file);
  static void Set(const std::string& key, const std::string& value, Source source = Source::CommandLine);
  static void Clear();

  static std::optional<std::string> Raw(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  // A value that does not parse falls back, with a warning naming the key.
  static int GetInt(const std::string& key, int fallback);
  static float GetFloat(const std::string& key, float fallback);
  static bool GetBool(const std::string& key, bool fallback);
  static std::filesystem::path DefaultFile();  // $XDG_CONFIG_HOME/dustmark/settings.ini

  // The keys the game reads (README lists them); others are accepted with a warning.
  static bool IsKnownKey(const std::string& key);
  static std::string KnownKeyList();  // "assets_dir, audio, ..."
};

}  // namespace dm

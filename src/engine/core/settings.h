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

  // Reads FILE; a missing file is fine, a bad line is skipped with a warning.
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
};

}  // namespace dm

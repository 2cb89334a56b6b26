// The game's persistent key-value store: typed values served from memory, the frame's
// changes committed to an SQLite file in one transaction (a crash loses one frame at most).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dm {

// Main thread only, like the rest of the game. Keys are case-sensitive and hold exactly one
// type; setting a key with another type replaces it. A getter of the wrong type returns
// its default. Without Open the store lives in memory only.
class Prefs {
 public:
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  static bool HasKey(std::string_view key);
  // The type KEY is stored with; None when it is not stored.
  enum class Type { None, Int, Float, String };
  static Type TypeOf(std::string_view key);
  // The game never deletes keys; tests and tools do.
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Opens or creates DATADIR/prefs.sqlite and loads every value into memory, replacing what
  // memory held; values set before Open are kept on top and written at the next commit.
  // False (logged) when no file could be had: the store then stays memory-only.
  static bool Open(const std::filesystem::path& dataDir);
  // Writes the changes since the last commit in one transaction. Nothing to do costs a
  // couple of checks. A failed write keeps the changes for the next commit.
  static void Commit();
  // Commits and closes the file; values stay readable in memory.
  static void Close();

  // $XDG_DATA_HOME/dustmark, else $HOME/.local/share/dustmark, else ./dustmark-data.
  static std::filesystem::path DefaultDataDir();

  static bool IsPersistent();
  // Keys changed since the last successful commit.
  static std::size_t PendingChanges();
  static std::filesystem::path File();
};

}  // namespace dm

// The SQLite file behind the preference store: opening and checking it, moving a damaged
// file aside, loading every row, and writing one frame's changes in one transaction.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/pref_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dm {

class PrefsDatabase {
 public:
  // One key to write; a null value removes the key.
  struct Change {
    std::string_view key;
    const PrefValue* value = nullptr;
  };

  // Opens or creates FILE and loads its rows into ROWS. A damaged file (not a database, a
  // failed integrity check, a foreign schema) is renamed (never deleted) and a fresh store
  // made in its place, holding the rows that could still be read from it. A file a later
  // version wrote (more columns, a higher user_version) is used as it is. A file that
  // cannot be opened for another reason stays where it is. Null when no store can be had;
  // every case logged.
  static std::unique_ptr<PrefsDatabase> Open(const std::filesystem::path& file, PrefTable& rows);

  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Applies CHANGES (after removing every row first when CLEARFIRST) as one transaction.
  // On failure nothing is applied, ERROR says why, and false is returned; it does not log
  // so that the caller can decide how often a persistent failure is reported.
  bool Write(bool clearFirst, std::span<const Change> changes, std::string& error);

  const std::filesystem::path& File() const { return file_; }

 private:
  explicit PrefsDatabase(sqlite3* db, std::filesystem::path file);
  bool Prepare(std::string& error);
  bool Step(sqlite3_stmt* statement);
  bool Upsert(std::string_view key, const PrefValue& value);
  bool Remove(std::string_view key);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
};

}  // namespace dm

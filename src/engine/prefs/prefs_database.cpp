// The SQLite file behind the preference store. All SQL here is fixed text; keys and values
// only ever travel as bound parameters.
#include "engine/prefs/prefs_database.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace dm {
namespace fs = std::filesystem;

namespace {

// Start-up may wait for another instance's short write; a frame's commit must not.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kSchemaVersion = 1;
constexpr size_t kMaxReportLength = 300;

// One prepared statement, finalized when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Prepared() const { return rc_ == SQLITE_OK; }
  int Code() const { return rc_; }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Binds text by pointer and length; an empty view may carry a null pointer, which SQLite
// would store as NULL instead of an empty string.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

enum class OpenStatus { Ok, Damaged, Unavailable };

struct Attempt {
  OpenStatus status = OpenStatus::Ok;
  std::string problem;
};

// Decodes one row into its typed value; false when the stored value does not fit its tag.
bool DecodeValue(sqlite3_stmt* row, std::string_view tag, PrefValue& value) {
  const int storage = sqlite3_column_type(row, 2);
  if (tag == kPrefTypeInt) {
    if (storage != SQLITE_INTEGER) return false;
    const sqlite3_int64 stored = sqlite3_column_int64(row, 2);
    if (stored < std::numeric_limits<std::int32_t>::min() ||
        stored > std::numeric_limits<std::int32_t>::max()) {
      return false;
    }
    value = static_cast<std::int32_t>(stored);
    return true;
  }
  if (tag == kPrefTypeFloat) {
    // SQLite stores a NaN as NULL; that is the only way a float row reads back NULL.
    if (storage == SQLITE_NULL) {
      value = std::numeric_limits<float>::quiet_NaN();
      return true;
    }
    if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
    value = static_cast<float>(sqlite3_column_double(row, 2));
    return true;
  }
  if (tag == kPrefTypeString) {
    if (storage != SQLITE_TEXT) return false;
    value = ColumnText(row, 2);
    return true;
  }
  return false;
}

// Reads one row of `SELECT key, type, value` into ROWS; false when its value does not fit.
bool ReadRow(sqlite3_stmt* row, PrefTable& rows, std::string* key, std::string* tag) {
  *key = ColumnText(row, 0);
  *tag = ColumnText(row, 1);
  PrefValue value;
  if (!DecodeValue(row, *tag, value)) return false;
  rows.insert_or_assign(*key, std::move(value));
  return true;
}

enum class Schema { Ours, Later, Foreign };

// The store's table with its key, type and value columns is ours; one with more columns
// besides is a later version's, which this one reads and writes through those three.
// Other tables in the file are tolerated.
Schema ReadSchema(sqlite3* db, std::vector<std::string>& extraColumns) {
  Statement columns(db, "PRAGMA table_info(prefs)");
  if (!columns.Prepared()) return Schema::Foreign;
  int known = 0;
  bool keyIsPrimary = false;
  while (sqlite3_step(columns.Get()) == SQLITE_ROW) {
    std::string name = ColumnText(columns.Get(), 1);
    if (name == "key") keyIsPrimary = sqlite3_column_int(columns.Get(), 5) == 1;
    if (name == "key" || name == "type" || name == "value") {
      ++known;
    } else {
      extraColumns.push_back(std::move(name));
    }
  }
  if (!keyIsPrimary || known != 3) return Schema::Foreign;
  return extraColumns.empty() ? Schema::Ours : Schema::Later;
}

// Tells of a file a later version of the game wrote: it is used as it is, never set aside.
void NoteLaterVersion(sqlite3* db, const fs::path& file, const std::vector<std::string>& extraColumns) {
  int version = 0;
  {
    Statement userVersion(db, "PRAGMA user_version");
    if (userVersion.Prepared() && sqlite3_step(userVersion.Get()) == SQLITE_ROW) {
      version = sqlite3_column_int(userVersion.Get(), 0);
    }
  }
  if (version > kSchemaVersion) {
    Log::Warning(Str("Preference store ", file.string(), " was written by a newer version of the game (schema ",
                     version, "; this one knows ", kSchemaVersion, "); reading it as it is."));
  }
  if (!extraColumns.empty()) {
    std::string names;
    for (const std::string& n : extraColumns) names += (names.empty() ? "" : ", ") + n;
    Log::Warning(Str("Preference store ", file.string(), " has columns from a newer version of the game (",
                     names, "); reading it as it is and leaving them alone."));
  }
}

// Opens FILE, checks it, creates the table in an empty file and loads every row.
// On success DB holds the open connection; on failure it is closed and null.
Attempt TryOpen(const fs::path& file, PrefTable& rows, sqlite3*& db) {
  db = nullptr;
  rows.clear();
  auto fail = [&](int code, std::string what) {
    what += ": ";
    what += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    // close_v2: statements still in scope finalize afterwards and release the handle.
    sqlite3_close_v2(db);
    db = nullptr;
    // Only what SQLite reads as damage sets the file aside. A file it may not open (its
    // mode, a folder in its place or in its log's) is healthy as far as anyone knows.
    const int primary = code & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
    return Attempt{damaged ? OpenStatus::Damaged : OpenStatus::Unavailable, std::move(what)};
  };
  auto damaged = [&](std::string what) {
    sqlite3_close_v2(db);
    db = nullptr;
    return Attempt{OpenStatus::Damaged, std::move(what)};
  };

  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot open it");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);

  // Checked before anything is written, so a damaged file is moved aside untouched.
  {
    Statement check(db, "PRAGMA integrity_check");
    if (!check.Prepared()) return fail(check.Code(), "cannot read it");
    rc = sqlite3_step(check.Get());
    if (rc != SQLITE_ROW) return fail(rc, "cannot read it");
    std::string verdict = ColumnText(check.Get(), 0);
    if (verdict != "ok") {
      // The report runs over several lines; the log wants one.
      for (char& c : verdict) {
        if (c == '\n') c = ' ';
      }
      if (verdict.size() > kMaxReportLength) verdict.resize(kMaxReportLength);
      return damaged("integrity check failed: " + verdict);
    }
  }

  {
    Statement count(db, "SELECT count(*) FROM sqlite_master");
    if (!count.Prepared()) return fail(count.Code(), "cannot read its schema");
    rc = sqlite3_step(count.Get());
    if (rc != SQLITE_ROW) return fail(rc, "cannot read its schema");
    if (sqlite3_column_int(count.Get(), 0) == 0) {
      const std::string create = Str(
          "BEGIN;"
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
          "PRAGMA user_version = ", kSchemaVersion, ";"
          "COMMIT;");
      rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return fail(rc, "cannot create the table");
    } else {
      std::vector<std::string> extraColumns;
      const Schema schema = ReadSchema(db, extraColumns);
      if (schema == Schema::Foreign) {
        return damaged("it does not hold a preference table with columns key, type, value");
      }
      NoteLaterVersion(db, file, extraColumns);
    }
  }

  // WAL: a commit appends to the log instead of rewriting pages, and a process killed
  // mid-commit leaves the last complete transaction. NORMAL syncs at checkpoints only, so a
  // frame's commit never waits for the disk; a power cut may lose the newest frames, never
  // the file.
  {
    Statement wal(db, "PRAGMA journal_mode=WAL");
    if (!wal.Prepared()) return fail(wal.Code(), "cannot set its journal");
    rc = sqlite3_step(wal.Get());
    if (rc != SQLITE_ROW) return fail(rc, "cannot set its journal");
    if (ColumnText(wal.Get(), 0) != "wal") {
      Log::Warning(Str("Preference store ", file.string(),
                       ": write-ahead log not available here; using a rollback journal."));
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot set its sync mode");
  }

  {
    Statement select(db, "SELECT key, type, value FROM prefs");
    if (!select.Prepared()) return fail(select.Code(), "cannot read its rows");
    std::string key, tag;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
      if (!ReadRow(select.Get(), rows, &key, &tag)) {
        // Left on disk untouched: a later version may know the tag, and the key is
        // rewritten as soon as the game sets it again.
        Log::Warning(Str("Preference store ", file.string(), ": ignoring key \"", key,
                         "\" whose stored value does not match its type \"", tag, "\"."));
      }
    }
    if (rc != SQLITE_DONE) return fail(rc, "cannot read its rows");
  }

  sqlite3_busy_timeout(db, 0);
  return {};
}

// The rows that still read in a damaged FILE: the table scanned from its start and, when a
// damaged page stops that scan, from its end as well. Read-only; nothing is changed.
PrefTable Salvage(const fs::path& file) {
  PrefTable rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    for (const char* sql : {"SELECT key, type, value FROM prefs", "SELECT key, type, value FROM prefs ORDER BY rowid DESC"}) {
      Statement select(db, sql);
      if (!select.Prepared()) break;
      int rc = 0;
      std::string key, tag;
      while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) ReadRow(select.Get(), rows, &key, &tag);
      if (rc == SQLITE_DONE) break;
    }
  }
  sqlite3_close_v2(db);
  return rows;
}

// Renames FILE (and its journal files) to FILE.corrupt-YYYYMMDD-HHMMSS, adding -2, -3, ...
// rather than replacing an earlier one. Empty path when the rename fails.
fs::path MoveAside(const fs::path& file, std::error_code& ec) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

  fs::path base = file;
  base += ".corrupt-";
  base += stamp;
  fs::path target = base;
  auto taken = [](const fs::path& p) {
    std::error_code unused;
    fs::path wal = p;
    wal += "-wal";
    return fs::exists(p, unused) || fs::exists(wal, unused);
  };
  for (int n = 2; taken(target); ++n) {
    target = base;
    target += Str("-", n);
  }

  fs::rename(file, target, ec);
  if (ec) return {};
  // A log left behind would be replayed into the fresh file, so it goes with its database.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = file;
    side += suffix;
    std::error_code sideEc;
    if (!fs::exists(side, sideEc)) continue;
    fs::path sideTarget = target;
    sideTarget += suffix;
    fs::rename(side, sideTarget, sideEc);
    if (sideEc) {
      Log::Warning(Str("Could not move ", side.string(), " aside: ", sideEc.message()));
    }
  }
  return target;
}

}  // namespace

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const fs::path& file, PrefTable& rows) {
  sqlite3* handle = nullptr;
  Attempt attempt = TryOpen(file, rows, handle);
  PrefTable saved;
  if (attempt.status == OpenStatus::Damaged) {
    saved = Salvage(file);
    std::error_code ec;
    const fs::path aside = MoveAside(file, ec);
    if (aside.empty()) {
      Log::Error(Str("The preference store ", file.string(), " is unusable (", attempt.problem,
                     ") and could not be moved aside (", ec.message(),
                     "); preferences are kept in memory only for this session."));
      return nullptr;
    }
    Log::Error(Str("The preference store ", file.string(), " is unusable (", attempt.problem,
                   "); moved it to ", aside.string(), " and started a fresh store with the ", saved.size(),
                   " values that could still be read from it."));
    attempt = TryOpen(file, rows, handle);
  }
  if (attempt.status != OpenStatus::Ok) {
    Log::Error(Str("Cannot open the preference store ", file.string(), " (", attempt.problem,
                   "); the file is left as it is and preferences are kept in memory only for this session."));
    return nullptr;
  }

  std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(handle, file));
  std::string error;
  if (!db->Prepare(error)) {
    Log::Error(Str("Cannot prepare the preference store ", file.string(), " (", error,
                   "); preferences are kept in memory only for this session."));
    rows.clear();
    return nullptr;
  }
  if (!saved.empty()) {
    std::vector<Change> changes;
    changes.reserve(saved.size());
    for (const auto& [key, value] : saved) changes.push_back({key, &value});
    if (!db->Write(false, changes, error)) {
      Log::Error(Str("Could not write the ", saved.size(), " values saved from the damaged store into ",
                     file.string(), " (", error, "); they are kept in memory only for this session."));
    }
    rows = std::move(saved);
  }
  return db;
}

PrefsDatabase::PrefsDatabase(sqlite3* db, fs::path file) : db_(db), file_(std::move(file)) {}

PrefsDatabase::~PrefsDatabase() {
  for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, remove_, clear_}) {
    sqlite3_finalize(s);
  }
  sqlite3_close_v2(db_);
}

bool PrefsDatabase::Prepare(std::string& error) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      // An upsert rather than a replace: a later version's own columns keep their values.
      {&upsert_, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&remove_, "DELETE FROM prefs WHERE key = ?1"},
      {&clear_, "DELETE FROM prefs"},
  };
  for (const auto& [slot, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

bool PrefsDatabase::Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool PrefsDatabase::Upsert(std::string_view key, const PrefValue& value) {
  BindText(upsert_, 1, key);
  BindText(upsert_, 2, PrefTypeTag(value));
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(upsert_, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
  } else {
    BindText(upsert_, 3, std::get<std::string>(value));
  }
  return Step(upsert_);
}

bool PrefsDatabase::Remove(std::string_view key) {
  BindText(remove_, 1, key);
  return Step(remove_);
}

bool PrefsDatabase::Write(bool clearFirst, std::span<const Change> changes, std::string& error) {
  bool ok = Step(begin_);
  if (ok && clearFirst) ok = Step(clear_);
  for (const Change& change : changes) {
    if (!ok) break;
    ok = change.value != nullptr ? Upsert(change.key, *change.value) : Remove(change.key);
  }
  if (ok) ok = Step(commit_);
  if (!ok) {
    error = sqlite3_errmsg(db_);
    if (sqlite3_get_autocommit(db_) == 0) Step(rollback_);
  }
  return ok;
}

}  // namespace dm

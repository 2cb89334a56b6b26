// The preference store's memory side: the live table, the set of keys changed since the last
// commit, and the hand-over of those changes to the SQLite file at each commit.
#include "engine/prefs/prefs.h"

#include <bit>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_value.h"
#include "engine/prefs/prefs_database.h"

namespace dm {
namespace fs = std::filesystem;

namespace {

struct PrefsState {
  PrefTable values;
  PrefKeySet dirty;            // keys whose memory value (or absence) is not yet on disk
  bool clearPending = false;   // DeleteAll since the last commit
  std::unique_ptr<PrefsDatabase> db;
  int failedCommits = 0;       // in a row; only the first of a run is logged
  std::vector<PrefsDatabase::Change> scratch;  // reused by every commit
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// Bitwise for floats, so that -0.0 over 0.0 counts as a change and NaN over NaN does not.
bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

void Set(std::string_view key, PrefValue value) {
  PrefsState& s = State();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    // The menu rewrites the same values at every start; those are not changes.
    if (SameValue(it->second, value)) return;
    it->second = std::move(value);
  } else {
    s.values.emplace(std::string(key), std::move(value));
  }
  if (!s.dirty.contains(key)) s.dirty.emplace(key);
}

template <class T>
const T* Find(std::string_view key) {
  const PrefsState& s = State();
  auto it = s.values.find(key);
  return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void Prefs::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  const auto* value = Find<std::int32_t>(key);
  return value != nullptr ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  const auto* value = Find<float>(key);
  return value != nullptr ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  const auto* value = Find<std::string>(key);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) { return State().values.contains(key); }

Prefs::Type Prefs::TypeOf(std::string_view key) {
  const PrefsState& s = State();
  auto it = s.values.find(key);
  if (it == s.values.end()) return Type::None;
  static_assert(std::variant_size_v<PrefValue> == 3, "one Type per stored alternative");
  switch (it->second.index()) {
    case 0: return Type::Int;
    case 1: return Type::Float;
    default: return Type::String;
  }
}

void Prefs::DeleteKey(std::string_view key) {
  PrefsState& s = State();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  if (!s.dirty.contains(key)) s.dirty.emplace(key);
}

void Prefs::DeleteAll() {
  PrefsState& s = State();
  s.values.clear();
  s.dirty.clear();
  // Without a file there is nothing to clear later: Open loads the file as it is.
  s.clearPending = s.db != nullptr;
}

bool Prefs::Open(const fs::path& dataDir) {
  Close();
  PrefsState& s = State();
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    Log::Error(Str("Cannot create the data folder ", dataDir.string(), " (", ec.message(),
                   "); preferences are kept in memory only for this session."));
    return false;
  }

  PrefTable loaded;
  std::unique_ptr<PrefsDatabase> db = PrefsDatabase::Open(dataDir / "prefs.sqlite", loaded);
  if (db == nullptr) return false;

  // Writes made before the file was open win over the stored values and stay pending;
  // deletions made then applied to memory only.
  PrefKeySet carried;
  for (const std::string& key : s.dirty) {
    auto it = s.values.find(key);
    if (it == s.values.end()) continue;
    loaded.insert_or_assign(key, std::move(it->second));
    carried.insert(key);
  }
  s.values = std::move(loaded);
  s.dirty = std::move(carried);
  s.clearPending = false;
  s.failedCommits = 0;
  s.db = std::move(db);
  Log::Info(Str("Preferences: ", s.values.size(), " values loaded from ", s.db->File().string()));
  return true;
}

void Prefs::Commit() {
  PrefsState& s = State();
  if (s.db == nullptr || (s.dirty.empty() && !s.clearPending)) return;

  s.scratch.clear();
  for (const std::string& key : s.dirty) {
    auto it = s.values.find(key);
    s.scratch.push_back({key, it == s.values.end() ? nullptr : &it->second});
  }
  std::string error;
  if (s.db->Write(s.clearPending, s.scratch, error)) {
    if (s.failedCommits > 0) {
      Log::Info(Str("Preference store ", s.db->File().string(), " written again after ",
                    s.failedCommits, " failed commits."));
    }
    s.dirty.clear();
    s.clearPending = false;
    s.failedCommits = 0;
  } else {
    // A locked or full disk fails every frame; one line per run of failures is enough.
    if (s.failedCommits == 0) {
      Log::Error(Str("Could not write ", s.scratch.size(), " preference changes to ",
                     s.db->File().string(), " (", error,
                     "); keeping them and retrying at the next commit."));
    }
    ++s.failedCommits;
  }
  s.scratch.clear();
}

void Prefs::Close() {
  PrefsState& s = State();
  if (s.db == nullptr) return;
  Commit();
  if (!s.dirty.empty() || s.clearPending) {
    Log::Error(Str(s.dirty.size(), " preference changes could not be written to ",
                   s.db->File().string(), " before closing; they stay in memory only."));
  }
  s.clearPending = false;
  s.db.reset();
}

fs::path Prefs::DefaultDataDir() {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    fs::path dir(xdg);
    if (dir.is_absolute()) return dir / "dustmark";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / "dustmark";
  }
  return fs::path("dustmark-data");
}

bool Prefs::IsPersistent() { return State().db != nullptr; }

std::size_t Prefs::PendingChanges() {
  const PrefsState& s = State();
  return s.dirty.size() + (s.clearPending ? 1 : 0);
}

fs::path Prefs::File() {
  const PrefsState& s = State();
  return s.db != nullptr ? s.db->File() : fs::path();
}

}  // namespace dm

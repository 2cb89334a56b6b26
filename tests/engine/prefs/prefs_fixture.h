// Test helpers for the preference store: a fresh data folder per test, and a raw SQLite
// connection to look at (or tamper with) the file behind the store.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace dm::test {

namespace fs = std::filesystem;

inline fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "dm-prefs-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  EXPECT_NE(made, nullptr) << "cannot create a temporary folder";
  return fs::path(pattern);
}

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files in DIR whose names start with PREFIX.
inline std::vector<fs::path> FilesStartingWith(const fs::path& dir, std::string_view prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

// A second connection to the store's file, as another process or a person would have it.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

  // The first row of SQL with ?1 bound to PARAM, every column as text; none when no row.
  std::optional<std::vector<std::string>> Row(const std::string& sql, std::string_view param = {}) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_);
      return std::nullopt;
    }
    if (sqlite3_bind_parameter_count(statement) > 0) {
      sqlite3_bind_text(statement, 1, param.data(), static_cast<int>(param.size()), SQLITE_TRANSIENT);
    }
    std::optional<std::vector<std::string>> row;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      row.emplace();
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        row->push_back(text != nullptr ? text : "NULL");
      }
    }
    sqlite3_finalize(statement);
    return row;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A test with its own data folder and a quiet log. The store is closed and emptied
// around every test so that no test sees another's values.
class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Close();
    Prefs::DeleteAll();
    Log::SetEcho(false);
    Log::ClearHistory();
    dir_ = MakeTempDir();
  }

  void TearDown() override {
    Prefs::Close();
    Prefs::DeleteAll();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    Log::SetEcho(true);
  }

  fs::path File() const { return dir_ / "prefs.sqlite"; }

  // Closes the store, forgets memory and loads everything back from the file.
  void Reopen() {
    Prefs::Close();
    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Open(dir_));
  }

  fs::path dir_;
};

}  // namespace dm::test

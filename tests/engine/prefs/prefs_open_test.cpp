// Opening a profile: what counts as damage (the file is set aside, what still reads is
// saved) and what does not (a file the store may not open stays where it is; a file a later
// version wrote is read as it is).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>

#include "prefs_fixture.h"

namespace dm::test {
namespace {

constexpr const char* kSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);";

// A profile of ROWS string values Key1 ... KeyROWS (200 characters each) and Currency 5000.
void MakeProfile(const fs::path& file, int rows, const std::string& schema = kSchema, int userVersion = 1) {
  RawDb raw(file);
  raw.Exec(schema);
  raw.Exec(Str("PRAGMA user_version = ", userVersion, ";"));
  raw.Exec(Str("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ", rows, ") "
               "INSERT INTO prefs(key, type, value) SELECT 'Key' || i, 'string', printf('%.200c', 'x') FROM n;"));
  raw.Exec("INSERT INTO prefs(key, type, value) VALUES('Currency', 'int', 5000);");
}

// The number of page PAGE (counted from 1) of the b-tree NAME, pages of kind KIND
// ("leaf", "internal") only, in file order.
int PageOf(const fs::path& file, const std::string& name, const std::string& kind, int index) {
  RawDb raw(file);
  auto row = raw.Row(Str("SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = '", kind,
                         "' ORDER BY pageno LIMIT 1 OFFSET ", index),
                     name);
  return row ? std::stoi(row->at(0)) : -1;
}

// Overwrites page PAGE (4096 bytes, counted from 1) with a pattern no b-tree page has.
void DamagePage(const fs::path& file, int page) {
  ASSERT_GT(page, 1);
  std::string bytes = ReadBytes(file);
  const size_t start = static_cast<size_t>(page - 1) * 4096;
  ASSERT_LE(start + 4096, bytes.size());
  for (size_t i = start; i < start + 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
  WriteBytes(file, bytes);
}

struct OpenCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  bool persistent;    // the store runs on the file
  bool setAside;      // the file was moved to .corrupt-*
  bool readsProfile;  // Currency 5000 is there after the open
  const char* logLine;
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class PrefsOpenCase : public PrefsFileTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(PrefsOpenCase, OnlyDamageSetsTheProfileAside) {
  const OpenCase& c = GetParam();
  c.make(File());
  const bool wasFile = fs::is_regular_file(File());
  const std::string before = wasFile ? ReadBytes(File()) : "";

  EXPECT_EQ(Prefs::Open(dir_), c.persistent);
  EXPECT_EQ(Prefs::IsPersistent(), c.persistent);
  EXPECT_EQ(Prefs::GetInt("Currency"), c.readsProfile ? 5000 : 0);
  EXPECT_TRUE(Log::Contains(c.logLine)) << "expected a line with: " << c.logLine;
  EXPECT_EQ(FilesStartingWith(dir_, "prefs.sqlite.corrupt-").size(), c.setAside ? 1u : 0u);
  if (!c.persistent) {
    EXPECT_EQ(fs::is_regular_file(File()), wasFile) << "left in place";
    if (wasFile) {
      EXPECT_EQ(ReadBytes(File()), before) << "and untouched";
    }
  }

  // Either way the game goes on: from memory, or on the file for the next run.
  Prefs::SetInt("Laps", 3);
  Prefs::Commit();
  EXPECT_EQ(Prefs::GetInt("Laps"), 3);
  if (c.persistent) {
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Laps"), 3);
    EXPECT_EQ(Prefs::GetInt("Currency"), c.readsProfile ? 5000 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, PrefsOpenCase,
    ::testing::Values(
        OpenCase{"Healthy", [](const fs::path& f) { MakeProfile(f, 10); }, true, false, true, "values loaded"},
        OpenCase{"AFolderInPlaceOfTheFile",
                 [](const fs::path& f) {
                   fs::create_directory(f);
                   WriteBytes(f / "keep.txt", "mine");
                 },
                 false, false, false, "the file is left as it is"},
        OpenCase{"AFolderInPlaceOfItsLog",
                 [](const fs::path& f) {
                   MakeProfile(f, 10);
                   {
                     RawDb raw(f);
                     raw.Exec("PRAGMA journal_mode=WAL;");
                   }
                   fs::path wal = f;
                   wal += "-wal";
                   fs::create_directory(wal);
                 },
                 false, false, false, "the file is left as it is"},
        OpenCase{"AColumnOfALaterVersion",
                 [](const fs::path& f) {
                   MakeProfile(f, 10,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, "
                               "changedAt INTEGER NOT NULL DEFAULT 0);");
                 },
                 true, false, true, "has columns from a newer version of the game (changedAt)"},
        OpenCase{"ANewerSchemaVersion", [](const fs::path& f) { MakeProfile(f, 10, kSchema, 3); }, true, false,
                 true, "written by a newer version of the game (schema 3; this one knows 1)"},
        OpenCase{"OneDamagedIndexPageOf400Rows",
                 [](const fs::path& f) {
                   MakeProfile(f, 400);
                   DamagePage(f, PageOf(f, "sqlite_autoindex_prefs_1", "leaf", 0));
                 },
                 true, true, true, "with the 401 values that could still be read"}),
    [](const ::testing::TestParamInfo<OpenCase>& param) { return std::string(param.param.name); });

// Damage in the table itself loses the rows on that page, and only those: the rows before
// and after it are saved into the fresh store, and the log says how many.
TEST_F(PrefsFileTest, ADamagedTablePageLosesOnlyItsOwnRows) {
  MakeProfile(File(), 400);
  DamagePage(File(), PageOf(File(), "prefs", "leaf", 8));
  ASSERT_TRUE(Prefs::Open(dir_));
  ASSERT_EQ(FilesStartingWith(dir_, "prefs.sqlite.corrupt-").size(), 1u);

  int saved = 0;
  for (int i = 1; i <= 400; ++i) saved += Prefs::HasKey(Str("Key", i)) ? 1 : 0;
  EXPECT_GT(saved, 360) << "a page holds about 17 of these rows";
  EXPECT_LT(saved, 400);
  EXPECT_TRUE(Prefs::HasKey("Key1"));
  EXPECT_EQ(Prefs::GetInt("Currency"), 5000) << "the last row, read from the end";
  EXPECT_TRUE(Log::Contains(Str("with the ", saved + 1, " values that could still be read")));

  Reopen();  // saved into the file, not only into memory
  int reread = 0;
  for (int i = 1; i <= 400; ++i) reread += Prefs::HasKey(Str("Key", i)) ? 1 : 0;
  EXPECT_EQ(reread, saved);
}

// A later version's own columns keep their values when this version rewrites a row.
TEST_F(PrefsFileTest, WritingALaterVersionsProfileKeepsItsOwnColumns) {
  MakeProfile(File(), 3,
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, "
              "changedAt INTEGER NOT NULL DEFAULT 0);");
  {
    RawDb raw(File());
    raw.Exec("UPDATE prefs SET changedAt = 1700000000 WHERE key = 'Currency';");
  }
  ASSERT_TRUE(Prefs::Open(dir_));
  Prefs::SetInt("Currency", 6000);
  Prefs::Close();
  RawDb raw(File());
  EXPECT_EQ(raw.Row("SELECT value, changedAt FROM prefs WHERE key = ?1", "Currency"),
            (std::vector<std::string>{"6000", "1700000000"}));
}

// A profile the player may not read (mode 000) is not damage. As root every file can be
// opened, so the open runs in a child that has given its rights up.
TEST_F(PrefsFileTest, AProfileItMayNotOpenStaysWhereItIs) {
  MakeProfile(File(), 10);
  const std::string before = ReadBytes(File());
  ASSERT_EQ(chmod(File().c_str(), 0), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    const bool opened = Prefs::Open(dir_);
    const bool toldWhy = Log::Contains("the file is left as it is");
    _exit(opened ? 11 : (!toldWhy ? 12 : 0));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not drop rights, 11: it opened, 12: no message";
  chmod(File().c_str(), 0600);
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_TRUE(FilesStartingWith(dir_, "prefs.sqlite.corrupt-").empty());
}

}  // namespace
}  // namespace dm::test

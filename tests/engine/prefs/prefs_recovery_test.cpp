// The preference store under trouble: a process killed between or during commits, damaged
// or foreign files, a folder that cannot hold a store, and a file another process has locked.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "prefs_fixture.h"

namespace dm::test {
namespace {

// Runs BODY in a forked child (the store must be closed in the parent first) and returns
// the child's pid; the child never returns into the test runner.
pid_t Fork(const std::function<void()>& body) {
  // The child starts with a copy of the parent's memory, so what it sets in its own store never
  // shows in the parent's; only the file, a pipe or the exit status can carry results back.
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    // _exit skips exit handlers and static destructors, so the test runner's cleanup does not run
    // a second time in the child.
    _exit(0);
  }
  return pid;
}

TEST_F(PrefsFileTest, AValueSetButNotCommittedIsNotOnDiskAfterACrash) {
  const pid_t child = Fork([&] {
    if (!Prefs::Open(dir_)) _exit(2);
    Prefs::SetInt("Committed", 1);
    Prefs::Commit();
    Prefs::SetInt("Uncommitted", 2);
    // Changes a key that is already on disk, so the parent can tell the committed 1 from the later
    // 3.
    Prefs::SetInt("Committed", 3);
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to write the
    // pending changes.
    raise(SIGKILL);
  });
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that left through _exit(2) was not signalled, so a failed Open shows up here and not
  // as a wrong value further down.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_EQ(Prefs::GetInt("Committed"), 1);
  EXPECT_FALSE(Prefs::HasKey("Uncommitted"));
}

// Each frame the child writes three keys that must always agree, commits, and only then
// reports the frame through a pipe. Killed at a random moment, it may have committed one
// frame more than it reported, never fewer, and never half a frame.
TEST_F(PrefsFileTest, AProcessKilledMidStreamLosesAtMostItsLastFrame) {
  // The fixed seed repeats the same ten offsets on every run; how far the child gets beyond each
  // one still depends on scheduling.
  std::mt19937 rng(20240611);
  std::int32_t lastCounter = 0;
  for (int round = 0; round < 10; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = Fork([&] {
      close(fds[0]);
      if (!Prefs::Open(dir_)) _exit(2);
      // Continues from the counter in the file: after a round that left 120, the first frame here
      // is 121.
      for (std::int32_t frame = Prefs::GetInt("Counter") + 1;; ++frame) {
        Prefs::SetInt("Counter", frame);
        Prefs::SetFloat("Mirror", static_cast<float>(frame));
        Prefs::SetString("Text", std::to_string(frame));
        // The commit must come before the report, so that a number in the pipe stands for a frame
        // already committed.
        Prefs::Commit();
        if (Prefs::PendingChanges() != 0) _exit(3);
        // Four bytes are below PIPE_BUF, so the write is atomic and the parent never reads part of
        // a number.
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(4);
      }
    });
    // While the parent held a write end, read would block after the child's death instead of
    // returning 0, and the loop that drains the pipe would hang.
    close(fds[1]);

    // The target lies 50 to 449 frames ahead: with lastCounter 120 it is 170 to 569.
    const std::int32_t killAfter = lastCounter + 50 + static_cast<std::int32_t>(rng() % 400);
    std::int32_t reported = lastCounter;
    std::int32_t value = 0;
    while (reported < killAfter && read(fds[0], &value, sizeof value) == sizeof value) {
      reported = value;
    }
    // The child keeps running while the parent reads, so more frames may already be in the pipe;
    // they are drained after waitpid, when no new ones can arrive.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    close(fds[0]);
    ASSERT_GE(reported, killAfter) << "the child stopped reporting early";

    ASSERT_TRUE(Prefs::Open(dir_));
    const std::int32_t counter = Prefs::GetInt("Counter");
    EXPECT_GE(counter, reported) << "round " << round;
    EXPECT_LE(counter, reported + 1) << "round " << round;
    EXPECT_EQ(Prefs::GetFloat("Mirror"), static_cast<float>(counter));
    EXPECT_EQ(Prefs::GetString("Text"), std::to_string(counter));
    // The next child inherits this memory at its fork. Values left here would win over the file
    // when it opens the store, and an open SQLite connection must not be carried across a fork.
    Prefs::Close();
    Prefs::DeleteAll();
    lastCounter = counter;
  }
}

// Writes a store file that the store must not use.
using FileMaker = std::function<void(const fs::path&)>;

struct DamagedCase {
  const char* name;
  FileMaker make;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

void MakeGarbage(const fs::path& file) {
  std::string bytes;
  // A repeatable pattern that starts 0, 138, 25 (7919 % 251 is 138, 15838 % 251 is 25), which is
  // not the header of a SQLite file.
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 7919) % 251);
  WriteBytes(file, bytes);
}

// A valid SQLite file without a prefs table: here the contents are foreign, not the format.
void MakeForeignDatabase(const fs::path& file) {
  RawDb raw(file);
  raw.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
}

// The table has the right name but no type or value column. Its Currency row lets the test see
// that nothing is taken over from it.
void MakeWrongColumns(const fs::path& file) {
  RawDb raw(file);
  raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, val); INSERT INTO prefs VALUES('Currency', 5);");
}

// A real store whose table pages have been overwritten in the middle of the file.
void MakeDamagedPages(const fs::path& file) {
  {
    RawDb raw(file);
    raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);");
    raw.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
             "INSERT INTO prefs SELECT 'Key' || i, 'string', printf('%.200c', 'x') FROM n;");
  }
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 5u * 4096u);
  // Covers bytes 8192 to 16383, the third and fourth 4096-byte blocks. The first block, with the
  // SQLite header and the schema, stays intact, so the file still looks like a store at first
  // sight.
  for (size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
  WriteBytes(file, bytes);
}

class PrefsDamagedFileTest : public PrefsFileTest,
                             public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefsDamagedFileTest, IsMovedAsideUntouchedAndAFreshStoreWorksAndPersists) {
  GetParam().make(File());
  const std::string original = ReadBytes(File());

  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_TRUE(Prefs::IsPersistent());
  EXPECT_FALSE(Prefs::HasKey("Currency"));

  const auto aside = FilesStartingWith(dir_, "prefs.sqlite.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), original);
  EXPECT_TRUE(Log::Contains("moved it to " + aside[0].string())) << "the error line names the new place";

  Prefs::SetInt("Currency", 750);
  Prefs::Commit();
  Reopen();
  EXPECT_EQ(Prefs::GetInt("Currency"), 750);
  EXPECT_EQ(FilesStartingWith(dir_, "prefs.sqlite.corrupt-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsDamagedFileTest,
    ::testing::Values(DamagedCase{"NotADatabase", MakeGarbage},
                      DamagedCase{"ForeignTables", MakeForeignDatabase},
                      DamagedCase{"WrongColumns", MakeWrongColumns},
                      DamagedCase{"DamagedPages", MakeDamagedPages}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

TEST_F(PrefsFileTest, ASecondDamagedFileDoesNotReplaceTheFirstOneMovedAside) {
  MakeGarbage(File());
  ASSERT_TRUE(Prefs::Open(dir_));
  Prefs::Close();
  // Overwrites the fresh store that the first Open put in place of the garbage.
  WriteBytes(File(), "second damaged file, also not a database");
  ASSERT_TRUE(Prefs::Open(dir_));

  const auto aside = FilesStartingWith(dir_, "prefs.sqlite.corrupt-");
  ASSERT_EQ(aside.size(), 2u);
  const std::string a = ReadBytes(aside[0]);
  const std::string b = ReadBytes(aside[1]);
  // Directory order is unspecified, so != serves as an exclusive or: exactly one of the two files
  // holds the second text.
  EXPECT_TRUE((a == "second damaged file, also not a database") != (b == "second damaged file, also not a database"));
}

TEST_F(PrefsFileTest, AnEmptyFileIsANewStoreNotADamagedOne) {
  WriteBytes(File(), "");
  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_TRUE(FilesStartingWith(dir_, "prefs.sqlite.corrupt-").empty());
  Prefs::SetString("IsRated", "true");
  Prefs::Commit();
  Reopen();
  EXPECT_EQ(Prefs::GetString("IsRated"), "true");
}

TEST_F(PrefsFileTest, RowsWhoseValueDoesNotFitTheirTypeAreSkippedAndTheRestLoads) {
  {
    RawDb raw(File());
    // Three rows are bad in different ways: text under int, a number above the 32-bit maximum of
    // 2147483647, and a type the store does not know.
    raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
             "INSERT INTO prefs VALUES('Currency', 'int', 1200),"
             "('Laps', 'int', 'three'), ('Opponents', 'int', 5000000000),"
             "('Future', 'colour', 'red');");
  }
  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_EQ(Prefs::GetInt("Currency"), 1200);
  EXPECT_FALSE(Prefs::HasKey("Laps"));
  EXPECT_FALSE(Prefs::HasKey("Opponents"));
  EXPECT_FALSE(Prefs::HasKey("Future"));
  EXPECT_EQ(Log::Count("ignoring key"), 3);
  EXPECT_TRUE(FilesStartingWith(dir_, "prefs.sqlite.corrupt-").empty());
}

TEST_F(PrefsFileTest, AFolderThatCannotHoldAStoreLeavesAWorkingMemoryStore) {
  // A plain file as the parent makes creating the folder fail even for root, which permission bits
  // would not.
  WriteBytes(dir_ / "not-a-folder", "plain file");
  EXPECT_FALSE(Prefs::Open(dir_ / "not-a-folder" / "dustmark"));
  EXPECT_FALSE(Prefs::IsPersistent());
  EXPECT_TRUE(Log::Contains("kept in memory only"));

  Prefs::SetInt("Currency", 40);
  Prefs::Commit();
  EXPECT_EQ(Prefs::GetInt("Currency"), 40);
}

TEST_F(PrefsFileTest, ACommitThatCannotWriteKeepsItsChangesForTheNextOne) {
  ASSERT_TRUE(Prefs::Open(dir_));
  Prefs::SetInt("Currency", 100);
  Prefs::Commit();

  RawDb other(File());
  // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the file
  Prefs::SetInt("Currency", 250);
  for (int frame = 0; frame < 3; ++frame) Prefs::Commit();
  EXPECT_EQ(Prefs::PendingChanges(), 1u);
  EXPECT_EQ(Prefs::GetInt("Currency"), 250);
  EXPECT_EQ(Log::Count("Could not write 1 preference changes"), 1) << "one line per run of failures";
  EXPECT_TRUE(Log::Contains("locked"));

  ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
  Prefs::Commit();
  EXPECT_EQ(Prefs::PendingChanges(), 0u);
  EXPECT_TRUE(Log::Contains("written again after 3 failed commits"));
  // Read through the other connection, so the 250 comes from the file and not from the store's
  // memory.
  EXPECT_EQ(other.Row("SELECT value FROM prefs WHERE key = ?1", "Currency")->at(0), "250");
}

}  // namespace
}  // namespace dm::test

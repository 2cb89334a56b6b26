// The preference store's contract: typed values with defaults, one type per key, and values
// that come back unchanged after the store is closed and reopened.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "prefs_fixture.h"

namespace dm::test {
namespace {

// Tests that need no file: the store is memory-only until Open.
class PrefsMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is shared by the whole process. Closing comes first because DeleteAll on an open
    // store would become a pending change to its file.
    Prefs::Close();
    Prefs::DeleteAll();
  }
  void TearDown() override { Prefs::DeleteAll(); }
};

TEST_F(PrefsMemoryTest, AbsentKeysReadAsTheGivenOrBuiltInDefault) {
  EXPECT_FALSE(Prefs::HasKey("Currency"));
  EXPECT_EQ(Prefs::GetInt("Currency"), 0);
  // A default outside the normal values lets a caller tell an absent key from a stored 0.
  EXPECT_EQ(Prefs::GetInt("LastShownMGIndex", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("MasterVolume"), 0.0f);
  EXPECT_EQ(Prefs::GetFloat("MasterVolume", 1.0f), 1.0f);
  EXPECT_EQ(Prefs::GetString("IsRated"), "");
  EXPECT_EQ(Prefs::GetString("IsRated", "false"), "false");
}

TEST_F(PrefsMemoryTest, EveryWriteIsReadableAtOnce) {
  Prefs::SetInt("Currency", -499);
  Prefs::SetFloat("MasterVolume", 0.25f);
  Prefs::SetString("MobileControlType", "Tilt");
  EXPECT_TRUE(Prefs::HasKey("Currency"));
  // The defaults passed here differ from the stored values, so a getter that wrongly fell back to
  // its default would be noticed.
  EXPECT_EQ(Prefs::GetInt("Currency", 7), -499);
  EXPECT_EQ(Prefs::GetFloat("MasterVolume", 1.0f), 0.25f);
  EXPECT_EQ(Prefs::GetString("MobileControlType", "Touch"), "Tilt");
}

// No conversion takes place between types: the string "7" is not parsed as 7, and the int 5 does
// not read as 5.0.
TEST_F(PrefsMemoryTest, ReadingAKeyWithAnotherTypesGetterGivesThatGettersDefault) {
  Prefs::SetInt("AnInt", 5);
  Prefs::SetFloat("AFloat", 2.5f);
  Prefs::SetString("AString", "7");
  EXPECT_EQ(Prefs::GetFloat("AnInt", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::GetString("AnInt", "none"), "none");
  EXPECT_EQ(Prefs::GetInt("AFloat", -1), -1);
  EXPECT_EQ(Prefs::GetString("AFloat", "none"), "none");
  EXPECT_EQ(Prefs::GetInt("AString", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("AString", -1.0f), -1.0f);
}

TEST_F(PrefsMemoryTest, SettingAnotherTypeReplacesTheKeyAndItsType) {
  EXPECT_EQ(Prefs::TypeOf("Flag"), Prefs::Type::None);
  Prefs::SetString("Flag", "true");
  EXPECT_EQ(Prefs::TypeOf("Flag"), Prefs::Type::String);
  Prefs::SetInt("Flag", 1);
  EXPECT_EQ(Prefs::TypeOf("Flag"), Prefs::Type::Int);
  EXPECT_EQ(Prefs::GetInt("Flag"), 1);
  // The key holds one value at a time, so the earlier "true" is not kept beside the int.
  EXPECT_EQ(Prefs::GetString("Flag", "gone"), "gone");
  Prefs::SetFloat("Flag", 1.0f);
  EXPECT_EQ(Prefs::TypeOf("Flag"), Prefs::Type::Float);
  Prefs::DeleteKey("Flag");
  EXPECT_EQ(Prefs::TypeOf("Flag"), Prefs::Type::None);
}

TEST_F(PrefsMemoryTest, KeysAreCaseSensitive) {
  Prefs::SetInt("ShowPop", 1);
  EXPECT_FALSE(Prefs::HasKey("showpop"));
  EXPECT_FALSE(Prefs::HasKey("SHOWPOP"));
  Prefs::SetInt("showpop", 2);
  EXPECT_EQ(Prefs::GetInt("ShowPop"), 1);
  EXPECT_EQ(Prefs::GetInt("showpop"), 2);
}

TEST_F(PrefsFileTest, ValuesOfEveryTypeSurviveACloseAndReopenWithTheirType) {
  ASSERT_TRUE(Prefs::Open(dir_));
  // The explicit length of 3 is needed: without it the constructor would stop at the NUL and keep
  // only "a".
  const std::string withNul("a\0b", 3);
  Prefs::SetInt("IntMax", std::numeric_limits<std::int32_t>::max());
  Prefs::SetInt("IntMin", std::numeric_limits<std::int32_t>::min());
  Prefs::SetFloat("Volume", 0.1f);
  Prefs::SetFloat("NegativeZero", -0.0f);
  // SQLite turns a NaN bound as a double into NULL, so this value cannot come back through a plain
  // real column and needs handling of its own.
  Prefs::SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
  Prefs::SetFloat("Huge", std::numeric_limits<float>::max());
  Prefs::SetString("Name", "Fahrer Ölkanne 🚚");
  Prefs::SetString("Empty", "");
  Prefs::SetString("WithNul", withNul);
  Prefs::Commit();
  Reopen();

  EXPECT_EQ(Prefs::GetInt("IntMax"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Prefs::GetInt("IntMin"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.1f);  // exact: a float survives a double
  // -0.0f compares equal to 0.0f, so only the sign bit shows the difference. The default 1.0f has
  // no sign bit and would fail the check if the key were missing.
  EXPECT_TRUE(std::signbit(Prefs::GetFloat("NegativeZero", 1.0f)));
  // NaN is not equal even to itself, hence isnan; a missing key would give 0.0f and fail.
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("NotANumber")));
  EXPECT_EQ(Prefs::GetFloat("Huge"), std::numeric_limits<float>::max());
  EXPECT_EQ(Prefs::GetString("Name"), "Fahrer Ölkanne 🚚");
  EXPECT_TRUE(Prefs::HasKey("Empty"));
  EXPECT_EQ(Prefs::GetString("Empty", "absent"), "");
  EXPECT_EQ(Prefs::GetString("WithNul"), withNul);
  // Types come back from the file, not from a guess: an int is not readable as a float.
  EXPECT_EQ(Prefs::GetFloat("IntMax", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::TypeOf("IntMax"), Prefs::Type::Int);
  EXPECT_EQ(Prefs::TypeOf("Huge"), Prefs::Type::Float);
  EXPECT_EQ(Prefs::TypeOf("Empty"), Prefs::Type::String);

  Prefs::Close();
  // Looks past the store at the row itself: the type column must name the type, and typeof must
  // show that the value was stored as a number or text of the matching kind.
  RawDb raw(File());
  const auto row = raw.Row("SELECT type, typeof(value) FROM prefs WHERE key = ?1", "Volume");
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(*row, (std::vector<std::string>{"float", "real"}));
  EXPECT_EQ(*raw.Row("SELECT type, typeof(value) FROM prefs WHERE key = ?1", "IntMax"),
            (std::vector<std::string>{"int", "integer"}));
  EXPECT_EQ(*raw.Row("SELECT type, typeof(value) FROM prefs WHERE key = ?1", "Name"),
            (std::vector<std::string>{"string", "text"}));
}

TEST_F(PrefsFileTest, KeysAndValuesThatLookLikeSqlAreStoredAsTheyAre) {
  ASSERT_TRUE(Prefs::Open(dir_));
  const std::vector<std::string> keys = {
      "'; DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "BestTime\"Quoted\" Track",
      "100%_wild*?",
      "",
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    // Values run from 1 to 5, so none equals the 0 that GetInt returns for a missing key.
    Prefs::SetInt(keys[i], static_cast<int>(i) + 1);
  }
  Prefs::SetString("PlayerName", "x'); DROP TABLE prefs; --");
  Prefs::Commit();
  Reopen();

  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(Prefs::GetInt(keys[i]), static_cast<int>(i) + 1) << "key: " << keys[i];
  }
  EXPECT_EQ(Prefs::GetString("PlayerName"), "x'); DROP TABLE prefs; --");
  Prefs::Close();
  // Five keys and PlayerName make 6 rows. A dropped table, a deleted row or two keys merged into
  // one would change the count.
  EXPECT_EQ(RawDb(File()).Row("SELECT count(*) FROM prefs")->at(0), std::to_string(keys.size() + 1));
}

TEST_F(PrefsFileTest, DeletionsReachTheFileAtTheNextCommit) {
  ASSERT_TRUE(Prefs::Open(dir_));
  Prefs::SetInt("Keep", 1);
  Prefs::SetInt("Drop", 2);
  Prefs::Commit();
  Prefs::DeleteKey("Drop");
  Prefs::Commit();
  // Reopen empties memory before loading, so a key that is absent afterwards is absent from the
  // file too.
  Reopen();
  EXPECT_TRUE(Prefs::HasKey("Keep"));
  EXPECT_FALSE(Prefs::HasKey("Drop"));

  // The store is open here, so the clearing is a change for the next commit to write. In Reopen
  // the same call follows Close and leaves the file alone.
  Prefs::DeleteAll();
  Prefs::SetInt("AfterClear", 3);
  Prefs::Commit();
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("Keep"));
  EXPECT_EQ(Prefs::GetInt("AfterClear"), 3);
}

// PendingChanges counts what differs from the last committed state: a new key adds one, and a
// rewrite with the same type and value adds none.
TEST_F(PrefsFileTest, CommitsOnlyRealChanges) {
  ASSERT_TRUE(Prefs::Open(dir_));
  Prefs::SetInt("UnlockedLevels", 25);
  EXPECT_EQ(Prefs::PendingChanges(), 1u);
  Prefs::Commit();
  EXPECT_EQ(Prefs::PendingChanges(), 0u);
  // The menu rewrites the same value at every start: nothing to write then.
  Prefs::SetInt("UnlockedLevels", 25);
  EXPECT_EQ(Prefs::PendingChanges(), 0u);
  // The same number as another type is a change.
  Prefs::SetFloat("UnlockedLevels", 25.0f);
  EXPECT_EQ(Prefs::PendingChanges(), 1u);
}

TEST_F(PrefsFileTest, ValuesSetBeforeOpenWinOverTheFileAndAreWritten) {
  ASSERT_TRUE(Prefs::Open(dir_));
  Prefs::SetInt("SessionCount", 4);
  Prefs::SetInt("Reward", 1);
  // There is no Commit before this: Close itself writes the pending values, which leaves
  // SessionCount 4 and Reward 1 in the file.
  Prefs::Close();
  Prefs::DeleteAll();

  Prefs::SetInt("Reward", 0);  // memory-only: no file is open
  ASSERT_TRUE(Prefs::Open(dir_));
  EXPECT_EQ(Prefs::GetInt("SessionCount"), 4);
  // The default -1 separates a stored 0 from a missing key, which GetInt would otherwise report
  // alike.
  EXPECT_EQ(Prefs::GetInt("Reward", -1), 0);
  // Closing writes the 0 over the file's 1; emptying memory then makes the next check read what
  // was written.
  Reopen();
  EXPECT_EQ(Prefs::GetInt("Reward", -1), 0);
}

TEST(PrefsDataDir, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/dustmark"},
      {nullptr, "/home/p", "/home/p/.local/share/dustmark"},
      {"", "/home/p", "/home/p/.local/share/dustmark"},
      {"relative/dir", "/home/p", "/home/p/.local/share/dustmark"},  // XDG ignores relative
  };
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copies are needed because setenv and unsetenv may invalidate the pointers getenv returned.
  // Afterwards the pointers serve only to tell whether a variable was set.
  const std::string xdgBackup = savedXdg ? savedXdg : "";
  const std::string homeBackup = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1); else unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    // EXPECT rather than ASSERT: a failed case must not return from the test before the
    // environment is restored.
    EXPECT_EQ(Prefs::DefaultDataDir(), fs::path(c.expected)) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
  }
  // A variable that was unset before is unset again, not left with an empty value, so later tests
  // in this process see the environment they started with.
  if (savedXdg) setenv("XDG_DATA_HOME", xdgBackup.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  if (savedHome) setenv("HOME", homeBackup.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
}  // namespace dm::test

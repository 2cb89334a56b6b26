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
  // Close comes first so that DeleteAll clears memory only. With a file still open, the deletions
  // would be pending changes to that file.
  void SetUp() override {
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
  }
  // No Close is needed here, since the tests on this fixture never call Open.
  void TearDown() override { PlayerPrefs::DeleteAll(); }
};

TEST_F(PrefsMemoryTest, AbsentKeysReadAsTheGivenOrBuiltInDefault) {
  EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("LastShownMGIndex", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("MasterVolume"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("MasterVolume", 1.0f), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("IsRated"), "");
  EXPECT_EQ(PlayerPrefs::GetString("IsRated", "false"), "false");
}

TEST_F(PrefsMemoryTest, EveryWriteIsReadableAtOnce) {
  PlayerPrefs::SetInt("Currency", -499);
  PlayerPrefs::SetFloat("MasterVolume", 0.25f);
  PlayerPrefs::SetString("MobileControlType", "Tilt");
  EXPECT_TRUE(PlayerPrefs::HasKey("Currency"));
  // The defaults passed here differ from the stored values, so a getter that fell back to its
  // default would be caught.
  EXPECT_EQ(PlayerPrefs::GetInt("Currency", 7), -499);
  EXPECT_EQ(PlayerPrefs::GetFloat("MasterVolume", 1.0f), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("MobileControlType", "Touch"), "Tilt");
}

// No getter converts: the int 5 is not widened to 5.0, the float 2.5 is not cut to 2, and the text
// "7" is not parsed. Each mismatch returns the caller's default, just as an absent key would.
TEST_F(PrefsMemoryTest, ReadingAKeyWithAnotherTypesGetterGivesThatGettersDefault) {
  PlayerPrefs::SetInt("AnInt", 5);
  PlayerPrefs::SetFloat("AFloat", 2.5f);
  PlayerPrefs::SetString("AString", "7");
  EXPECT_EQ(PlayerPrefs::GetFloat("AnInt", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("AnInt", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("AFloat", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("AFloat", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("AString", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("AString", -1.0f), -1.0f);
}

// A key holds one value with one type, not one slot per type. After SetInt the text "true" is
// gone, so GetString has only its default to return.
TEST_F(PrefsMemoryTest, SettingAnotherTypeReplacesTheKeyAndItsType) {
  PlayerPrefs::SetString("Flag", "true");
  PlayerPrefs::SetInt("Flag", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Flag"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("Flag", "gone"), "gone");
}

TEST_F(PrefsMemoryTest, KeysAreCaseSensitive) {
  PlayerPrefs::SetInt("ShowPop", 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("showpop"));
  EXPECT_FALSE(PlayerPrefs::HasKey("SHOWPOP"));
  PlayerPrefs::SetInt("showpop", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("ShowPop"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("showpop"), 2);
}

TEST_F(PrefsFileTest, ValuesOfEveryTypeSurviveACloseAndReopenWithTheirType) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  // The length is given because the constructor from a plain C string would stop at the NUL and
  // keep just "a".
  const std::string withNul("a\0b", 3);
  PlayerPrefs::SetInt("IntMax", std::numeric_limits<std::int32_t>::max());
  PlayerPrefs::SetInt("IntMin", std::numeric_limits<std::int32_t>::min());
  PlayerPrefs::SetFloat("Volume", 0.1f);
  PlayerPrefs::SetFloat("NegativeZero", -0.0f);
  PlayerPrefs::SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetFloat("Huge", std::numeric_limits<float>::max());
  PlayerPrefs::SetString("Name", "Fahrer Ölkanne 🚚");
  PlayerPrefs::SetString("Empty", "");
  PlayerPrefs::SetString("WithNul", withNul);
  PlayerPrefs::Commit();
  Reopen();

  EXPECT_EQ(PlayerPrefs::GetInt("IntMax"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(PlayerPrefs::GetInt("IntMin"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);  // exact: a float survives a double
  // -0.0f == 0.0f is true, so only the sign bit shows whether the sign survived. The positive
  // default makes a lost key fail too.
  EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("NegativeZero", 1.0f)));
  // NaN compares unequal even to itself, so EXPECT_EQ could not check this. A lost key would read
  // as 0 and fail.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("NotANumber")));
  EXPECT_EQ(PlayerPrefs::GetFloat("Huge"), std::numeric_limits<float>::max());
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "Fahrer Ölkanne 🚚");
  EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
  EXPECT_EQ(PlayerPrefs::GetString("Empty", "absent"), "");
  EXPECT_EQ(PlayerPrefs::GetString("WithNul"), withNul);
  // Types come back from the file, not from a guess: an int is not readable as a float.
  EXPECT_EQ(PlayerPrefs::GetFloat("IntMax", -1.0f), -1.0f);

  // The store lets go of the file before the test reads it directly, past the getters.
  PlayerPrefs::Close();
  RawDb raw(File());
  // Two separate facts per row: the type column is the tag the store wrote, while typeof(value) is
  // how the database holds the value itself. Volume must be "float" in the first and "real" in the
  // second.
  const auto row = raw.Row("SELECT type, typeof(value) FROM prefs WHERE key = ?1", "Volume");
  // Must stop the test here, because dereferencing an empty optional below is undefined.
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(*row, (std::vector<std::string>{"float", "real"}));
  EXPECT_EQ(*raw.Row("SELECT type, typeof(value) FROM prefs WHERE key = ?1", "IntMax"),
            (std::vector<std::string>{"int", "integer"}));
  EXPECT_EQ(*raw.Row("SELECT type, typeof(value) FROM prefs WHERE key = ?1", "Name"),
            (std::vector<std::string>{"string", "text"}));
}

// The keys carry quotes, whole statements and the wildcards %, _, * and ?. Text spliced into a
// statement, or a key matched as a pattern, would lose rows or mix them up.
TEST_F(PrefsFileTest, KeysAndValuesThatLookLikeSqlAreStoredAsTheyAre) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  const std::vector<std::string> keys = {
      "'; DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "BestTime\"Quoted\" Track",
      "100%_wild*?",
      "",
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    // Values start at 1, so no key's expected value equals the 0 that GetInt returns for an absent
    // key.
    PlayerPrefs::SetInt(keys[i], static_cast<int>(i) + 1);
  }
  PlayerPrefs::SetString("PlayerName", "x'); DROP TABLE prefs; --");
  PlayerPrefs::Commit();
  Reopen();

  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(PlayerPrefs::GetInt(keys[i]), static_cast<int>(i) + 1) << "key: " << keys[i];
  }
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "x'); DROP TABLE prefs; --");
  PlayerPrefs::Close();
  // Five keys plus PlayerName make 6 rows; fewer would mean that keys were merged or dropped, more
  // that one was written twice.
  EXPECT_EQ(RawDb(File()).Row("SELECT count(*) FROM prefs")->at(0), std::to_string(keys.size() + 1));
}

TEST_F(PrefsFileTest, DeletionsReachTheFileAtTheNextCommit) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("Keep", 1);
  PlayerPrefs::SetInt("Drop", 2);
  PlayerPrefs::Commit();
  PlayerPrefs::DeleteKey("Drop");
  PlayerPrefs::Commit();
  Reopen();
  EXPECT_TRUE(PlayerPrefs::HasKey("Keep"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Drop"));

  // The clear and the later write share one commit, so their order matters: were the clear applied
  // last, AfterClear would vanish, and were it forgotten, Keep would return.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("AfterClear", 3);
  PlayerPrefs::Commit();
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("Keep"));
  EXPECT_EQ(PlayerPrefs::GetInt("AfterClear"), 3);
}

// PendingChanges goes 1, 0 after the commit, 0 after an equal write, then 1 for the same number as
// a float. A write therefore counts only if the value or its type differs from what is held.
TEST_F(PrefsFileTest, CommitsOnlyRealChanges) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("UnlockedLevels", 25);
  EXPECT_EQ(PlayerPrefs::PendingChanges(), 1u);
  PlayerPrefs::Commit();
  EXPECT_EQ(PlayerPrefs::PendingChanges(), 0u);
  // The menu rewrites the same value at every start: nothing to write then.
  PlayerPrefs::SetInt("UnlockedLevels", 25);
  EXPECT_EQ(PlayerPrefs::PendingChanges(), 0u);
  // The same number as another type is a change.
  PlayerPrefs::SetFloat("UnlockedLevels", 25.0f);
  EXPECT_EQ(PlayerPrefs::PendingChanges(), 1u);
}

TEST_F(PrefsFileTest, ValuesSetBeforeOpenWinOverTheFileAndAreWritten) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("SessionCount", 4);
  PlayerPrefs::SetInt("Reward", 1);
  // No Commit comes before this, yet SessionCount is read back as 4 below, so Close has to write
  // pending changes itself.
  PlayerPrefs::Close();
  // Clears what memory still holds after Close, so the 4 read later can only come from the file.
  PlayerPrefs::DeleteAll();

  PlayerPrefs::SetInt("Reward", 0);  // memory-only: no file is open
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 4);
  // The file holds 1 and memory held 0 at Open, so 0 must win. The default of -1 tells a kept 0
  // from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("Reward", -1), 0);
  Reopen();
  // Reads again after Reopen to check that the winning 0 also replaced the 1 in the file.
  EXPECT_EQ(PlayerPrefs::GetInt("Reward", -1), 0);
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
  // Copies the text because a later setenv or unsetenv may invalidate what getenv returned. After
  // the loop the saved pointers are only tested for null, which tells an unset variable from one
  // to restore.
  const std::string xdgBackup = savedXdg ? savedXdg : "";
  const std::string homeBackup = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    // The last argument 1 makes setenv overwrite; with 0, the value from the previous case would
    // stay.
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1); else unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(PlayerPrefs::DefaultDataDir(), fs::path(c.expected)) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
  }
  // The environment belongs to the whole process, so both variables are put back, or unset again,
  // for the tests that run after this one.
  if (savedXdg) setenv("XDG_DATA_HOME", xdgBackup.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  if (savedHome) setenv("HOME", homeBackup.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
}  // namespace dm::test

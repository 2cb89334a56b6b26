// The scenario language on its own: every command, quoting and comments, and bad lines
// reported with their line numbers while the good ones are kept.
#include <gtest/gtest.h>

#include "app/scenario_runner.h"

namespace dm::app {
namespace {

using Kind = ScenarioCommand::Kind;

// Parses a line that must give exactly one command and no error. The checks do not stop the test,
// so a failed parse returns a default command, which lets the caller's own comparisons go on
// without reading an empty list.
ScenarioCommand One(const std::string& line) {
  Scenario s = ParseScenario(line);
  EXPECT_TRUE(s.errors.empty()) << line << ": " << (s.errors.empty() ? "" : s.errors[0].message);
  EXPECT_EQ(s.commands.size(), 1u) << line;
  return s.commands.empty() ? ScenarioCommand{} : s.commands[0];
}

TEST(ScenarioParser, EveryCommandParses) {
  // Fields that a command does not use are expected at their defaults: empty texts and 0 seconds.
  struct Case {
    const char* line;
    Kind kind;
    const char* name;
    const char* value;
    double seconds;
  };
  // A left-out timeout becomes kDefaultSceneTimeout. In wait-until-text an unquoted last number is
  // the timeout, while a quoted one is the text: lapText "3" waits for the text 3 with the default
  // timeout. Alternatives such as WinPanel|LosePanel stay together in name, and expect-log has no
  // name, so all its words go into value.
  const Case cases[] = {
      {"wait 1.5", Kind::Wait, "", "", 1.5},
      {"wait 0", Kind::Wait, "", "", 0},
      {"wait-until-scene Menu", Kind::WaitUntilScene, "Menu", "", kDefaultSceneTimeout},
      {"wait-until-scene Desert 12", Kind::WaitUntilScene, "Desert", "", 12},
      {"wait-until-active ResultPanel", Kind::WaitUntilActive, "ResultPanel", "", kDefaultSceneTimeout},
      {"wait-until-active Panel/Title 2.5", Kind::WaitUntilActive, "Panel/Title", "", 2.5},
      {"wait-until-active WinPanel|LosePanel 9", Kind::WaitUntilActive, "WinPanel|LosePanel", "", 9},
      {"expect-balance playerCurrency Currency", Kind::ExpectBalance, "playerCurrency", "Currency", 0},
      {"wait-until-text StatusText Saved", Kind::WaitUntilText, "StatusText", "Saved", kDefaultSceneTimeout},
      {"wait-until-text lapText \"Lap 2\" 4", Kind::WaitUntilText, "lapText", "Lap 2", 4},
      {"wait-until-text lapText \"3\"", Kind::WaitUntilText, "lapText", "3", kDefaultSceneTimeout},
      {"click Play", Kind::Click, "Play", "", 0},
      {"key escape", Kind::Key, "escape", "", 0},
      {"key up 2", Kind::Key, "up", "", 2},
      {"key \"left shift\" 0.5", Kind::Key, "left shift", "", 0.5},
      {"set-pref string MobileControlType Tilt", Kind::SetPref, "MobileControlType", "Tilt", 0},
      {"expect-pref Currency 2500", Kind::ExpectPref, "Currency", "2500", 0},
      {"expect-text trackName Dusty Canyon", Kind::ExpectText, "trackName", "Dusty Canyon", 0},
      {"expect-log ------ Level Complete", Kind::ExpectLog, "", "------ Level Complete", 0},
      {"expect-scene Menu", Kind::ExpectScene, "Menu", "", 0},
      {"call MenuManager GoToMain", Kind::Call, "MenuManager", "GoToMain", 0},
      {"screenshot shots/menu.png", Kind::Screenshot, "shots/menu.png", "", 0},
      {"screenshot \"my shots/menu.png\"", Kind::Screenshot, "my shots/menu.png", "", 0},
  };
  for (const Case& c : cases) {
    ScenarioCommand cmd = One(c.line);
    EXPECT_EQ(cmd.kind, c.kind) << c.line;
    EXPECT_EQ(cmd.name, c.name) << c.line;
    EXPECT_EQ(cmd.value, c.value) << c.line;
    EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds) << c.line;
    // The command keeps the line as it was written, quotes included.
    EXPECT_EQ(cmd.source, c.line);
  }
  // These commands put their result in flag, prefType, frames or number, which the table above
  // does not compare.
  EXPECT_TRUE(One("expect-active WatchVideoPanel true").flag);
  EXPECT_FALSE(One("expect-active WatchVideoPanel false").flag);
  EXPECT_EQ(One("set-pref int Currency -5").prefType, ScenarioCommand::PrefType::Int);
  EXPECT_EQ(One("set-pref float MasterVolume 0.3").prefType, ScenarioCommand::PrefType::Float);
  EXPECT_EQ(One("set-pref string AutoAcceleration True").prefType, ScenarioCommand::PrefType::String);
  EXPECT_EQ(One("wait-frames 12").frames, 12);
  // Zero is a valid count, as it is for wait; only negative or fractional counts are refused.
  EXPECT_EQ(One("wait-frames 0").frames, 0);
  EXPECT_DOUBLE_EQ(One("expect-time-scale 0").number, 0);
  EXPECT_DOUBLE_EQ(One("expect-time-scale 0.5").number, 0.5);
  EXPECT_TRUE(One("autopilot on").flag);
  EXPECT_FALSE(One("autopilot off").flag);
}

TEST(ScenarioParser, ExpectPrefTakesABoundOrAnExactValue) {
  using Compare = ScenarioCommand::Compare;
  struct Case {
    const char* line;
    Compare compare;
    double number;
    const char* value;
  };
  // A bound needs an unquoted sign followed by exactly one word; otherwise the sign is part of the
  // text to match and number stays 0. So ">= 5 or more" is compared as text. 16777217 is 2^24 + 1,
  // the first whole number a 32-bit float cannot hold: it would turn into 16777216.
  const Case cases[] = {
      {"expect-pref Currency >= 2500", Compare::AtLeast, 2500, "2500"},
      {"expect-pref Place <= 3", Compare::AtMost, 3, "3"},
      {"expect-pref Volume >= -0.5", Compare::AtLeast, -0.5, "-0.5"},
      {"expect-pref Currency 16777217", Compare::Equal, 0, "16777217"},
      {"expect-pref Currency >= 16777217", Compare::AtLeast, 16777217, "16777217"},  // no float rounding
      {"expect-pref Title \">=\" 5", Compare::Equal, 0, ">= 5"},  // a quoted >= is text
      {"expect-pref Title >= 5 or more", Compare::Equal, 0, ">= 5 or more"},
      {"expect-pref Title >=", Compare::Equal, 0, ">="},
  };
  for (const Case& c : cases) {
    ScenarioCommand cmd = One(c.line);
    EXPECT_EQ(cmd.compare, c.compare) << c.line;
    EXPECT_DOUBLE_EQ(cmd.number, c.number) << c.line;
    EXPECT_EQ(cmd.value, c.value) << c.line;
  }
}

TEST(ScenarioParser, QuotingAndComments) {
  struct Case {
    const char* line;
    const char* value;
  };
  const Case cases[] = {
      {"expect-text playerCurrency \" 12,500\"", " 12,500"},        // a leading space kept
      {"expect-text Title \"two  spaces\"", "two  spaces"},
      {"expect-text Title \"say \\\"hi\\\" \\\\ bye\"", "say \"hi\" \\ bye"},
      {"expect-text Title \"\"", ""},
      {"expect-text Title 3  2   1", "3 2 1"},                     // unquoted words joined by one space
      {"expect-text Title \"# not a comment\"", "# not a comment"},
      {"expect-text Title GO! # the countdown ends", "GO!"},
      {"expect-text Title Lap#2", "Lap#2"},                         // # inside a word is text
      {"\texpect-text   Title\tdone  ", "done"},
  };
  for (const Case& c : cases) EXPECT_EQ(One(c.line).value, c.value) << c.line;

  Scenario s = ParseScenario("# a whole-line comment\n\n   # indented\r\nwait 1\r\n");
  EXPECT_TRUE(s.errors.empty());
  ASSERT_EQ(s.commands.size(), 1u);
  EXPECT_EQ(s.commands[0].line, 4);
  EXPECT_EQ(s.commands[0].source, "wait 1");
}

TEST(ScenarioParser, BadLinesAreReportedWithTheirLineNumbers) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Each message is only a part to look for, so a few entries give just the telling piece. Numbers
  // are refused when out of range as well as when malformed: 3000000000 is above the 32-bit limit
  // of 2147483647, and 1e999 is too large for a double. A bound whose single word is not a number,
  // as in >= lots, is an error and not text. Words in front of a timeout must be quoted, so "Lap
  // two 3" is refused.
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"wait", "expected 'wait SECONDS'"},
      {"wait 1 2", "expected 'wait SECONDS'"},
      {"wait soon", "'soon' is not a number of seconds"},
      {"wait -1", "'-1' is not a number of seconds"},
      {"wait 1e999", "is not a number of seconds"},
      {"wait-until-scene Menu never", "'never' is not a number of seconds"},
      {"click", "expected 'click NAME'"},
      {"wait-until-active WinPanel||LosePanel", "'WinPanel||LosePanel' names an empty alternative"},
      {"wait-until-active |LosePanel 5", "'|LosePanel' names an empty alternative"},
      {"expect-balance playerCurrency", "expected 'expect-balance NAME KEY'"},
      {"click Play Now", "expected 'click NAME'"},
      {"key hyperspace", "no key named 'hyperspace'"},
      {"key space forever", "'forever' is not a number of seconds"},
      {"set-pref bool Sound 1", "preference type 'bool' is not int, float or string"},
      {"set-pref int Currency lots", "'lots' is not a 32-bit integer"},
      {"set-pref int Currency 3000000000", "'3000000000' is not a 32-bit integer"},
      {"set-pref int Currency 1.5", "'1.5' is not a 32-bit integer"},
      {"set-pref float MasterVolume loud", "'loud' is not a number"},
      {"set-pref string Name", "expected 'set-pref int|float|string KEY VALUE'"},
      {"expect-pref Currency", "expected 'expect-pref KEY VALUE, or KEY >= N, or KEY <= N'"},
      {"expect-pref Currency >= lots", "'lots' is not a number to compare with"},
      {"expect-pref Currency <= 1e999", "'1e999' is not a number to compare with"},
      {"wait-frames", "expected 'wait-frames N'"},
      {"wait-frames 1.5", "'1.5' is not a number of frames"},
      {"wait-frames -2", "'-2' is not a number of frames"},
      {"wait-until-active", "expected 'wait-until-active NAME [TIMEOUT]'"},
      {"wait-until-active Panel soon", "'soon' is not a number of seconds"},
      {"wait-until-active Panel 1 2", "expected 'wait-until-active NAME [TIMEOUT]'"},
      {"wait-until-text StatusText", "expected 'wait-until-text NAME TEXT [TIMEOUT] (quote a text with blanks)'"},
      {"wait-until-text Title Lap two 3", "(quote a text with blanks)"},
      {"wait-until-text Title Saved later", "'later' is not a number of seconds"},
      {"expect-time-scale", "expected 'expect-time-scale X'"},
      {"expect-time-scale fast", "'fast' is not a time scale"},
      {"expect-time-scale -1", "'-1' is not a time scale"},
      {"autopilot", "expected 'autopilot on|off'"},
      {"autopilot maybe", "'maybe' is not on or off"},
      {"screenshot", "expected 'screenshot FILE'"},
      {"screenshot a.png b.png", "expected 'screenshot FILE'"},
      {"screenshot \"\"", "screenshot needs a file name"},
      {"expect-text Title", "expected 'expect-text NAME TEXT'"},
      {"expect-active Panel yes", "'yes' is not true or false"},
      {"expect-log", "expected 'expect-log TEXT'"},
      {"expect-log \"\"", "expect-log needs a non-empty text"},
      {"expect-scene", "expected 'expect-scene NAME'"},
      {"call MenuManager", "expected 'call NAME OPERATION'"},
      {"expect-text Title \"open", "a quote is not closed"},
      {"expect-text Title \"closed\"late", "a closing quote must end the word"},
  };
  for (const Case& c : cases) {
    Scenario s = ParseScenario(std::string("wait 1\n") + c.line + "\nwait 2\n", "bad.scenario");
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_EQ(s.errors[0].line, 2) << c.line;
    EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos)
        << c.line << " gave: " << s.errors[0].message;
    EXPECT_EQ(s.commands.size(), 2u) << "the good lines around it are kept: " << c.line;
  }
}

TEST(ScenarioParser, EveryBadLineIsReportedNotJustTheFirst) {
  Scenario s = ParseScenario("wait x\nclick Play\nfly away\n");
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_EQ(s.errors[0].line, 1);
  EXPECT_EQ(s.errors[1].line, 3);
  ScenarioResult r = RunScenarioCommands(s);
  EXPECT_FALSE(r.passed) << "a scenario with bad lines never runs";
  EXPECT_EQ(r.commandsRun, 0);
  // rfind with position 0 tests whether the message starts with this text. It points to the first
  // bad line, and <scenario> stands in because no file name was passed to ParseScenario.
  EXPECT_EQ(r.message.rfind("<scenario>:1: ", 0), 0u) << r.message;
}

}  // namespace
}  // namespace dm::app

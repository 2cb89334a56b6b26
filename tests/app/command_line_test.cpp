// The command line and the settings it brings in: values refused with a message that says
// what the option takes, and settings files and --set keys that are wrong said so.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace dm::app {
namespace {
namespace fs = std::filesystem;

// Checks command-line handling in two stages. Parse feeds an argument list to ParseCommandLine
// behind a program name, and the tests inspect the options, exit code or message that come back.
// The fixture tests then hand a CommandLine to ApplySettings with a real temporary file or key
// pairs, and read the outcome from the store, the error text and the shared log. A last test scans
// the program's sources to keep the list of known keys complete.
ParsedCommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "dustmark");
  std::vector<const char*> argv;
  // These pointers refer into the strings of args, so the program name has to be inserted first;
  // changing the vector afterwards could leave them dangling.
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The name becomes part of the generated test name, so it must be unique and contain no spaces or
// punctuation.
struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  const char* says;  // a refusal contains this
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as OptionCase.
void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class CommandLineRefuses : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineRefuses, AValueTheOptionCannotTakeWithAShortReason) {
  const OptionCase& c = GetParam();
  ParsedCommandLine p = Parse(c.args);
  EXPECT_FALSE(p.run);
  EXPECT_NE(p.exitCode, 0);
  EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
  // A double's upper limit written out in full has over 300 digits, so a message quoting it that
  // way would break this bound.
  EXPECT_LT(p.message.size(), 200u) << "one short line, not the range of a double";
}

// The cases cover text that parses as a number but cannot be used (nan, inf), values beyond either
// end, wrong formats, empty values and options that conflict or need another. The 20-digit frame
// count does not fit even a 64-bit integer, so it also checks that overflow is refused rather than
// wrapped.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineRefuses,
    ::testing::Values(
        OptionCase{"SecondsNaN", {"--seconds", "nan"}, "--seconds takes a number of seconds from 0 to 31536000"},
        OptionCase{"SecondsInfinite", {"--seconds", "inf"}, "not 'inf'"},
        OptionCase{"SecondsNegative", {"--seconds", "-1"}, "--seconds takes"},
        OptionCase{"SecondsPastAYear", {"--seconds", "1e300"}, "--seconds takes"},
        OptionCase{"FrameTimeNaN", {"--frame-time", "nan"}, "--frame-time takes seconds per frame from 0.001 to 0.5, not 'nan'"},
        OptionCase{"FrameTimeTooLong", {"--frame-time", "2"}, "--frame-time takes"},
        OptionCase{"FramesPastAnyCounter", {"--frames", "99999999999999999999"},
                   "--frames takes a whole number of frames from 0 to 2147483647, not '99999999999999999999'"},
        OptionCase{"FramesNotANumber", {"--frames", "abc"}, "--frames takes a whole number of frames"},
        OptionCase{"FramesFraction", {"--frames", "1.5"}, "not '1.5'"},
        OptionCase{"SeedNegative", {"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295"},
        OptionCase{"DataDirEmpty", {"--data-dir", ""}, "--data-dir is empty; leave it out"},
        OptionCase{"SettingsEmpty", {"--settings", ""}, "--settings is empty"},
        OptionCase{"SaveReplayWithoutARace", {"--save-replay", "r.dmreplay"}, "--save-replay belong to a --race LEVEL"},
        OptionCase{"ReplayWithARace", {"--headless", "--race", "1", "--replay", "r.dmreplay"}, "--replay opens the recorded race's own scene"},
        OptionCase{"ReplayEmpty", {"--replay", ""}, "--replay is empty"},
        OptionCase{"UnknownOption", {"--no-such-option"}, "--no-such-option"}),
    [](const ::testing::TestParamInfo<OptionCase>& param) { return std::string(param.param.name); });

TEST(CommandLine, TakesEveryOptionAtItsValue) {
  ParsedCommandLine p = Parse({"--headless", "--frames", "120", "--seconds", "2.5", "--frame-time", "0.02", "--seed",
                               "4294967295", "--data-dir", "/tmp/profile", "--set", "audio=null", "--scene", "DustBowl"});
  ASSERT_TRUE(p.run) << p.message;
  const RunOptions& o = p.line.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.frameTime, 0.02);
  // 4294967295 is the largest unsigned 32-bit value; a parser going through a signed int would
  // lose it.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.dataDir, "/tmp/profile");
  EXPECT_EQ(o.scene, "DustBowl");
  EXPECT_EQ(p.line.sets, std::vector<std::string>{"audio=null"});

  ParsedCommandLine none = Parse({});
  ASSERT_TRUE(none.run);
  EXPECT_EQ(none.line.options.frames, -1) << "no limit unless asked";
  EXPECT_EQ(none.line.options.seconds, -1);
  EXPECT_EQ(none.line.options.frameTime, -1);

  ParsedCommandLine help = Parse({"--help"});
  EXPECT_FALSE(help.run);
  // Help also ends without running, but exit code 0 tells it apart from a refusal.
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.message.find("--frame-time"), std::string::npos);
}

// The settings file and --set pairs, applied as the game starts.
class SettingsFromTheCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The log history is shared across tests, and the Contains and Count checks below must see
    // only lines from the current one.
    Log::ClearHistory();
    std::string pattern = (fs::temp_directory_path() / "dm-settings-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    // Each test gets a new folder, which keeps tests running side by side apart.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    Log::SetEcho(true);
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, so cleanup trouble does
    // not fail a test.
    fs::remove_all(dir_, ec);
  }
  std::string WriteFile(const std::string& text) {
    const fs::path file = dir_ / "settings.ini";
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of this
    // statement, so the text is on disk before the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  fs::path dir_;
  SettingsStore settings_;
};

TEST_F(SettingsFromTheCommandLine, AFileThatStartsWithAByteOrderMarkKeepsItsFirstKey) {
  CommandLine line;
  // The literal is split after the mark because a hex escape takes as many hex digits as follow,
  // and the a of audio is one. If the mark stayed in the text, the first key would not match
  // audio.
  line.settingsFile = WriteFile("\xEF\xBB\xBF" "audio = null\nnetwork = wifi\n");
  std::string error;
  ASSERT_TRUE(ApplySettings(line, settings_, error));
  EXPECT_EQ(settings_.GetString("audio"), "null");
  EXPECT_EQ(settings_.GetString("network"), "wifi");
  EXPECT_FALSE(Log::Contains("no such setting"));
}

TEST_F(SettingsFromTheCommandLine, AFolderGivenAsTheFileIsSaidToBeOne) {
  CommandLine line;
  line.settingsFile = dir_.string();
  std::string error;
  // An unusable settings file is only logged and the call still succeeds, unlike the malformed
  // pair in APairWithoutAKeyIsRefused.
  ASSERT_TRUE(ApplySettings(line, settings_, error));
  EXPECT_TRUE(Log::Contains("Settings file " + dir_.string() + " is a folder, not a file; using defaults."));
}

TEST_F(SettingsFromTheCommandLine, KeysTheGameDoesNotReadAreNamedInAWarning) {
  CommandLine line;
  line.settingsFile = WriteFile("vsync = off\nvsinc = off\n");
  line.sets = {"audoi=null", "audio=null"};
  std::string error;
  ASSERT_TRUE(ApplySettings(line, settings_, error));
  EXPECT_TRUE(Log::Contains("line 2: no such setting 'vsinc'"));
  EXPECT_TRUE(Log::Contains("--set audoi: no such setting, so it changes nothing (known: assets_dir, audio,"));
  // The two are vsinc from the file and audoi from the pairs; vsync and audio must add none.
  EXPECT_EQ(Log::Count("no such setting"), 2) << "known keys pass quietly";
  // The fallback is true, so a false result proves the value came from the file.
  EXPECT_FALSE(settings_.GetBool("vsync", true));
  EXPECT_EQ(settings_.GetString("audio"), "null");
}

TEST_F(SettingsFromTheCommandLine, APairWithoutAKeyIsRefused) {
  CommandLine line;
  line.sets = {"=null"};
  std::string error;
  EXPECT_FALSE(ApplySettings(line, settings_, error));
  EXPECT_EQ(error, "--set takes key=value, got '=null'.");
}

// The list of known keys follows the code: a key some source reads and the list lacks
// would draw a false warning.
// (A plain search: std::regex draws a false warning from the sanitizer build.)
TEST(SettingsKeys, EveryKeyTheSourcesReadIsKnown) {
  std::set<std::string> seen;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(DUSTMARK_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    for (const char* read : {"Settings::GetString(\"", "Settings::GetInt(\"", "Settings::GetFloat(\"",
                             "Settings::GetBool(\"", "Settings::Raw(\""}) {
      const std::string needle = read;
      // For a read of "audio" the needle ends just after the opening quote, so start points at the
      // first a and the substring runs to the closing quote. Only keys written as literals right
      // after the bracket are found; a key passed in a variable is not.
      for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        const size_t start = at + needle.size();
        seen.insert(text.substr(start, text.find('"', start) - start));
      }
    }
  }
  // Without a minimum, a scan that matched nothing would leave the loop below empty and the test
  // would pass.
  EXPECT_GE(seen.size(), 10u) << "the pattern no longer finds the reads";
  for (const std::string& key : seen) EXPECT_TRUE(Settings::IsKnownKey(key)) << key;
}

}  // namespace
}  // namespace dm::app

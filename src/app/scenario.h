// The scenario language: a plain text script, one command a line. This header holds what a
// parsed script is and the parser; scenario_parser.cpp reads the text, nothing here runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::app {

struct ScenarioCommand {
  enum class Kind {
    Wait,             // wait SECONDS
    WaitFrames,       // wait-frames N
    WaitUntilScene,   // wait-until-scene NAME [TIMEOUT]
    WaitUntilActive,  // wait-until-active NAME[|NAME...] [TIMEOUT]
    WaitUntilText,    // wait-until-text NAME TEXT [TIMEOUT]
    Click,            // click NAME
    Key,              // key NAME [SECONDS]
    Hold,             // hold NAME SECONDS (the script goes on at once)
    SetPref,          // set-pref int|float|string KEY VALUE
    ExpectPref,       // expect-pref KEY VALUE, expect-pref KEY >= N, expect-pref KEY <= N
    ExpectText,       // expect-text NAME TEXT
    ExpectBalance,    // expect-balance NAME KEY
    ExpectActive,     // expect-active NAME true|false
    ExpectLog,        // expect-log TEXT
    ExpectScene,      // expect-scene NAME
    ExpectTimeScale,  // expect-time-scale X
    Call,             // call NAME OPERATION
    Autopilot,        // autopilot on|off
    Screenshot,       // screenshot FILE
    NotePose,         // note-pose NAME
    ExpectMoved,      // expect-moved NAME METRES
    ExpectTurned,     // expect-turned NAME DEGREES
  };
  enum class PrefType { Int, Float, String };
  // How expect-pref compares: the exact value, or a bound on an int or float.
  enum class Compare { Equal, AtLeast, AtMost };

  Kind kind = Kind::Wait;
  int line = 0;        // 1-based line in the file
  std::string source;  // the line as written, for messages
  std::string name;    // object, scene, key, preference key or screenshot file
  std::string value;   // text, preference value or operation
  PrefType prefType = PrefType::String;
  Compare compare = Compare::Equal;
  double seconds = 0;  // wait, key hold (0: one frame), wait-until-* timeout
  double number = 0;   // expect-time-scale's scale, expect-pref's bound, expect-moved's metres, expect-turned's degrees
  long frames = 0;     // wait-frames
  bool flag = false;   // expect-active, autopilot on
};

struct ScenarioError {
  int line = 0;
  std::string message;
};

struct Scenario {
  std::string path;
  std::vector<ScenarioCommand> commands;
  std::vector<ScenarioError> errors;  // empty when every line parsed
};

// Default time a wait-until-* gives what it waits for (seconds of frame time).
inline constexpr double kDefaultSceneTimeout = 30;

// Parses TEXT (named PATH in messages). Every bad line is reported; the good ones are kept.
Scenario ParseScenario(std::string_view text, const std::string& path = "<scenario>");

// Numbers as the language reads them: the whole word, finite. Empty when the word is not one.
std::optional<std::int32_t> ParseScenarioInt(std::string_view word);
std::optional<float> ParseScenarioFloat(std::string_view word);

}  // namespace dm::app

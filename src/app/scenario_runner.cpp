// The scenario language: tokenising, parsing, and running commands against the engine.
// The built-in test scene is in scenario_test_scene.cpp.
#include "app/scenario_runner.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "app/headless_runner.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace dm::app {
namespace {

using Kind = ScenarioCommand::Kind;

// ---- tokens ----

struct Token {
  std::string text;
  bool quoted = false;
};

// Words split at blanks; "double quotes" keep blanks and take \" and \\ escapes; a word
// that begins with # outside quotes starts a comment.
std::optional<std::string> Tokenize(std::string_view line, std::vector<Token>& out) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
        t.text += q;
      }
      if (!closed) return "a quote is not closed";
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        return "a closing quote must end the word";
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    out.push_back(std::move(t));
  }
  return std::nullopt;
}

std::optional<double> ParseSeconds(const std::string& s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

std::optional<std::int32_t> ParseInt(const std::string& s) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<float> ParseFloat(const std::string& s) {
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The words from FIRST on as one text: a single quoted word as it stands, else joined by spaces.
std::string Rest(const std::vector<Token>& t, size_t first) {
  std::string out;
  for (size_t i = first; i < t.size(); ++i) out += (i > first ? " " : "") + t[i].text;
  return out;
}

struct Grammar {
  const char* word;
  Kind kind;
  size_t minArgs, maxArgs;  // maxArgs SIZE_MAX: the last argument takes the rest of the line
  const char* usage;
};

constexpr size_t kRest = SIZE_MAX;
constexpr Grammar kGrammar[] = {
    {"wait", Kind::Wait, 1, 1, "wait SECONDS"},
    {"wait-until-scene", Kind::WaitUntilScene, 1, 2, "wait-until-scene NAME [TIMEOUT]"},
    {"click", Kind::Click, 1, 1, "click NAME"},
    {"key", Kind::Key, 1, 2, "key NAME [SECONDS]"},
    {"set-pref", Kind::SetPref, 3, kRest, "set-pref int|float|string KEY VALUE"},
    {"expect-pref", Kind::ExpectPref, 2, kRest, "expect-pref KEY VALUE"},
    {"expect-text", Kind::ExpectText, 2, kRest, "expect-text NAME TEXT"},
    {"expect-active", Kind::ExpectActive, 2, 2, "expect-active NAME true|false"},
    {"expect-log", Kind::ExpectLog, 1, kRest, "expect-log TEXT"},
    {"expect-scene", Kind::ExpectScene, 1, 1, "expect-scene NAME"},
    {"call", Kind::Call, 2, 2, "call NAME OPERATION"},
};

// Fills CMD from the words after the command; the reason when they do not fit.
std::optional<std::string> ParseArgs(const Grammar& g, const std::vector<Token>& t, ScenarioCommand& cmd) {
  const size_t n = t.size() - 1;
  if (n < g.minArgs || (g.maxArgs != kRest && n > g.maxArgs)) return Str("expected '", g.usage, "'");
  auto arg = [&t](size_t i) -> const std::string& { return t[i + 1].text; };
  switch (g.kind) {
    case Kind::Wait: {
      auto s = ParseSeconds(arg(0));
      if (!s) return Str("'", arg(0), "' is not a number of seconds (0 or more)");
      cmd.seconds = *s;
      break;
    }
    case Kind::WaitUntilScene:
    case Kind::Key: {
      cmd.name = arg(0);
      cmd.seconds = g.kind == Kind::WaitUntilScene ? kDefaultSceneTimeout : 0;
      if (n == 2) {
        auto s = ParseSeconds(arg(1));
        if (!s) return Str("'", arg(1), "' is not a number of seconds (0 or more)");
        cmd.seconds = *s;
      }
      if (g.kind == Kind::Key && !KeyCodeFromName(cmd.name)) {
        return Str("no key named '", cmd.name, "' (use names like space, escape, up, left shift, a, 1, f1)");
      }
      break;
    }
    case Kind::SetPref: {
      const std::string& type = arg(0);
      cmd.name = arg(1);
      cmd.value = Rest(t, 3);
      if (type == "int") {
        cmd.prefType = ScenarioCommand::PrefType::Int;
        if (!ParseInt(cmd.value)) return Str("'", cmd.value, "' is not a 32-bit integer");
      } else if (type == "float") {
        cmd.prefType = ScenarioCommand::PrefType::Float;
        if (!ParseFloat(cmd.value)) return Str("'", cmd.value, "' is not a number");
      } else if (type == "string") {
        cmd.prefType = ScenarioCommand::PrefType::String;
      } else {
        return Str("preference type '", type, "' is not int, float or string");
      }
      break;
    }
    case Kind::ExpectPref:
    case Kind::ExpectText:
      cmd.name = arg(0);
      cmd.value = Rest(t, 2);
      break;
    case Kind::ExpectActive:
      cmd.name = arg(0);
      if (arg(1) != "true" && arg(1) != "false") return Str("'", arg(1), "' is not true or false");
      cmd.flag = arg(1) == "true";
      break;
    case Kind::ExpectLog:
      cmd.value = Rest(t, 1);
      if (cmd.value.empty()) return std::string("expect-log needs a non-empty text");
      break;
    case Kind::Click:
    case Kind::ExpectScene:
      cmd.name = arg(0);
      break;
    case Kind::Call:
      cmd.name = arg(0);
      cmd.value = arg(1);
      break;
  }
  return std::nullopt;
}

}  // namespace

Scenario ParseScenario(std::string_view text, const std::string& path) {
  Scenario sc;
  sc.path = path;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    std::vector<Token> tokens;
    if (auto err = Tokenize(line, tokens)) {
      sc.errors.push_back({lineNo, *err});
      continue;
    }
    if (tokens.empty()) continue;
    const Grammar* g = nullptr;
    for (const Grammar& candidate : kGrammar) {
      if (!tokens[0].quoted && tokens[0].text == candidate.word) g = &candidate;
    }
    if (!g) {
      sc.errors.push_back({lineNo, Str("unknown command '", tokens[0].text,
                                       "' (known: wait, wait-until-scene, click, key, set-pref, expect-pref, "
                                       "expect-text, expect-active, expect-log, expect-scene, call)")});
      continue;
    }
    ScenarioCommand cmd;
    cmd.kind = g->kind;
    cmd.line = lineNo;
    cmd.source = std::string(line);
    while (!cmd.source.empty() && (cmd.source.back() == '\r' || cmd.source.back() == ' ')) cmd.source.pop_back();
    if (auto err = ParseArgs(*g, tokens, cmd)) {
      sc.errors.push_back({lineNo, *err});
      continue;
    }
    sc.commands.push_back(std::move(cmd));
  }
  return sc;
}

// ---- running ----
namespace {

// Game time that does not move for this long (time scale 0) fails a wait instead of hanging.
constexpr double kStallSeconds = 30;

// Objects named NAME, or whose path ends in NAME ("Panel/Title"), in creation order.
std::vector<GameObject*> Named(const std::string& name) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t slash = name.find('/', start);
    parts.push_back(std::string_view(name).substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::vector<GameObject*> out;
  for (const auto& go : GameObject::All()) {
    if (go->destroyPending()) continue;
    const Transform* t = go->transform();
    bool match = true;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      if (!t || t->gameObject()->name() != *it) {
        match = false;
        break;
      }
      t = t->parent();
    }
    if (match) out.push_back(go.get());
  }
  return out;
}

class Runner {
 public:
  std::optional<std::string> Execute(const ScenarioCommand& c);

 private:
  void Step() { Engine::Get().Frame(Engine::Get().config().frameTime); }
  // Steps frames while KEEPGOING holds; a reason when game time stalls or the run is stopped.
  template <class Pred>
  std::optional<std::string> StepWhile(Pred keepGoing, double realLimit = 0);
  std::optional<std::string> ExpectPref(const ScenarioCommand& c);
};

template <class Pred>
std::optional<std::string> Runner::StepWhile(Pred keepGoing, double realLimit) {
  const double dt = Engine::Get().config().frameTime;
  double real = 0, stalled = 0, last = Time::timeAsDouble;
  while (keepGoing()) {
    if (StopRequested()) return std::string("stopped by a signal");
    if (realLimit > 0 && real >= realLimit - 1e-9) return std::string("timed out");
    Step();
    real += dt;
    stalled = Time::timeAsDouble > last ? 0 : stalled + dt;
    last = Time::timeAsDouble;
    if (realLimit <= 0 && stalled >= kStallSeconds) {
      return Str("game time stood still for ", kStallSeconds, " s (time scale ", Time::timeScale, ")");
    }
  }
  return std::nullopt;
}

std::optional<std::string> Runner::ExpectPref(const ScenarioCommand& c) {
  if (!Prefs::HasKey(c.name)) return Str("no preference '", c.name, "' is stored");
  // The store does not say a key's type; a getter of the wrong type returns its default.
  const std::string kNotString = "\x01not a string";
  std::string s = Prefs::GetString(c.name, kNotString);
  if (s != kNotString) {
    if (s == c.value) return std::nullopt;
    return Str("preference '", c.name, "' is the string \"", s, "\", expected \"", c.value, "\"");
  }
  std::int32_t lo = Prefs::GetInt(c.name, INT32_MIN), hi = Prefs::GetInt(c.name, INT32_MAX);
  if (lo == hi) {
    auto want = ParseInt(c.value);
    if (want && *want == lo) return std::nullopt;
    return Str("preference '", c.name, "' is the int ", lo, ", expected ", c.value);
  }
  float f = Prefs::GetFloat(c.name, 0);
  auto want = ParseFloat(c.value);
  if (want && std::fabs(f - *want) <= 1e-4f * std::fmax(1.0f, std::fabs(*want))) return std::nullopt;
  return Str("preference '", c.name, "' is the float ", f, ", expected ", c.value);
}

std::optional<std::string> Runner::Execute(const ScenarioCommand& c) {
  switch (c.kind) {
    case Kind::Wait: {
      const double target = Time::timeAsDouble + c.seconds;
      return StepWhile([target] { return Time::timeAsDouble + 1e-9 < target; });
    }
    case Kind::WaitUntilScene: {
      auto err = StepWhile([&c] { return SceneManager::GetActiveScene().name != c.name; }, c.seconds);
      if (!err) return std::nullopt;
      return Str("scene '", c.name, "' did not load (", *err, " after ", c.seconds, " s; the scene is '",
                 SceneManager::GetActiveScene().name, "')");
    }
    case Kind::Click: {
      EventSystem::ClickResult r = EventSystem::ClickByName(c.name);
      if (r == EventSystem::ClickResult::Clicked) return std::nullopt;
      if (r == EventSystem::ClickResult::NotFound && !Named(c.name).empty()) {
        return Str("'", c.name, "' exists but is not active, or carries no button, toggle or pointer target");
      }
      return Str("cannot click '", c.name, "': ", EventSystem::ToString(r));
    }
    case Kind::Key: {
      KeyCode key = *KeyCodeFromName(c.name);
      if (c.seconds <= 0) {
        ScriptedInput::Tap(key);
        Step();  // the press
        Step();  // the release
        return std::nullopt;
      }
      ScriptedInput::Hold(key, static_cast<float>(c.seconds));
      Step();
      return StepWhile([key] { return Input::GetKey(key); });
    }
    case Kind::SetPref:
      if (c.prefType == ScenarioCommand::PrefType::Int) Prefs::SetInt(c.name, *ParseInt(c.value));
      if (c.prefType == ScenarioCommand::PrefType::Float) Prefs::SetFloat(c.name, *ParseFloat(c.value));
      if (c.prefType == ScenarioCommand::PrefType::String) Prefs::SetString(c.name, c.value);
      return std::nullopt;
    case Kind::ExpectPref:
      return ExpectPref(c);
    case Kind::ExpectText: {
      auto objects = Named(c.name);
      if (objects.empty()) return Str("no object named '", c.name, "'");
      Text* text = nullptr;
      for (GameObject* go : objects) {  // the first active one with a Text, else any with one
        Text* t = go->GetComponent<Text>();
        if (t && (!text || (go->activeInHierarchy() && !text->gameObject()->activeInHierarchy()))) text = t;
      }
      if (!text) return Str("'", c.name, "' has no Text widget");
      if (text->text() == c.value) return std::nullopt;
      return Str("'", c.name, "' shows \"", text->text(), "\", expected \"", c.value, "\"");
    }
    case Kind::ExpectActive: {
      auto objects = Named(c.name);
      if (objects.empty()) return Str("no object named '", c.name, "'");
      bool active = false;
      for (GameObject* go : objects) active = active || go->activeInHierarchy();
      if (active == c.flag) return std::nullopt;
      return Str("'", c.name, "' is ", active ? "active" : "not active", ", expected ", c.flag ? "active" : "not active");
    }
    case Kind::ExpectLog:
      if (Log::Contains(c.value)) return std::nullopt;
      return Str("no log line contains \"", c.value, "\"");
    case Kind::ExpectScene: {
      std::string now = SceneManager::GetActiveScene().name;
      if (now == c.name) return std::nullopt;
      return Str("the scene is '", now, "', expected '", c.name, "'");
    }
    case Kind::Call: {
      auto objects = Named(c.name);
      if (objects.empty()) return Str("no object named '", c.name, "'");
      GameObject* target = objects.front();
      for (GameObject* go : objects) {
        if (go->activeInHierarchy()) {
          target = go;
          break;
        }
      }
      if (target->SendMessage(c.value) > 0) return std::nullopt;
      return Str("no component of '", c.name, "' binds an operation '", c.value, "'");
    }
  }
  return std::string("unknown command");
}

}  // namespace

ScenarioResult RunScenarioCommands(const Scenario& scenario) {
  ScenarioResult result;
  if (!scenario.errors.empty()) {
    const ScenarioError& e = scenario.errors.front();
    result.failedLine = e.line;
    result.message = Str(scenario.path, ":", e.line, ": ", e.message);
    return result;
  }
  Runner runner;
  for (const ScenarioCommand& c : scenario.commands) {
    auto failure = runner.Execute(c);
    ++result.commandsRun;
    if (failure) {
      result.failedLine = c.line;
      result.message = Str(scenario.path, ":", c.line, ": ", *failure, "\n    ", c.source);
      return result;
    }
  }
  result.passed = true;
  return result;
}

int RunScenario(const std::string& path, const RunOptions&) {
  auto text = Resources::ReadFile(path);
  if (!text) {
    Log::Error("Scenario " + path + " could not be read.");
    return 1;
  }
  Scenario scenario = ParseScenario(*text, path);
  if (!scenario.errors.empty()) {
    for (const ScenarioError& e : scenario.errors) Log::Error(Str(path, ":", e.line, ": ", e.message));
    return 1;
  }
  if (scenario.commands.empty()) Log::Warning("Scenario " + path + " has no commands; nothing was checked.");
  if (Settings::GetBool("scenario_test_scene", false)) {
    RegisterScenarioTestScene();
    SceneManager::LoadScene(kScenarioTestScene);
  }
  Engine::Get().Frame(Engine::Get().config().frameTime);  // the first scene comes in at the end of a frame
  ScenarioResult r = RunScenarioCommands(scenario);
  if (!r.passed) {
    Log::Error("Scenario failed: " + r.message);
    return 1;
  }
  Log::Info(Str("Scenario ", path, " passed: ", r.commandsRun, " commands, ", Time::timeAsDouble,
                " s of game time, scene '", SceneManager::GetActiveScene().name, "'."));
  return 0;
}

}  // namespace dm::app

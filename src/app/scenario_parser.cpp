// The scenario parser: lines into words, words into commands, with a reason for every line
// that does not fit its command's form.
#include <charconv>
#include <climits>
#include <cmath>

#include "app/scenario.h"
#include "engine/core/log.h"
#include "engine/input/key_code.h"

namespace dm::app {
namespace {

using Kind = ScenarioCommand::Kind;

// The quoted flag is kept because quoting changes meaning later: a quoted first word is not a
// command, and a quoted >= is plain text.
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
    // The test is made only where a word begins, so a#b stays one word with its # in it.
    if (c == '#') break;
    Token t;
    // A quote opens a quoted word only as its first character; further in, it is an ordinary
    // character.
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
        // The backslash is dropped only before a quote or another backslash. In "C:\new" it stays,
        // and as the last character of the line it is kept without reading past the end.
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
        t.text += q;
      }
      if (!closed) return "a quote is not closed";
      // Text straight after a closing quote, as in "a"b, is refused; otherwise it would silently
      // become a second word.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        return "a closing quote must end the word";
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    // An empty quoted word is pushed too and counts as an argument, which is how expect-text can
    // ask for an empty text.
    out.push_back(std::move(t));
  }
  return std::nullopt;
}

std::optional<double> ParseNumber(const std::string& s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word must be used up, so "5s" fails, as do an empty word and a leading plus sign.
  // from_chars accepts "inf" and "nan", hence the test for a finite value.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Also used for time scales, distances and angles, which take the same form; each caller words its
// own error.
std::optional<double> ParseSeconds(const std::string& s) {
  auto v = ParseNumber(s);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

// The words from FIRST on as one text: a single quoted word as it stands, else joined by spaces.
std::string Rest(const std::vector<Token>& t, size_t first) {
  std::string out;
  // Unquoted words are joined by one space whatever stood between them, so runs of blanks survive
  // only inside quotes. FIRST counts the command word as 0.
  for (size_t i = first; i < t.size(); ++i) out += (i > first ? " " : "") + t[i].text;
  return out;
}

// The argument counts leave out the command word itself.
struct Grammar {
  const char* word;
  Kind kind;
  size_t minArgs, maxArgs;  // maxArgs SIZE_MAX: the last argument takes the rest of the line
  const char* usage;
};

constexpr size_t kRest = SIZE_MAX;
// The lookup, the usage errors and the list of known commands all draw on this table. A new
// command needs a row here, a case in ParseArgs and one in ScenarioCommands::Execute.
constexpr Grammar kGrammar[] = {
    {"wait", Kind::Wait, 1, 1, "wait SECONDS"},
    {"wait-frames", Kind::WaitFrames, 1, 1, "wait-frames N"},
    {"wait-until-scene", Kind::WaitUntilScene, 1, 2, "wait-until-scene NAME [TIMEOUT]"},
    {"wait-until-active", Kind::WaitUntilActive, 1, 2, "wait-until-active NAME [TIMEOUT]"},
    {"wait-until-text", Kind::WaitUntilText, 2, 3, "wait-until-text NAME TEXT [TIMEOUT] (quote a text with blanks)"},
    {"click", Kind::Click, 1, 1, "click NAME"},
    {"key", Kind::Key, 1, 2, "key NAME [SECONDS]"},
    {"hold", Kind::Hold, 2, 2, "hold NAME SECONDS"},
    {"set-pref", Kind::SetPref, 3, kRest, "set-pref int|float|string KEY VALUE"},
    {"expect-pref", Kind::ExpectPref, 2, kRest, "expect-pref KEY VALUE, or KEY >= N, or KEY <= N"},
    {"expect-text", Kind::ExpectText, 2, kRest, "expect-text NAME TEXT"},
    {"expect-balance", Kind::ExpectBalance, 2, 2, "expect-balance NAME KEY"},
    {"expect-active", Kind::ExpectActive, 2, 2, "expect-active NAME true|false"},
    {"expect-log", Kind::ExpectLog, 1, kRest, "expect-log TEXT"},
    {"expect-scene", Kind::ExpectScene, 1, 1, "expect-scene NAME"},
    {"expect-time-scale", Kind::ExpectTimeScale, 1, 1, "expect-time-scale X"},
    {"call", Kind::Call, 2, 2, "call NAME OPERATION"},
    {"autopilot", Kind::Autopilot, 1, 1, "autopilot on|off"},
    {"screenshot", Kind::Screenshot, 1, 1, "screenshot FILE"},
    {"note-pose", Kind::NotePose, 1, 1, "note-pose NAME"},
    {"expect-moved", Kind::ExpectMoved, 2, 2, "expect-moved NAME METRES"},
    {"expect-turned", Kind::ExpectTurned, 2, 2, "expect-turned NAME DEGREES"},
};

std::string KnownCommands() {
  std::string out;
  for (const Grammar& g : kGrammar) out += (out.empty() ? "" : ", ") + std::string(g.word);
  return out;
}

std::string NotSeconds(const std::string& word) { return Str("'", word, "' is not a number of seconds (0 or more)"); }

// Fills CMD from the words after the command; the reason when they do not fit.
std::optional<std::string> ParseArgs(const Grammar& g, const std::vector<Token>& t, ScenarioCommand& cmd) {
  // The command word is t[0], so T must not be empty or this would wrap round; ParseScenario skips
  // lines without words. "wait 2" gives n = 1.
  const size_t n = t.size() - 1;
  if (n < g.minArgs || (g.maxArgs != kRest && n > g.maxArgs)) return Str("expected '", g.usage, "'");
  // arg(0) is the first word after the command. It returns a reference into T, and an index is
  // valid only below n.
  auto arg = [&t](size_t i) -> const std::string& { return t[i + 1].text; };
  switch (g.kind) {
    case Kind::Wait: {
      auto s = ParseSeconds(arg(0));
      if (!s) return NotSeconds(arg(0));
      cmd.seconds = *s;
      break;
    }
    case Kind::WaitFrames: {
      // The count has to fit 32 bits, as ParseScenarioInt refuses anything larger.
      auto frames = ParseScenarioInt(arg(0));
      if (!frames || *frames < 0) return Str("'", arg(0), "' is not a number of frames (a whole number, 0 or more)");
      cmd.frames = *frames;
      break;
    }
    case Kind::WaitUntilScene:
    case Kind::WaitUntilActive:
    case Kind::WaitUntilText:
    case Kind::Key: {
      // The timeout (or hold) is the argument after the name, and after the text for wait-until-text.
      const size_t timeoutArg = g.kind == Kind::WaitUntilText ? 2 : 1;
      cmd.name = arg(0);
      if (g.kind == Kind::WaitUntilText) cmd.value = arg(1);
      // No time given for a key means 0, which Execute takes as a tap; the waits get the default
      // timeout.
      cmd.seconds = g.kind == Kind::Key ? 0 : kDefaultSceneTimeout;
      // In "wait-until-text Title Go 5" n is 3 and arg(2) is the timeout. With an unquoted "Get
      // Ready" the word Ready lands there and is refused as a number.
      if (n > timeoutArg) {
        auto s = ParseSeconds(arg(timeoutArg));
        if (!s) return NotSeconds(arg(timeoutArg));
        cmd.seconds = *s;
      }
      // Alternatives are split at '|'; an empty one would wait for an object with no name.
      if (g.kind == Kind::WaitUntilActive) {
        // With a bar added at both ends one search finds every empty piece: "A||B", "|A", "A|" and
        // an empty name all then contain two bars in a row.
        const std::string padded = "|" + cmd.name + "|";
        if (padded.find("||") != std::string::npos) return Str("'", cmd.name, "' names an empty alternative");
      }
      // Checked while parsing, so a wrong key name is reported before any command runs and Execute
      // can rely on the lookup.
      if (g.kind == Kind::Key && !KeyCodeFromName(cmd.name)) {
        return Str("no key named '", cmd.name, "' (use names like space, escape, up, left shift, a, 1, f1)");
      }
      break;
    }
    case Kind::SetPref: {
      const std::string& type = arg(0);
      cmd.name = arg(1);
      // Words 0 to 2 are the command, the type and the key, so the value starts at word 3.
      cmd.value = Rest(t, 3);
      if (type == "int") {
        cmd.prefType = ScenarioCommand::PrefType::Int;
        // SetPref parses the value again with the same function and does not test the result, so
        // the two must stay in step.
        if (!ParseScenarioInt(cmd.value)) return Str("'", cmd.value, "' is not a 32-bit integer");
      } else if (type == "float") {
        cmd.prefType = ScenarioCommand::PrefType::Float;
        if (!ParseScenarioFloat(cmd.value)) return Str("'", cmd.value, "' is not a number");
      } else if (type == "string") {
        cmd.prefType = ScenarioCommand::PrefType::String;
      } else {
        return Str("preference type '", type, "' is not int, float or string");
      }
      break;
    }
    case Kind::ExpectPref:
      cmd.name = arg(0);
      // An unquoted >= or <= before one more word is a bound; quote the text to expect it exactly.
      if (n == 3 && !t[2].quoted && (arg(1) == ">=" || arg(1) == "<=")) {
        auto bound = ParseNumber(arg(2));  // a double, so an int bound keeps every digit
        if (!bound) return Str("'", arg(2), "' is not a number to compare with");
        cmd.compare = arg(1) == ">=" ? ScenarioCommand::Compare::AtLeast : ScenarioCommand::Compare::AtMost;
        cmd.number = *bound;
        // The bound is also kept as typed, for the failure message.
        cmd.value = arg(2);
      } else {
        // A quoted sign or more than one word after it makes all of it text: KEY ">=" 5 expects
        // the text ">= 5".
        cmd.value = Rest(t, 2);
      }
      break;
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
      // Every line contains the empty text, so expecting it would check nothing.
      if (cmd.value.empty()) return std::string("expect-log needs a non-empty text");
      break;
    case Kind::ExpectTimeScale: {
      auto scale = ParseSeconds(arg(0));  // the same form: a finite number, 0 or more
      if (!scale) return Str("'", arg(0), "' is not a time scale (a number, 0 or more)");
      cmd.number = *scale;
      break;
    }
    case Kind::Autopilot:
      if (arg(0) != "on" && arg(0) != "off") return Str("'", arg(0), "' is not on or off");
      cmd.flag = arg(0) == "on";
      break;
    case Kind::Screenshot:
      cmd.name = arg(0);
      // A quoted empty word passes the argument count and has to be caught here.
      if (cmd.name.empty()) return std::string("screenshot needs a file name");
      break;
    case Kind::Hold: {
      cmd.name = arg(0);
      if (!KeyCodeFromName(cmd.name)) {
        return Str("no key named '", cmd.name, "' (use names like space, escape, up, left shift, a, 1, f1)");
      }
      auto s = ParseSeconds(arg(1));
      // Zero is refused here, while key accepts it as a tap.
      if (!s || *s <= 0) return Str("'", arg(1), "' is not a number of seconds (more than 0)");
      cmd.seconds = *s;
      break;
    }
    case Kind::ExpectMoved:
    case Kind::ExpectTurned: {
      cmd.name = arg(0);
      auto bound = ParseSeconds(arg(1));  // the same form: a finite number, 0 or more
      if (!bound) return Str("'", arg(1), "' is not a distance or an angle (a number, 0 or more)");
      cmd.number = *bound;
      break;
    }
    case Kind::Click:
    case Kind::ExpectScene:
    case Kind::NotePose:
      cmd.name = arg(0);
      break;
    case Kind::Call:
    case Kind::ExpectBalance:
      cmd.name = arg(0);
      cmd.value = arg(1);
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> ParseScenarioInt(std::string_view s) {
  // Parsing into a wider type first lets 3000000000 be read and then refused by the range test; a
  // number too long even for that sets the error code.
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<float> ParseScenarioFloat(std::string_view s) {
  float v = 0;
  // Read directly as a float, so a value beyond its range, such as 1e39, is an error and not
  // infinity.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Each bad line adds one error and parsing goes on, so one run reports them all. Commands and
// errors both stay in line order.
Scenario ParseScenario(std::string_view text, const std::string& path) {
  Scenario sc;
  sc.path = path;
  int lineNo = 0;
  size_t pos = 0;
  // The bound is inclusive so that the last line is read with or without a newline after it. A
  // text ending in a newline yields one more, empty line, which is skipped for want of words.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Blank and comment lines are counted too, so the numbers match the file as an editor shows
    // it.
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
      sc.errors.push_back({lineNo, Str("unknown command '", tokens[0].text, "' (known: ", KnownCommands(), ")")});
      continue;
    }
    ScenarioCommand cmd;
    cmd.kind = g->kind;
    cmd.line = lineNo;
    // The line is kept as written because the runner prints it under the reason for a failure.
    cmd.source = std::string(line);
    while (!cmd.source.empty() && (cmd.source.back() == '\r' || cmd.source.back() == ' ')) cmd.source.pop_back();
    if (auto err = ParseArgs(*g, tokens, cmd)) {
      // The half-filled command is dropped with the error and does not reach the list.
      sc.errors.push_back({lineNo, *err});
      continue;
    }
    sc.commands.push_back(std::move(cmd));
  }
  return sc;
}

}  // namespace dm::app

// What each scenario command does: waits step frames, actions go through the engine's own
// paths (a click, a key, a bound operation), expectations read what the player would see.
#include "app/scenario_commands.h"

#include <cmath>
#include <utility>
#include <vector>

#include "app/headless_runner.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine/math/maths.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "frontend/player_data.h"
#include "race/autopilot.h"

namespace dm::app {
namespace {

using Kind = ScenarioCommand::Kind;
using Compare = ScenarioCommand::Compare;

// Game time that does not move for this long (time scale 0) fails a wait instead of hanging.
constexpr double kStallSeconds = 30;

// Objects named NAME, or whose path ends in NAME ("Panel/Title"), in creation order.
std::vector<GameObject*> Named(const std::string& name) {
  // "Panel/Title" gives the parts "Panel" and "Title"; a name without a slash gives one part. The
  // parts are views into the caller's string, so they must not outlive this call.
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t slash = name.find('/', start);
    parts.push_back(std::string_view(name).substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::vector<GameObject*> out;
  for (const auto& go : GameObject::All()) {
    // An object marked for destruction can still be in the list; it is passed over so that no
    // command finds something on its way out.
    if (go->destroyPending()) continue;
    const Transform* t = go->transform();
    bool match = true;
    // The parts are matched from the last one up: the object itself must bear the last name, its
    // parent the one before, and so on. "Panel/Title" therefore also finds Root/Panel/Title, since
    // the walk ends when the parts run out, while a path longer than the chain of parents fails on
    // a null transform.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      if (!t || t->gameObject()->name() != *it) {
        match = false;
        break;
      }
      t = t->parent();
    }
    // The pointers are borrowed from the engine's list. The callers here use them before another
    // frame is stepped and look the name up again next time, because a frame may destroy the
    // object.
    if (match) out.push_back(go.get());
  }
  return out;
}

// The Text widget a NAME means (the first active one, else any), or why there is none.
struct TextLookup {
  Text* text = nullptr;
  std::string missing;  // set when text is null
};

// Exactly one half of the result is filled, so callers test the pointer and return the other half
// as their failure reason.
TextLookup FindText(const std::string& name) {
  auto objects = Named(name);
  if (objects.empty()) return {nullptr, Str("no object named '", name, "'")};
  Text* text = nullptr;
  for (GameObject* go : objects) {
    Text* t = go->GetComponent<Text>();
    // The first Text found is kept until an active one turns up, and an active one is not
    // replaced. With A inactive, then B and C active, the choice goes from A to B and stays there.
    if (t && (!text || (go->activeInHierarchy() && !text->gameObject()->activeInHierarchy()))) text = t;
  }
  if (!text) return {nullptr, Str("'", name, "' has no Text widget")};
  return {text, ""};
}

// The active object named NAME, else the active object tagged NAME ("Player": the player's truck).
GameObject* Posed(const std::string& name) {
  for (GameObject* go : Named(name)) {
    if (go->activeInHierarchy()) return go;
  }
  // The tag is tried only after no active object has the name. The result can be null, which the
  // callers turn into a failure.
  return GameObject::FindWithTag(name);
}

// Whether some object named NAME is active in its hierarchy; empty when none is named so.
std::optional<bool> AnyActive(const std::string& name) {
  auto objects = Named(name);
  // A missing object is kept apart from an inactive one, so that a misspelt name cannot pass for
  // something that is merely hidden.
  if (objects.empty()) return std::nullopt;
  bool active = false;
  for (GameObject* go : objects) active = active || go->activeInHierarchy();
  return active;
}

// ---- preferences ----

const char* TypeName(Prefs::Type type) {
  switch (type) {
    case Prefs::Type::Int: return "int";
    case Prefs::Type::Float: return "float";
    case Prefs::Type::String: return "string";
    case Prefs::Type::None: break;
  }
  return "nothing";
}

// The tolerance is 0.0001 for expected values up to 1 in size and grows with them beyond that: an
// expected 5000 allows 0.5 either way. B must be the expected value, because it sets the scale.
bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::fmax(1.0, std::fabs(b)); }

std::optional<std::string> ExpectPref(const ScenarioCommand& c) {
  using Stored = Prefs::Type;
  // The stored type picks the getter and the way of comparing; the command itself does not say
  // which type it expects.
  const Stored type = Prefs::TypeOf(c.name);
  if (type == Stored::None) return Str("no preference '", c.name, "' is stored");
  if (type == Stored::String) {
    std::string s = Prefs::GetString(c.name);
    if (c.compare != Compare::Equal) {
      return Str("preference '", c.name, "' is the string \"", s, "\"; ", c.compare == Compare::AtLeast ? ">=" : "<=",
                 " compares ints and floats only");
    }
    if (s == c.value) return std::nullopt;
    return Str("preference '", c.name, "' is the string \"", s, "\", expected \"", c.value, "\"");
  }
  const char* typeName = TypeName(type);
  // This double serves the bounds and the float comparison. Exact int equality below goes back to
  // the int itself.
  const double have = type == Stored::Int ? static_cast<double>(Prefs::GetInt(c.name)) : Prefs::GetFloat(c.name);
  std::string shown = type == Stored::Int ? Str(Prefs::GetInt(c.name)) : Str(Prefs::GetFloat(c.name));
  if (c.compare == Compare::Equal) {
    if (type == Stored::Int) {
      // A value that is no whole number, such as 1.5 against a stored int, parses to nothing and
      // falls through to the failure text instead of being rounded.
      auto want = ParseScenarioInt(c.value);
      if (want && *want == Prefs::GetInt(c.name)) return std::nullopt;
    } else {
      auto want = ParseScenarioFloat(c.value);
      if (want && NearlyEqual(have, *want)) return std::nullopt;
    }
    return Str("preference '", c.name, "' is the ", typeName, " ", shown, ", expected ", c.value);
  }
  // A float's bound is met within the same tolerance as its exact form, so a stored 0.3
  // passes "<= 0.3" although the float is a hair above the decimal.
  const bool atLeast = c.compare == Compare::AtLeast;
  // Ints get no slack. At a bound of 100000 the tolerance is 10, so a stored float 99995 passes
  // ">= 100000" while the int 99995 fails.
  const bool holds = (atLeast ? have >= c.number : have <= c.number) || (type == Stored::Float && NearlyEqual(have, c.number));
  if (holds) return std::nullopt;
  return Str("preference '", c.name, "' is the ", typeName, " ", shown, ", expected ", atLeast ? ">= " : "<= ", c.value);
}

// A wallet on screen against the stored int KEY, written the way the game writes a balance.
// The figure seen is logged, so a later run can be held to the same one.
std::optional<std::string> ExpectBalance(const ScenarioCommand& c) {
  TextLookup t = FindText(c.name);
  if (!t.text) return t.missing;
  // For this command the value is the key of a preference, not the expected figure.
  const Prefs::Type type = Prefs::TypeOf(c.value);
  if (type == Prefs::Type::None) return Str("no preference '", c.value, "' is stored");
  if (type != Prefs::Type::Int) return Str("preference '", c.value, "' is stored as ", TypeName(type), ", not as an int balance");
  // The number goes through the game's own formatter and the widget must then match it character
  // for character, so a prefix or separator that differs is a failure.
  const std::string want = BalanceText(Prefs::GetInt(c.value));
  if (t.text->text() != want) {
    return Str("'", c.name, "' shows \"", t.text->text(), "\", but '", c.value, "' holds ", Prefs::GetInt(c.value),
               " (\"", want, "\")");
  }
  Log::Info(Str("Scenario: '", c.name, "' shows the balance", want, " held in '", c.value, "'"));
  return std::nullopt;
}

// The store would let a value of another type replace the key, after which the game's own
// getter reads its default: a scenario that does so has the type wrong, so it is refused.
std::optional<std::string> SetPref(const ScenarioCommand& c) {
  using PrefType = ScenarioCommand::PrefType;
  const Prefs::Type want = c.prefType == PrefType::Int     ? Prefs::Type::Int
                           : c.prefType == PrefType::Float ? Prefs::Type::Float
                                                           : Prefs::Type::String;
  const Prefs::Type stored = Prefs::TypeOf(c.name);
  // A key that is not stored yet may be created with whichever type the command names.
  if (stored != Prefs::Type::None && stored != want) {
    return Str("preference '", c.name, "' is stored as ", TypeName(stored), "; set-pref ", TypeName(want),
               " would change its type (use set-pref ", TypeName(stored), ")");
  }
  // These dereferences rely on ParseArgs having parsed the same value under the same type. A
  // command built by other means must meet that too, since dereferencing an empty optional is
  // undefined.
  if (want == Prefs::Type::Int) Prefs::SetInt(c.name, *ParseScenarioInt(c.value));
  if (want == Prefs::Type::Float) Prefs::SetFloat(c.name, *ParseScenarioFloat(c.value));
  if (want == Prefs::Type::String) Prefs::SetString(c.name, c.value);
  return std::nullopt;
}

}  // namespace

ScenarioCommands::ScenarioCommands(ScenarioFrame frame) : frame_(std::move(frame)) {
  if (!frame_) {
    frame_ = [](double dt) {
      Engine::Get().Frame(dt);
      return true;
    };
  }
}

bool ScenarioCommands::Step() {
  // The closed state sticks: once the frame function has returned false it is not called again,
  // and each later Step fails at once.
  if (!closed_ && !frame_(Engine::Get().config().frameTime)) closed_ = true;
  return !closed_;
}

std::optional<std::string> ScenarioCommands::StepWhile(const std::function<bool()>& keepGoing, double realLimit) {
  const double dt = Engine::Get().config().frameTime;
  double real = 0, stalled = 0, last = Time::timeAsDouble();
  // The condition is looked at before the stop, the limit and the step. One that already holds
  // costs no frame, and one that comes true on the very frame that uses up the limit still passes.
  while (keepGoing()) {
    if (StopRequested()) return std::string("stopped by a signal");
    // Adding up frame times leaves rounding errors: ten steps of 0.1 sum to just under 1. The
    // small slack keeps that from costing an extra frame.
    if (realLimit > 0 && real >= realLimit - 1e-9) return Str("timed out after ", realLimit, " s");
    if (!Step()) return std::string("the window was closed");
    // The limit counts the configured frame time, not the wall clock, so a scenario allows the
    // same number of frames on a slow machine as on a fast one.
    real += dt;
    // Any forward move of the game clock starts the count again, so only an unbroken standstill
    // adds up. At 0.02 s a frame, 30 s is about 1500 frames.
    stalled = Time::timeAsDouble() > last ? 0 : stalled + dt;
    last = Time::timeAsDouble();
    // The stall check works only for waits without a limit; those with one may sit out a frozen
    // clock until the limit ends them.
    if (realLimit <= 0 && stalled >= kStallSeconds) {
      return Str("game time stood still for ", kStallSeconds, " s (time scale ", Time::timeScale(), ")");
    }
  }
  return std::nullopt;
}

// The wait-until-* family: frame time bounds them, so they pass while the game clock is
// frozen (a pop-up that sets the time scale to 0). A failure says what was seen last.
std::optional<std::string> ScenarioCommands::WaitUntil(const ScenarioCommand& c) {
  std::string seen;  // what the last look found, in words
  // The lambdas below hold these locals by reference. That works because StepWhile calls them only
  // while this function is running.
  std::function<bool()> waiting;
  std::string what;  // what was waited for
  // wait-until-active A|B holds once either is active; the log says which one it was.
  std::vector<std::string> alternatives;
  std::string opened;
  if (c.kind == Kind::WaitUntilActive) {
    // "A|B" becomes "A" and "B", and a name without a bar stays a single alternative. ParseArgs
    // has already refused empty pieces.
    for (size_t start = 0;;) {
      const size_t bar = c.name.find('|', start);
      alternatives.push_back(c.name.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  }
  switch (c.kind) {
    case Kind::WaitUntilScene:
      what = Str("scene '", c.name, "' did not load");
      waiting = [&] {
        seen = Str("the scene is '", SceneManager::GetActiveScene().name, "'");
        return SceneManager::GetActiveScene().name != c.name;
      };
      break;
    case Kind::WaitUntilActive:
      what = alternatives.size() > 1 ? Str("none of '", c.name, "' became active") : Str("'", c.name, "' did not become active");
      waiting = [&] {
        // The description is rebuilt at each look, so a timeout reports the final state and not a
        // pile of earlier ones.
        seen.clear();
        for (const std::string& name : alternatives) {
          std::optional<bool> active = AnyActive(name);
          // An empty optional does not equal true, so a missing object and an inactive one both
          // keep the wait going. The first active alternative in the order written wins, even if
          // others are active too.
          if (active == true) {
            opened = name;
            return false;
          }
          const std::string state = !active ? Str("no object named '", name, "'") : "not active";
          // Testing the optional here asks whether an object was found, not whether it is active.
          // For "A|B" with A missing and B inactive the text reads: no object named 'A', 'B' not
          // active.
          seen += (seen.empty() ? "" : ", ") + (alternatives.size() > 1 && active ? Str("'", name, "' ", state) : state);
        }
        return true;
      };
      break;
    default:  // WaitUntilText
      what = Str("'", c.name, "' did not show \"", c.value, "\"");
      waiting = [&] {
        // The widget is looked up at each frame, so it may be created, replaced or switched on
        // during the wait; a missing one counts as not there yet.
        TextLookup t = FindText(c.name);
        seen = t.text ? Str("\"", t.text->text(), "\"") : t.missing;
        return !t.text || t.text->text() != c.value;
      };
      break;
  }
  // A TIMEOUT of 0 reaches StepWhile as no limit, which leaves the stall check, a stop or a closed
  // window to end the wait.
  auto err = StepWhile(waiting, c.seconds);
  if (!err) {
    if (alternatives.size() > 1) Log::Info(Str("Scenario: '", opened, "' became active"));
    return std::nullopt;
  }
  if (c.kind == Kind::WaitUntilScene) return Str(what, " (", *err, "; ", seen, ")");
  return Str(what, " (", *err, "; last seen: ", seen, ")");
}

std::optional<std::string> ScenarioCommands::Screenshot(const ScenarioCommand& c) {
  Renderer* renderer = Renderer::Current();
  if (!renderer || !renderer->drawsPixels()) {
    return Str("screenshot: a headless run draws no picture; run the scenario without --headless (with no display it "
               "draws on SDL's offscreen driver)");
  }
  // One frame runs, so the picture shows what the commands before it changed.
  renderer->RequestScreenshot(c.name);
  if (!Step()) return std::string("the window was closed");
  // The frame may have put another renderer in place, so the pointers are compared first and the
  // old one is not touched if they differ.
  if (renderer != Renderer::Current() || renderer->lastScreenshot() != std::filesystem::path(c.name)) {
    return Str("screenshot '", c.name, "' was not written (the log says why)");
  }
  return std::nullopt;
}

std::optional<std::string> ScenarioCommands::ExpectPose(const ScenarioCommand& c) {
  // The note stays after the check, so several expectations can measure from one note-pose; a
  // later note-pose with the same name replaces it.
  auto noted = notedPoses_.find(c.name);
  if (noted == notedPoses_.end()) return Str("no note-pose ", c.name, " came before");
  GameObject* go = Posed(c.name);
  if (!go) return Str("no active object named or tagged '", c.name, "'");
  if (c.kind == Kind::ExpectMoved) {
    // This is the straight line between the two positions, not the way travelled: driving 50 m out
    // and back counts as 0.
    const double moved = Vec3::Distance(go->transform()->position(), noted->second.first);
    if (moved >= c.number) return std::nullopt;
    return Str("'", c.name, "' moved ", moved, " m since note-pose, expected at least ", c.number);
  }
  // Only the heading about the y axis counts, not pitch or roll, and dropping the sign makes a
  // left and a right turn equal.
  const double turned = std::fabs(Maths::DeltaAngle(noted->second.second, go->transform()->eulerAngles().y));
  if (turned >= c.number) return std::nullopt;
  return Str("'", c.name, "' turned ", turned, " degrees since note-pose, expected at least ", c.number);
}

std::optional<std::string> ScenarioCommands::Execute(const ScenarioCommand& c) {
  switch (c.kind) {
    case Kind::Wait: {
      // The target lies on the game clock, so at time scale 0.5 a wait of 2 seconds takes about 4
      // seconds of frame time. A wait of 0 steps no frame.
      const double target = Time::timeAsDouble() + c.seconds;
      return StepWhile([target] { return Time::timeAsDouble() + 1e-9 < target; });
    }
    case Kind::WaitFrames:
      // Frames are counted whatever the game clock does, so this works at time scale 0 and needs
      // no stall check.
      for (long i = 0; i < c.frames; ++i) {
        if (StopRequested()) return std::string("stopped by a signal");
        if (!Step()) return std::string("the window was closed");
      }
      return std::nullopt;
    case Kind::WaitUntilScene:
    case Kind::WaitUntilActive:
    case Kind::WaitUntilText:
      return WaitUntil(c);
    case Kind::Click: {
      // No frame is stepped after the click. What the game does about it in its next frame shows
      // only after a wait.
      EventSystem::ClickResult r = EventSystem::ClickByName(c.name);
      if (r == EventSystem::ClickResult::Clicked) return std::nullopt;
      // NotFound also covers an object that is there but cannot be clicked; looking the name up
      // again tells this from a wrong name.
      if (r == EventSystem::ClickResult::NotFound && !Named(c.name).empty()) {
        return Str("'", c.name, "' exists but is not active, or carries no button, toggle or pointer target");
      }
      return Str("cannot click '", c.name, "': ", EventSystem::ToString(r));
    }
    case Kind::Key: {
      // ParseArgs refuses unknown key names, which is what allows the dereference here and in Hold
      // below.
      KeyCode key = *KeyCodeFromName(c.name);
      if (c.seconds <= 0) {
        ScriptedInput::Tap(key);
        // The press, then the release.
        if (!Step() || !Step()) return std::string("the window was closed");
        return std::nullopt;
      }
      ScriptedInput::Hold(key, static_cast<float>(c.seconds));
      // One frame runs first so that the input sees the key go down. Without it GetKey could still
      // be false and the wait would end before the hold began.
      if (!Step()) return std::string("the window was closed");
      return StepWhile([key] { return Input::GetKey(key); });
    }
    case Kind::Hold:
      // Unlike key with a time, this returns at once, so the commands that follow run while the
      // key is down.
      ScriptedInput::Hold(*KeyCodeFromName(c.name), static_cast<float>(c.seconds));
      return std::nullopt;
    case Kind::NotePose: {
      GameObject* go = Posed(c.name);
      if (!go) return Str("no active object named or tagged '", c.name, "'");
      notedPoses_[c.name] = {go->transform()->position(), go->transform()->eulerAngles().y};
      return std::nullopt;
    }
    case Kind::ExpectMoved:
    case Kind::ExpectTurned:
      return ExpectPose(c);
    case Kind::SetPref:
      return SetPref(c);
    case Kind::ExpectPref:
      return ExpectPref(c);
    case Kind::ExpectText: {
      // The expectations look once and step no frame; for a text still to come there is
      // wait-until-text.
      TextLookup t = FindText(c.name);
      if (!t.text) return t.missing;
      if (t.text->text() == c.value) return std::nullopt;
      return Str("'", c.name, "' shows \"", t.text->text(), "\", expected \"", c.value, "\"");
    }
    case Kind::ExpectBalance:
      return ExpectBalance(c);
    case Kind::ExpectActive: {
      // One active object among several of the same name counts as active, so expecting false
      // needs all of them inactive. A missing object fails either way.
      std::optional<bool> active = AnyActive(c.name);
      if (!active) return Str("no object named '", c.name, "'");
      if (*active == c.flag) return std::nullopt;
      return Str("'", c.name, "' is ", *active ? "active" : "not active", ", expected ", c.flag ? "active" : "not active");
    }
    case Kind::ExpectLog:
      if (Log::Contains(c.value)) return std::nullopt;
      return Str("no log line contains \"", c.value, "\"");
    case Kind::ExpectScene: {
      std::string now = SceneManager::GetActiveScene().name;
      if (now == c.name) return std::nullopt;
      return Str("the scene is '", now, "', expected '", c.name, "'");
    }
    case Kind::ExpectTimeScale:
      if (NearlyEqual(Time::timeScale(), c.number)) return std::nullopt;
      return Str("the time scale is ", Time::timeScale(), ", expected ", c.number);
    case Kind::Call: {
      auto objects = Named(c.name);
      if (objects.empty()) return Str("no object named '", c.name, "'");
      // The first object created is the fallback, so an operation can also be sent to an inactive
      // object; an active one of that name is preferred.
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
    case Kind::Autopilot:
      return Autopilot::Set(c.flag);
    case Kind::Screenshot:
      return Screenshot(c);
  }
  // The switch has no default, so a compiler can warn when a new Kind lacks a case.
  return std::string("unknown command");
}

}  // namespace dm::app

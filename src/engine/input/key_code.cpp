// Key names: the lower-case names bindings and scenarios write, and the enumerator names.
#include "engine/input/key_code.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

namespace dm {
namespace {

// Builds a two-way table between key codes and their names on first use and answers lookups from
// it. Pairs listed by hand and ranges generated in loops go through the same add step, which files
// the display name under the code's number and the code under both spellings in lower case. A
// lookup by name lowers its argument first, so case does not matter; a lookup by code indexes an
// array. The generated ranges rely on their enumerators being consecutive in KeyCode.
struct NamePair {
  KeyCode key;
  const char* name;      // "left shift"
  const char* enumName;  // "LeftShift"
};

// Letters, digits, F-keys and joystick buttons are generated; the rest are listed.
constexpr NamePair kNamed[] = {
    {KeyCode::Space, "space", "Space"},
    {KeyCode::Return, "return", "Return"},
    {KeyCode::Escape, "escape", "Escape"},
    {KeyCode::Backspace, "backspace", "Backspace"},
    {KeyCode::Tab, "tab", "Tab"},
    {KeyCode::Delete, "delete", "Delete"},
    {KeyCode::Insert, "insert", "Insert"},
    {KeyCode::Home, "home", "Home"},
    {KeyCode::End, "end", "End"},
    {KeyCode::PageUp, "page up", "PageUp"},
    {KeyCode::PageDown, "page down", "PageDown"},
    {KeyCode::UpArrow, "up", "UpArrow"},
    {KeyCode::DownArrow, "down", "DownArrow"},
    {KeyCode::LeftArrow, "left", "LeftArrow"},
    {KeyCode::RightArrow, "right", "RightArrow"},
    {KeyCode::LeftShift, "left shift", "LeftShift"},
    {KeyCode::RightShift, "right shift", "RightShift"},
    {KeyCode::LeftControl, "left ctrl", "LeftControl"},
    {KeyCode::RightControl, "right ctrl", "RightControl"},
    {KeyCode::LeftAlt, "left alt", "LeftAlt"},
    {KeyCode::RightAlt, "right alt", "RightAlt"},
    {KeyCode::Minus, "-", "Minus"},
    {KeyCode::Equals, "=", "Equals"},
    {KeyCode::Comma, ",", "Comma"},
    {KeyCode::Period, ".", "Period"},
    {KeyCode::Slash, "/", "Slash"},
    {KeyCode::Backslash, "\\", "Backslash"},
    {KeyCode::Semicolon, ";", "Semicolon"},
    {KeyCode::Quote, "'", "Quote"},
    {KeyCode::LeftBracket, "[", "LeftBracket"},
    {KeyCode::RightBracket, "]", "RightBracket"},
    {KeyCode::BackQuote, "`", "BackQuote"},
    {KeyCode::Mouse0, "mouse 0", "Mouse0"},
    {KeyCode::Mouse1, "mouse 1", "Mouse1"},
    {KeyCode::Mouse2, "mouse 2", "Mouse2"},
    {KeyCode::None, "none", "None"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char may hold for bytes above 127.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

KeyCode Offset(KeyCode first, int i) { return static_cast<KeyCode>(static_cast<int>(first) + i); }

struct Tables {
  // Indexed by the code's number. A code no add call covers would keep an empty name, so a new
  // enumerator needs a row in kNamed or a place in a loop.
  std::array<std::string, kKeyCodeCount> names;
  std::unordered_map<std::string, KeyCode> byName;  // lower-case names and enumerator names

  Tables() {
    // NAME is stored as given and must already be lower case, since lookups are lowered. LeftShift
    // ends up under "left shift" and "leftshift".
    auto add = [this](KeyCode k, const std::string& name, const std::string& enumName) {
      names[static_cast<size_t>(k)] = name;
      byName[name] = k;
      byName[Lower(enumName)] = k;
    };
    for (int i = 0; i < 26; ++i) {
      std::string letter(1, static_cast<char>('a' + i));
      add(Offset(KeyCode::A, i), letter, letter);
    }
    for (int i = 0; i < 10; ++i) {
      std::string digit(1, static_cast<char>('0' + i));
      // The digit 7 is found as "7" and as "alpha7", and its display name is "7".
      add(Offset(KeyCode::Alpha0, i), digit, "alpha" + digit);
    }
    for (int i = 0; i < 12; ++i) add(Offset(KeyCode::F1, i), "f" + std::to_string(i + 1), "f" + std::to_string(i + 1));
    for (int i = 0; i < kJoystickButtonCount; ++i) {
      add(JoystickButton(i), "joystick button " + std::to_string(i), "joystickbutton" + std::to_string(i));
    }
    for (const NamePair& p : kNamed) add(p.key, p.name, p.enumName);
  }
};

const Tables& T() {
  // A function-local static is built at the first call, so lookups do not depend on the order in
  // which globals are initialised.
  static const Tables tables;
  return tables;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  auto it = T().byName.find(Lower(name));
  // An unknown name gives no value, while "none" is a known name and gives KeyCode::None.
  if (it == T().byName.end()) return std::nullopt;
  return it->second;
}

std::string KeyName(KeyCode key) {
  int i = static_cast<int>(key);
  // Count itself is also out of range here, which keeps the array index below valid.
  if (i < 0 || i >= kKeyCodeCount) return "none";
  return T().names[static_cast<size_t>(i)];
}

}  // namespace dm

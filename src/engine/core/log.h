// The game's log: levelled lines to stderr and an optional file, with an in-memory
// history that tests and scenarios read back (many behaviours are log lines).
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

class Log {
 public:
  enum class Level { Info, Warning, Error };

  struct Line {
    Level level;
    std::string text;
  };

  static void Info(std::string_view text) { Write(Level::Info, text); }
  static void Warning(std::string_view text) { Write(Level::Warning, text); }
  static void Error(std::string_view text) { Write(Level::Error, text); }
  static void Write(Level level, std::string_view text);

  // Appends to FILE as well as stderr; false (with a warning) when it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();

  // Tests silence lines they expect and assert them instead of printing them.
  static void SetEcho(bool toStderr);
  static bool Echo();

  // History of recent lines (bounded), oldest first.
  static const std::vector<Line>& History();
  static bool Contains(std::string_view fragment);
  static int Count(std::string_view fragment);
  static void ClearHistory();
};

// Joins any streamable values into one string: Str("lap ", 3, " of ", 5).
template <class... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

}  // namespace dm

// Log implementation: one process-wide sink, bounded history.
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace dm {
namespace {

// Sends each line to an in-memory history, to stderr while echo is on, and to a file while one is
// open. All of it lives in one shared LogState, and Contains and Count search only the lines the
// history still holds.
constexpr size_t kHistoryLimit = 20000;

struct LogState {
  std::vector<Log::Line> history;
  std::ofstream file;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Info: return "";
    case Log::Level::Warning: return "warning: ";
    case Log::Level::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Log::Write(Level level, std::string_view text) {
  LogState& s = State();
  // At 20000 lines the oldest 10000 go in one erase, so the cost of shifting the rest falls on one
  // write in 10000.
  if (s.history.size() >= kHistoryLimit) {
    s.history.erase(s.history.begin(), s.history.begin() + kHistoryLimit / 2);
  }
  s.history.push_back({level, std::string(text)});
  if (s.echo) {
    std::cerr << Prefix(level) << text << '\n';
  }
  if (s.file.is_open()) {
    s.file << Prefix(level) << text << '\n';
    s.file.flush();
  }
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  // Opening a stream that is already open fails, so the previous file is closed first; it stays
  // closed if the new one cannot be opened.
  s.file.close();
  s.file.open(path, std::ios::app);
  if (!s.file.is_open()) {
    Warning("Cannot open the log file " + path + "; logging to stderr only.");
    return false;
  }
  return true;
}

void Log::CloseFile() { State().file.close(); }
void Log::SetEcho(bool toStderr) { State().echo = toStderr; }
bool Log::Echo() { return State().echo; }
const std::vector<Log::Line>& Log::History() { return State().history; }

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
int Log::Count(std::string_view fragment) {
  int n = 0;
  for (const Line& line : State().history) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

void Log::ClearHistory() { State().history.clear(); }

}  // namespace dm

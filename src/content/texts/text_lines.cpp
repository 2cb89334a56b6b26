// Text resources split into lines.
#include "content/texts/text_lines.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace dm::content {

// Blank lines inside the text are kept as empty strings: "a\n\nb" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  // Adds a last line that has no newline after it.
  if (!line.empty()) out.push_back(line);
  return out;
}

std::vector<std::string> LoadLines(const std::string& name, const std::vector<std::string>& fallback) {
  std::vector<std::string> out;
  if (auto text = Resources::LoadText(name)) {
    for (std::string& l : SplitLines(*text)) {
      // SplitLines returns a temporary that lives until the loop ends, so its strings can be moved
      // out.
      if (!l.empty()) out.push_back(std::move(l));
    }
  }
  // A missing resource and one holding only blank lines both end here.
  if (out.empty()) {
    Log::Warning(Str("Text resource '", name, "' has no lines; using ", fallback.size(), " built-in ones."));
    return fallback;
  }
  return out;
}

std::vector<std::string> LoadingHints() {
  return LoadLines("LoadingHints", {"Brake before the bend, not in it."});
}

std::vector<std::string> HelpTexts() {
  return LoadLines("HelpTexts", {"Steer left and right, hold the pedal to go, and finish in the top three."});
}

}  // namespace dm::content

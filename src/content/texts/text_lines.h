// Line lists from text resources: loading hints, help texts, racer names.
#pragma once

#include <string>
#include <vector>

namespace dm::content {

// Splits TEXT into lines (a trailing newline adds no empty line; "\r" is dropped).
std::vector<std::string> SplitLines(const std::string& text);
// The non-empty lines of resource NAME (assets/Resources/NAME.txt); FALLBACK, with a warning,
// when the resource is missing or empty, so a page that shows one of them always has one.
std::vector<std::string> LoadLines(const std::string& name, const std::vector<std::string>& fallback);
// The loading page's hints and the first level's help texts.
std::vector<std::string> LoadingHints();
std::vector<std::string> HelpTexts();

}  // namespace dm::content

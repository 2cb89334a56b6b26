// Strict number and list parsing for the configuration documents.
#include "config/xml_values.h"

#include <charconv>

namespace dm::xmlvalues {
namespace {
// Numbers go through std::from_chars, which ignores the locale and accepts neither leading spaces
// nor a plus sign, so both are removed first. ParseIntList cuts its text at underscores and gives
// each piece to ParseInt, so spaces around a piece are allowed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end must be reached, so "12px" gives no value; a number too large for int sets ec and is
  // refused, not clamped.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::vector<int>> ParseIntList(std::string_view text) {
  std::vector<int> out;
  while (true) {
    const size_t cut = text.find('_');
    // Without an underscore, cut is npos and the piece is the whole rest. An empty piece fails, so
    // "3_" and an empty text give no list.
    auto piece = ParseInt(text.substr(0, cut));
    if (!piece) return std::nullopt;
    out.push_back(*piece);
    if (cut == std::string_view::npos) return out;
    text.remove_prefix(cut + 1);
  }
}

}  // namespace dm::xmlvalues

// Reading the configuration documents' values: decimal integers, decimal numbers and
// underscore-separated integer lists ("3_7_12"), all strict: a piece that does not parse
// fails the whole value.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace dm::xmlvalues {

std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<std::vector<int>> ParseIntList(std::string_view text);

}  // namespace dm::xmlvalues

// Number texts of the race display: whole numbers with thousands separators ("12,500") and
// plain decimals in their shortest form ("123.5", "120").
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace dm {

inline std::string GroupedNumber(double value) {
  long long whole = std::llround(value);
  const bool negative = whole < 0;
  std::string digits = std::to_string(negative ? -whole : whole);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

inline std::string PlainNumber(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Two decimals ("1.50").
inline std::string TwoDecimals(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

}  // namespace dm

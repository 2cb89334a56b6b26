// One stored preference value: a 32-bit int, a float or a string, and the text tag
// that names its type in the store's table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace dm {

// Index order matches the alternatives of the variant.
using PrefValue = std::variant<std::int32_t, float, std::string>;

// Tags as written in the table's type column; text so that a person reading the file
// with any SQLite tool sees what each row is.
inline constexpr std::string_view kPrefTypeInt = "int";
inline constexpr std::string_view kPrefTypeFloat = "float";
inline constexpr std::string_view kPrefTypeString = "string";

inline std::string_view PrefTypeTag(const PrefValue& value) {
  switch (value.index()) {
    case 0: return kPrefTypeInt;
    case 1: return kPrefTypeFloat;
    default: return kPrefTypeString;
  }
}

// Lets the tables be searched with a string_view key without building a std::string.
struct PrefKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using PrefTable = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;
using PrefKeySet = std::unordered_set<std::string, PrefKeyHash, std::equal_to<>>;

}  // namespace dm

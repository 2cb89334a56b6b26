// The one reader of the content's JSON tables: a row type has a from_json that reads its fields
// with ReadField and ReadEnum; ReadTable and ReadDocument turn every failure into one line that
// names the file, the row and the field, and nothing they call throws past them.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/math/color.h"

namespace dm::content {

// What a field reader throws inside from_json; caught by ReadTable and ReadDocument.
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string field, const std::string& why) : std::runtime_error(why), field_(std::move(field)) {}
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

enum class Need { Optional, Required };

// Each reader leaves OUT as it is when an optional KEY is absent, and throws a FieldError when
// the value is of the wrong type or outside LO..HI. Whole numbers must be whole and in range
// before they are converted, so 1e12 or 4294967298 is refused rather than wrapped.
void ReadField(const nlohmann::json& row, const char* key, float& out, double lo, double hi,
               Need need = Need::Optional);
void ReadField(const nlohmann::json& row, const char* key, int& out, long long lo, long long hi,
               Need need = Need::Optional);
void ReadField(const nlohmann::json& row, const char* key, std::uint32_t& out, Need need = Need::Optional);
void ReadField(const nlohmann::json& row, const char* key, bool& out, Need need = Need::Optional);
// Strings: a required one must not be empty.
void ReadField(const nlohmann::json& row, const char* key, std::string& out, Need need = Need::Optional);
// Colours are three whole numbers 0-255.
void ReadField(const nlohmann::json& row, const char* key, Color& out, Need need = Need::Optional);

// VALUE as a number in LO..HI (an entry of a list; KEY names it in the error).
float ReadNumber(const nlohmann::json& value, const char* key, double lo, double hi);

// The value at KEY, null when it is absent and optional; throws when it is absent and required.
const nlohmann::json* FindField(const nlohmann::json& row, const char* key, Need need);

// An enumeration by the names its NLOHMANN_JSON_SERIALIZE_ENUM mapping gives. That mapping turns
// an unknown name into its first value, so a name that does not map back to itself is refused.
template <class E>
void ReadEnumValue(const nlohmann::json& value, const char* key, E& out) {
  if (!value.is_string()) throw FieldError(key, "must be a name");
  E e = value.get<E>();
  if (nlohmann::json(e) != value) throw FieldError(key, Str("unknown name '", value.get<std::string>(), "'"));
  out = e;
}

template <class E>
void ReadEnum(const nlohmann::json& row, const char* key, E& out, Need need = Need::Optional) {
  if (const nlohmann::json* v = FindField(row, key, need)) ReadEnumValue(*v, key, out);
}

// Parses TEXT; on a syntax error ERROR reads "FILE: line L, column C: ..." and the result is empty.
std::optional<nlohmann::json> ParseDocument(const std::string& text, const std::string& file, std::string& error);

// "FILE: ROW, field 'F': why" for an exception thrown while reading a row.
std::string DescribeRowError(const std::string& file, const std::string& row, const std::exception& e);

template <class T>
struct TableRows {
  std::vector<T> rows;
  std::string error;  // empty when every row was read; otherwise one "; "-joined reason per bad row
};

// Reads TEXT's array ARRAYKEY as rows of T through from_json. Rows that fail are left out and
// named ("FILE: WORD 3 ('Mule'), field 'mass': ..."), LABELKEY giving the name in brackets.
// PREPARE, when given, sets a row's defaults that depend on its index before it is read.
template <class T>
TableRows<T> ReadTable(const std::string& text, const std::string& file, const char* arrayKey, const char* word,
                       const char* labelKey, void (*prepare)(T&, int index) = nullptr) {
  TableRows<T> out;
  std::optional<nlohmann::json> doc = ParseDocument(text, file, out.error);
  if (!doc) return out;
  if (!doc->is_object() || !doc->contains(arrayKey) || !(*doc)[arrayKey].is_array()) {
    out.error = Str(file, ": not an object holding the array \"", arrayKey, "\"");
    return out;
  }
  int index = 0;
  for (const nlohmann::json& row : (*doc)[arrayKey]) {
    std::string name = Str(word, " ", index);
    if (row.is_object() && row.contains(labelKey) && row[labelKey].is_string()) {
      name += Str(" ('", row[labelKey].get<std::string>(), "')");
    }
    try {
      if (!row.is_object()) throw FieldError("", "not an object");
      T value{};
      if (prepare) prepare(value, index);
      from_json(row, value);
      out.rows.push_back(std::move(value));
    } catch (const std::exception& e) {
      out.error += Str(out.error.empty() ? "" : "; ", DescribeRowError(file, name, e));
    }
    ++index;
  }
  return out;
}

// Reads a whole document as one T (a track layout). Empty with ERROR set when it fails.
template <class T>
std::optional<T> ReadDocument(const std::string& text, const std::string& file, std::string& error, T value = T{}) {
  std::optional<nlohmann::json> doc = ParseDocument(text, file, error);
  if (!doc) return std::nullopt;
  try {
    if (!doc->is_object()) throw FieldError("", "not a JSON object");
    from_json(*doc, value);
  } catch (const std::exception& e) {
    error = DescribeRowError(file, "", e);
    return std::nullopt;
  }
  return value;
}

}  // namespace dm::content

// Field readers and the error lines of the table reader.
#include "content/tables/table_reader.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace dm::content {
namespace {
using nlohmann::json;

// Up to 9 significant digits: 0.2, 20000 and 1e+06 print as a reader expects.
std::string Figure(double v) {
  std::ostringstream s;
  s.precision(9);
  s << v;
  return s.str();
}

// Shared wording for the limits, such as "must be a number from 0 to 1".
std::string Range(const char* what, double lo, double hi) {
  return Str("must be ", what, " from ", Figure(lo), " to ", Figure(hi));
}

// The value as a whole number in LO..HI, checked before any conversion can wrap it.
long long WholeNumber(const json& v, const char* key, long long lo, long long hi) {
  const std::string why = Range("a whole number", static_cast<double>(lo), static_cast<double>(hi));
  // Unsigned comes first because the library's integer test also accepts unsigned values, and a
  // huge one would wrap when read as signed. The test against HI runs before the cast for the same
  // reason.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi) || static_cast<long long>(u) < lo) throw FieldError(key, why);
    return static_cast<long long>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) throw FieldError(key, why);
    return i;
  }
  // Values written as 3.0 or 1e3 arrive as floats and are accepted, while 2.5 is refused. The
  // range is checked before the cast, since converting a double that does not fit is undefined.
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
      throw FieldError(key, why);
    }
    return static_cast<long long>(d);
  }
  throw FieldError(key, why);
}
}  // namespace

// The pointer refers into ROW and is valid only while ROW lives unchanged. An explicit null counts
// as present, so the typed readers refuse it rather than keep the default.
const json* FindField(const json& row, const char* key, Need need) {
  auto it = row.find(key);
  if (it == row.end()) {
    if (need == Need::Required) throw FieldError(key, "is missing");
    return nullptr;
  }
  return &*it;
}

float ReadNumber(const json& value, const char* key, double lo, double hi) {
  // A value of the wrong type becomes NaN, so the single check below refuses it with the same
  // message as one out of range.
  double d = value.is_number() ? value.get<double>() : std::numeric_limits<double>::quiet_NaN();
  if (!std::isfinite(d) || d < lo || d > hi) throw FieldError(key, Range("a number", lo, hi));
  return static_cast<float>(d);
}

void ReadField(const json& row, const char* key, float& out, double lo, double hi, Need need) {
  // OUT is assigned only after ReadNumber returns, so a refused value leaves the default in place.
  if (const json* v = FindField(row, key, need)) out = ReadNumber(*v, key, lo, hi);
}

void ReadField(const json& row, const char* key, int& out, long long lo, long long hi, Need need) {
  // LO and HI must themselves fit in an int, as they are all that protects this cast.
  if (const json* v = FindField(row, key, need)) out = static_cast<int>(WholeNumber(*v, key, lo, hi));
}

void ReadField(const json& row, const char* key, std::uint32_t& out, Need need) {
  if (const json* v = FindField(row, key, need)) {
    // The limits are the type's own, so -1 and 4294967296 are refused and the cast loses nothing.
    out = static_cast<std::uint32_t>(WholeNumber(*v, key, 0, std::numeric_limits<std::uint32_t>::max()));
  }
}

void ReadField(const json& row, const char* key, bool& out, Need need) {
  const json* v = FindField(row, key, need);
  if (!v) return;
  if (!v->is_boolean()) throw FieldError(key, "must be true or false");
  out = v->get<bool>();
}

void ReadField(const json& row, const char* key, std::string& out, Need need) {
  const json* v = FindField(row, key, need);
  if (!v) return;
  if (!v->is_string()) throw FieldError(key, "must be a string");
  // An optional string may be present and empty; only a required one is refused here.
  if (need == Need::Required && v->get_ref<const std::string&>().empty()) throw FieldError(key, "must not be empty");
  out = v->get<std::string>();
}

void ReadField(const json& row, const char* key, Color& out, Need need) {
  const json* v = FindField(row, key, need);
  if (!v) return;
  const char* why = "must be three whole numbers 0-255";
  if (!v->is_array() || v->size() != 3) throw FieldError(key, why);
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    const json& c = (*v)[static_cast<std::size_t>(i)];
    if (!c.is_number()) throw FieldError(key, why);
    // WholeNumber's own error would describe a single number. It is replaced so that each bad
    // colour gives the same message about three.
    try {
      rgb[i] = static_cast<int>(WholeNumber(c, key, 0, 255));
    } catch (const FieldError&) {
      throw FieldError(key, why);
    }
  }
  // Written only once all three channels have passed, so a bad third entry does not leave a
  // half-changed colour.
  out = Color::Bytes(rgb[0], rgb[1], rgb[2]);
}

std::optional<json> ParseDocument(const std::string& text, const std::string& file, std::string& error) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser's message reads "... parse error at line L, column C: reason".
    std::string what = e.what();
    std::size_t at = what.find("line ");
    std::size_t colon = at == std::string::npos ? at : what.find(": ", at);
    if (colon == std::string::npos) {
      error = Str(file, ": not valid JSON (", what, ")");
    } else {
      error = Str(file, ": ", what.substr(at, colon - at), ": not valid JSON (", what.substr(colon + 2), ")");
    }
  } catch (const std::exception& e) {
    // Failures other than syntax errors end here. This handler must come after the parse_error
    // one, whose type also derives from std::exception.
    error = Str(file, ": cannot be read (", e.what(), ")");
  }
  return std::nullopt;
}

std::string DescribeRowError(const std::string& file, const std::string& row, const std::exception& e) {
  std::string where = row.empty() ? file : Str(file, ": ", row);
  // The cast needs the exception caught by reference, as a copied base object would lose the field
  // name. An empty field means that the row as a whole is at fault.
  if (const auto* f = dynamic_cast<const FieldError*>(&e)) {
    if (f->field().empty()) return Str(where, ": ", f->what());
    return Str(where, ", field '", f->field(), "': ", f->what());
  }
  // A library message reads "[json.exception.type_error.302] type must be ..."; keep the sentence.
  std::string what = e.what();
  // rfind from position 0 tests the prefix only, so a message that merely mentions the tag further
  // on is kept whole.
  if (what.rfind("[json.exception.", 0) == 0 && what.find("] ") != std::string::npos) {
    what = what.substr(what.find("] ") + 2);
  }
  return Str(where, ": ", what);
}

}  // namespace dm::content

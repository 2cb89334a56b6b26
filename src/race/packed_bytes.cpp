// The shared byte codec of the replay and ghost files (see the header).
#include "race/packed_bytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace dm::PackedBytes {
namespace {

// Turns numbers, text and rotations into little-endian bytes and back, and frames a body for
// storage. Writer appends to its byte vector and Reader moves a position through one; the fields
// carry no tags, so both sides must take them in the same order. WithHead puts magic, version and
// checksum before the body. ReadHead tests the first two and hands the checksum out for
// BodyMatches to compare, and WriteAside puts bytes on disk.
constexpr float kRotationScale = 32767.0f / 0.70711f;  // the three smallest parts lie within ±1/√2
constexpr float kMaxCoordinate = 2.0e6f;               // m: past this millimetres overflow an int32

}  // namespace

// 32-bit FNV-1a: the xor comes before the multiply, and changing either step or constant makes
// stored files fail BodyMatches. An empty body gives the starting value.
std::uint32_t Checksum(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

void Writer::U16(std::uint16_t v) {
  for (int i = 0; i < 2; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Writer::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Writer::F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }

// Rounds to nearest, then clamps to a symmetric range, so -32768 is never written.
void Writer::I16(float v) {
  U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(std::lround(v), -32767L, 32767L))));
}

void Writer::Millimetres(float metres) {
  U32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(std::clamp(metres, -kMaxCoordinate, kMaxCoordinate) * 1000.0f))));
}

void Writer::Text(const std::string& s) {
  // The length prefix has 16 bits, so longer text is cut to its first 65535 bytes.
  const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), 65535));
  U16(n);
  bytes.insert(bytes.end(), s.begin(), s.begin() + n);
}

// Takes seven bytes: the index of the largest part, then the other three in w, x, y, z order. A
// part of 0.5 is stored as 23170.
void Writer::Rotation(const Quaternion& rotation) {
  float q[4] = {rotation.w, rotation.x, rotation.y, rotation.z};
  const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  int largest = 0;
  for (int i = 0; i < 4; ++i) {
    // A zero quaternion becomes the identity instead of dividing by zero.
    q[i] = len > 0 ? q[i] / len : (i == 0 ? 1.0f : 0.0f);
    if (std::fabs(q[i]) > std::fabs(q[largest])) largest = i;
  }
  // The largest part is left out and rebuilt positive: q and -q are the same rotation.
  const float sign = q[largest] < 0 ? -1.0f : 1.0f;
  U8(static_cast<std::uint8_t>(largest));
  for (int i = 0; i < 4; ++i) {
    if (i != largest) I16(q[i] * sign * kRotationScale);
  }
}

std::uint16_t Reader::U16() {
  // The low byte needs its own statement, as the operands of | have no fixed evaluation order.
  const std::uint16_t lo = U8();
  return static_cast<std::uint16_t>(lo | (U8() << 8));
}

std::uint32_t Reader::U32() {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
  return v;
}

float Reader::F32() { return std::bit_cast<float>(U32()); }

bool Reader::Text(std::string& s) {
  if (!Has(2)) return false;
  const std::uint16_t n = U16();
  // On failure s keeps its old value, but the length has already been consumed.
  if (!Has(n)) return false;
  s.assign(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + n));
  at_ += n;
  return true;
}

bool Reader::Rotation(Quaternion& rotation) {
  const int largest = U8();
  if (largest > 3) return false;
  float q[4] = {0, 0, 0, 0};
  float sum = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    q[i] = I16() / kRotationScale;
    sum += q[i] * q[i];
  }
  // Three parts of a unit quaternion cannot have squares summing above 1; the margin allows for
  // rounding.
  if (sum > 1.0f + 1e-3f) return false;
  q[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  rotation = Quaternion(q[0], q[1], q[2], q[3]);
  return true;
}

std::vector<std::uint8_t> WithHead(const char (&magic)[4], std::uint16_t version, const std::vector<std::uint8_t>& body) {
  Writer out;
  out.bytes.assign(std::begin(magic), std::end(magic));
  out.U16(version);
  // The checksum covers the body alone, not the magic or version.
  out.U32(Checksum(body.data(), body.size()));
  out.bytes.insert(out.bytes.end(), body.begin(), body.end());
  return out.bytes;
}

bool ReadHead(const std::vector<std::uint8_t>& bytes, const char (&magic)[4], const std::string& kind, std::uint16_t newest,
              std::uint16_t& version, std::uint32_t& checksum, std::string& error) {
  // Tested before the head's length, so a short foreign file is reported as the wrong kind, not as
  // cut short.
  if (bytes.size() < 4 || !std::equal(std::begin(magic), std::end(magic), bytes.begin())) {
    error = "not a " + kind + " file";
    return false;
  }
  if (bytes.size() < kHeadBytes) {
    error = "the file is cut short";
    return false;
  }
  Reader head(bytes, 4);
  version = head.U16();
  if (version > newest) {
    error = "written by a newer version of the game (format " + std::to_string(version) + ", this game reads up to " +
            std::to_string(newest) + ")";
    return false;
  }
  checksum = head.U32();
  return true;
}

bool BodyMatches(const std::vector<std::uint8_t>& bytes, std::uint32_t checksum) {
  return bytes.size() >= kHeadBytes && Checksum(bytes.data() + kHeadBytes, bytes.size() - kHeadBytes) == checksum;
}

bool WriteAside(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot make the folder " + file.parent_path().string() + " (" + ec.message() + ")";
    return false;
  }
  std::filesystem::path temporary = file;
  // Appends to the name, so run.dat becomes run.dat.part in the same folder, and an existing file
  // stays untouched until the rename.
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  // The stream's block has ended by here, so the file is closed; Windows can refuse to rename an
  // open one.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "cannot rename " + temporary.string() + " to " + file.string() + " (" + ec.message() + ")";
    // Overwrites ec, so the message must be built first.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace dm::PackedBytes

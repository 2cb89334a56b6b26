// The ghost file's layout: "DMGH", version (u16), FNV-1a checksum of what follows (u32), the
// track name (u16 length + bytes), lap time and step (f32 each), the pose count (u32), then
// the poses: position in millimetres and rotation as its three smallest parts.
#include "race/ghost_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace dm::GhostFile {
namespace {

constexpr char kMagic[4] = {'D', 'M', 'G', 'H'};
constexpr std::size_t kHeader = 4 + 2 + 4;             // magic, version, checksum
constexpr float kRotationScale = 32767.0f / 0.70711f;  // the three smallest parts lie within ±1/√2
constexpr float kMaxCoordinate = 2.0e6f;               // m: past this millimetres overflow an int32

std::uint32_t Checksum(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

struct Writer {
  std::vector<std::uint8_t> bytes;
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) { for (int i = 0; i < 2; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i))); }
  void U32(std::uint32_t v) { for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i))); }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void I16(float v) { U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(std::lround(v), -32767L, 32767L)))); }
  void I32(float v) { U32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(std::clamp(v, -kMaxCoordinate, kMaxCoordinate) * 1000.0f)))); }
  void Text(const std::string& s) {
    const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), 65535));
    U16(n);
    bytes.insert(bytes.end(), s.begin(), s.begin() + n);
  }
};

// Every read is checked against what is left: a short file reads as short, never past its end.
class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& b, std::size_t at) : bytes_(b), at_(at) {}
  std::size_t Left() const { return bytes_.size() - at_; }
  std::uint8_t U8() { return bytes_[at_++]; }
  std::uint16_t U16() {
    const std::uint16_t lo = U8();
    return static_cast<std::uint16_t>(lo | (U8() << 8));
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return v;
  }
  float F32() { return std::bit_cast<float>(U32()); }
  float I16() { return static_cast<float>(static_cast<std::int16_t>(U16())); }
  float Mm() { return static_cast<float>(static_cast<std::int32_t>(U32())) / 1000.0f; }
  bool Text(std::string& s) {
    if (Left() < 2) return false;
    const std::uint16_t n = U16();
    if (Left() < n) return false;
    s.assign(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + n));
    at_ += n;
    return true;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_;
};

void WritePose(Writer& w, const GhostVehicle::Pose& p) {
  w.I32(p.position.x);
  w.I32(p.position.y);
  w.I32(p.position.z);
  float q[4] = {p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z};
  const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  int largest = 0;
  for (int i = 0; i < 4; ++i) {
    q[i] = len > 0 ? q[i] / len : (i == 0 ? 1.0f : 0.0f);
    if (std::fabs(q[i]) > std::fabs(q[largest])) largest = i;
  }
  // The largest part is left out and rebuilt positive: q and -q are the same rotation.
  const float sign = q[largest] < 0 ? -1.0f : 1.0f;
  w.U8(static_cast<std::uint8_t>(largest));
  for (int i = 0; i < 4; ++i) {
    if (i != largest) w.I16(q[i] * sign * kRotationScale);
  }
}

bool ReadPose(Reader& r, GhostVehicle::Pose& p) {
  p.position.x = r.Mm();
  p.position.y = r.Mm();
  p.position.z = r.Mm();
  const int largest = r.U8();
  if (largest > 3) return false;
  float q[4] = {0, 0, 0, 0};
  float sum = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    q[i] = r.I16() / kRotationScale;
    sum += q[i] * q[i];
  }
  if (sum > 1.0f + 1e-3f) return false;
  q[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  p.rotation = Quaternion(q[0], q[1], q[2], q[3]);
  return true;
}

}  // namespace

std::vector<std::uint8_t> Encode(const GhostLap& lap) {
  Writer body;
  body.Text(lap.track);
  body.F32(lap.lapTime);
  body.F32(lap.step);
  body.U32(static_cast<std::uint32_t>(lap.poses.size()));
  for (const GhostVehicle::Pose& p : lap.poses) WritePose(body, p);
  Writer out;
  for (char c : kMagic) out.U8(static_cast<std::uint8_t>(c));
  out.U16(kVersion);
  out.U32(Checksum(body.bytes.data(), body.bytes.size()));
  out.bytes.insert(out.bytes.end(), body.bytes.begin(), body.bytes.end());
  return out.bytes;
}

bool Decode(const std::vector<std::uint8_t>& bytes, GhostLap& out, std::string& error) {
  if (bytes.size() < 4 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
    error = "not a ghost file";
    return false;
  }
  if (bytes.size() < kHeader) {
    error = "the file is cut short";
    return false;
  }
  Reader head(bytes, 4);
  const std::uint16_t version = head.U16();
  if (version > kVersion) {
    error = "written by a newer version of the game (format " + std::to_string(version) + ", this game reads up to " +
            std::to_string(kVersion) + ")";
    return false;
  }
  const std::uint32_t checksum = head.U32();
  Reader r(bytes, kHeader);
  GhostLap lap;
  if (!r.Text(lap.track) || r.Left() < 12) {
    error = "the file is cut short";
    return false;
  }
  lap.lapTime = r.F32();
  lap.step = r.F32();
  const std::uint32_t count = r.U32();
  // The count is held against the bytes there are before anything is made of it.
  if (r.Left() != static_cast<std::size_t>(count) * kBytesPerPose) {
    error = r.Left() < static_cast<std::size_t>(count) * kBytesPerPose ? "the file is cut short"
                                                                       : "the file is damaged (bytes past its last pose)";
    return false;
  }
  if (Checksum(bytes.data() + kHeader, bytes.size() - kHeader) != checksum) {
    error = "the file is damaged (its checksum does not match)";
    return false;
  }
  if (!std::isfinite(lap.lapTime) || lap.lapTime <= 0 || !std::isfinite(lap.step) || lap.step <= 0 || count == 0) {
    error = "the file holds no lap";
    return false;
  }
  lap.poses.resize(count);
  for (GhostVehicle::Pose& p : lap.poses) {
    if (!ReadPose(r, p)) {
      error = "the file is damaged (a rotation out of range)";
      return false;
    }
  }
  out = std::move(lap);
  return true;
}

bool Save(const std::filesystem::path& file, const GhostLap& lap, std::string& error) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot make the folder " + file.parent_path().string() + " (" + ec.message() + ")";
    return false;
  }
  const std::vector<std::uint8_t> bytes = Encode(lap);
  std::filesystem::path temporary = file;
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
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "cannot rename " + temporary.string() + " to " + file.string() + " (" + ec.message() + ")";
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

bool Load(const std::filesystem::path& file, const std::string& track, float step, GhostLap& out, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot open it (" + ec.message() + ")";
    return false;
  }
  if (size > kMaxFileBytes) {
    error = "it is " + std::to_string(size) + " bytes, too large for a ghost";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open it";
    return false;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GhostLap lap;
  if (!Decode(bytes, lap, error)) return false;
  if (lap.track != track) {
    error = "it is a lap of '" + lap.track + "', not of '" + track + "'";
    return false;
  }
  if (std::fabs(lap.step - step) > 1e-6f) {
    error = "it was recorded at another physics step (" + std::to_string(lap.step) + " s)";
    return false;
  }
  out = std::move(lap);
  return true;
}

std::filesystem::path PathFor(const std::filesystem::path& folder, const std::string& track) {
  std::string name;
  for (char c : track) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    name += plain ? c : '_';
  }
  if (name.empty()) name = "_";
  return folder / "ghosts" / (name + ".ghost");
}

}  // namespace dm::GhostFile

// The ghost file's layout: "DMGH", version (u16), FNV-1a checksum of what follows (u32), the
// track name (u16 length + bytes), lap time and step (f32 each), the pose count (u32), then
// the poses: position in millimetres and rotation as its three smallest parts.
#include "race/ghost_file.h"

#include "race/packed_bytes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace dm::GhostFile {
namespace {

using PackedBytes::Reader;
using PackedBytes::Writer;

// Turns a lap into bytes and back, and wraps that in file access and naming. Encoding builds the
// body first, because the head in front of it carries a checksum of that body. Decoding runs from
// cheap checks to costly ones: head, lengths, checksum, plausible values, then the poses. Results
// are built in a local lap and moved out at the end, so a failed read leaves the caller's lap as
// it was.
constexpr char kMagic[4] = {'D', 'M', 'G', 'H'};
// Three 4-byte coordinates and 7 rotation bytes make 19; the length check in Decode relies on this
// matching what WritePose emits.
static_assert(kBytesPerPose == 3 * 4 + PackedBytes::kRotationBytes);

void WritePose(Writer& w, const GhostVehicle::Pose& p) {
  w.Millimetres(p.position.x);
  w.Millimetres(p.position.y);
  w.Millimetres(p.position.z);
  w.Rotation(p.rotation);
}

// Fields must be read in the order WritePose wrote them. Only the rotation can be refused, since
// any stored integer is a possible coordinate.
bool ReadPose(Reader& r, GhostVehicle::Pose& p) {
  p.position.x = r.Millimetres();
  p.position.y = r.Millimetres();
  p.position.z = r.Millimetres();
  return r.Rotation(p.rotation);
}

}  // namespace

std::vector<std::uint8_t> Encode(const GhostLap& lap) {
  Writer body;
  body.Text(lap.track);
  body.F32(lap.lapTime);
  body.F32(lap.step);
  body.U32(static_cast<std::uint32_t>(lap.poses.size()));
  for (const GhostVehicle::Pose& p : lap.poses) WritePose(body, p);
  return PackedBytes::WithHead(kMagic, kVersion, body.bytes);
}

bool Decode(const std::vector<std::uint8_t>& bytes, GhostLap& out, std::string& error) {
  std::uint16_t version = 0;
  std::uint32_t checksum = 0;
  if (!PackedBytes::ReadHead(bytes, kMagic, "ghost", kVersion, version, checksum, error)) return false;
  Reader r(bytes, PackedBytes::kHeadBytes);
  GhostLap lap;
  // The 12 bytes are the lap time, the step and the pose count at 4 each, checked together so the
  // three reads below cannot run short.
  if (!r.Text(lap.track) || r.Left() < 12) {
    error = "the file is cut short";
    return false;
  }
  lap.lapTime = r.F32();
  lap.step = r.F32();
  // Three poses, for example, need exactly 57 bytes after this field; fewer or more is refused.
  const std::uint32_t count = r.U32();
  // The count is held against the bytes there are before anything is made of it.
  if (r.Left() != static_cast<std::size_t>(count) * kBytesPerPose) {
    error = r.Left() < static_cast<std::size_t>(count) * kBytesPerPose ? "the file is cut short"
                                                                       : "the file is damaged (bytes past its last pose)";
    return false;
  }
  // Comes after the length check, so a truncated body is reported as cut short and not as a
  // checksum mismatch.
  if (!PackedBytes::BodyMatches(bytes, checksum)) {
    error = "the file is damaged (its checksum does not match)";
    return false;
  }
  // NaN fails every ordered comparison, so testing for <= 0 alone would let it through.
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
  return PackedBytes::WriteAside(file, Encode(lap), error);
}

bool Load(const std::filesystem::path& file, const std::string& track, float step, GhostLap& out, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot open it (" + ec.message() + ")";
    return false;
  }
  // Checked from the file's size before its contents are read into memory.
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
  // Different tracks can share a file name, since "a b" and "a_b" both map to a_b.ghost; the name
  // stored inside tells them apart.
  if (lap.track != track) {
    error = "it is a lap of '" + lap.track + "', not of '" + track + "'";
    return false;
  }
  // Playback advances one pose per physics step, so a lap recorded at 0.02 s would run at double
  // speed under a 0.01 s step.
  if (std::fabs(lap.step - step) > 1e-6f) {
    error = "it was recorded at another physics step (" + std::to_string(lap.step) + " s)";
    return false;
  }
  out = std::move(lap);
  return true;
}

std::filesystem::path PathFor(const std::filesystem::path& folder, const std::string& track) {
  std::string name;
  // Works byte by byte, so a character of several UTF-8 bytes becomes several underscores.
  for (char c : track) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    name += plain ? c : '_';
  }
  if (name.empty()) name = "_";
  return folder / "ghosts" / (name + ".ghost");
}

}  // namespace dm::GhostFile

// The replay file's layout: "DMRP", version, checksum of what follows, the scene name and
// the race set-up, then per racer its names, whether it is the player, and its frames. A frame is 35 bytes: position in millimetres (3 x int32),
// rotation as its three smallest quaternion parts (index byte + 3 x int16), velocity in
// cm/s and spin in mrad/s (3 x int16 each), and the four inputs in one byte each.
#include "race/replay_file.h"

#include "race/statistics.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace dm::ReplayFile {
namespace {

constexpr char kMagic[4] = {'D', 'M', 'R', 'P'};
constexpr std::size_t kHeader = 4 + 2 + 4;  // magic, version, checksum
constexpr float kRotationScale = 32767.0f / 0.70711f;  // the three smallest parts lie within ±1/√2

std::uint32_t Checksum(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

class Writer {
 public:
  std::vector<std::uint8_t> bytes;
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) { for (int i = 0; i < 2; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i))); }
  void U32(std::uint32_t v) { for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i))); }
  void I16(float v) { U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(std::lround(v), -32767L, 32767L)))); }
  void I32(float v) {
    U32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::clamp(std::llround(v), -2147483647LL, 2147483647LL))));
  }
  void Text(const std::string& s) {
    const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), 65535));
    U16(n);
    bytes.insert(bytes.end(), s.begin(), s.begin() + n);
  }
};

class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& b, std::size_t at) : bytes_(b), at_(at) {}
  bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
  std::uint8_t U8() { return bytes_[at_++]; }
  std::uint16_t U16() {
    std::uint16_t v = U8();
    return static_cast<std::uint16_t>(v | (U8() << 8));
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return v;
  }
  float I16() { return static_cast<float>(static_cast<std::int16_t>(U16())); }
  float I32() { return static_cast<float>(static_cast<std::int32_t>(U32())); }
  std::int32_t Whole() { return static_cast<std::int32_t>(U32()); }
  bool Text(std::string& s) {
    if (!Has(2)) return false;
    const std::uint16_t n = U16();
    if (!Has(n)) return false;
    s.assign(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + n));
    at_ += n;
    return true;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_;
};

float Unit(float v) { return std::clamp(v, 0.0f, 1.0f) * 255.0f; }

void WriteFrame(Writer& w, const VehicleState& s) {
  for (int i = 0; i < 3; ++i) w.I32(s.Position[i] * 1000.0f);
  // Smallest three: drop the largest part (kept positive, so its sign is known) and its index.
  float q[4] = {s.Rotation.w, s.Rotation.x, s.Rotation.y, s.Rotation.z};
  const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  int largest = 0;
  for (int i = 0; i < 4; ++i) {
    q[i] = len > 0 ? q[i] / len : (i == 0 ? 1.0f : 0.0f);
    if (std::fabs(q[i]) > std::fabs(q[largest])) largest = i;
  }
  const float sign = q[largest] < 0 ? -1.0f : 1.0f;
  w.U8(static_cast<std::uint8_t>(largest));
  for (int i = 0; i < 4; ++i) {
    if (i != largest) w.I16(q[i] * sign * kRotationScale);
  }
  for (int i = 0; i < 3; ++i) w.I16(s.Velocity[i] * 100.0f);
  for (int i = 0; i < 3; ++i) w.I16(s.AngularVelocity[i] * 1000.0f);
  w.U8(static_cast<std::uint8_t>(std::lround(Unit(s.Throttle))));
  w.U8(static_cast<std::uint8_t>(std::lround(Unit(s.Brake))));
  w.U8(static_cast<std::uint8_t>(std::lround(Unit(s.Handbrake))));
  w.U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(std::lround(std::clamp(s.Steer, -1.0f, 1.0f) * 127.0f))));
}

bool ReadFrame(Reader& r, VehicleState& s) {
  for (int i = 0; i < 3; ++i) s.Position[i] = r.I32() / 1000.0f;
  const int largest = r.U8();
  if (largest > 3) return false;
  float q[4];
  float sum = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    q[i] = r.I16() / kRotationScale;
    sum += q[i] * q[i];
  }
  q[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  s.Rotation = Quaternion(q[0], q[1], q[2], q[3]);
  for (int i = 0; i < 3; ++i) s.Velocity[i] = r.I16() / 100.0f;
  for (int i = 0; i < 3; ++i) s.AngularVelocity[i] = r.I16() / 1000.0f;
  s.Throttle = r.U8() / 255.0f;
  s.Brake = r.U8() / 255.0f;
  s.Handbrake = r.U8() / 255.0f;
  s.Steer = static_cast<float>(static_cast<std::int8_t>(r.U8())) / 127.0f;
  return true;
}

}  // namespace

ReplayRecording FromRecorder(const ReplayManager& recorder, const std::string& scene) {
  ReplayRecording out;
  out.scene = scene;
  for (const Racer& record : recorder.racers) {
    if (record.vehicleState.empty()) continue;
    ReplayRecording::Track track;
    if (const GameObject* node = record.racer.Get()) {
      track.name = node->name();
      if (const auto* stats = node->GetComponent<Statistics>()) {
        track.racerName = stats->racerDetails.racerName;
        track.vehicleName = stats->racerDetails.vehicleName;
        track.player = stats->IsPlayer();
      }
    }
    track.frames = record.vehicleState;
    out.racers.push_back(std::move(track));
  }
  return out;
}

std::vector<std::uint8_t> Encode(const ReplayRecording& recording) {
  Writer body;
  body.Text(recording.scene);
  const ReplayRecording::Setup& race = recording.race;
  body.U32(static_cast<std::uint32_t>(race.level));
  body.Text(race.raceType);
  body.Text(race.difficulty);
  body.U32(static_cast<std::uint32_t>(race.laps));
  body.U32(race.seed);
  body.U32(static_cast<std::uint32_t>(race.playerVehicle));
  body.U32(static_cast<std::uint32_t>(race.bodyColor));
  body.U32(static_cast<std::uint32_t>(race.rims));
  body.U32(static_cast<std::uint32_t>(race.upgrade));
  body.U32(static_cast<std::uint32_t>(std::lround(race.stepSeconds * 1e6f)));  // microseconds
  body.U32(static_cast<std::uint32_t>(recording.racers.size()));
  for (const auto& racer : recording.racers) {
    body.Text(racer.name);
    body.Text(racer.racerName);
    body.Text(racer.vehicleName);
    body.U8(racer.player ? 1 : 0);
    body.U32(static_cast<std::uint32_t>(racer.frames.size()));
    for (const VehicleState& s : racer.frames) WriteFrame(body, s);
  }
  Writer file;
  file.bytes.assign(std::begin(kMagic), std::end(kMagic));
  file.U16(kVersion);
  file.U32(Checksum(body.bytes.data(), body.bytes.size()));
  file.bytes.insert(file.bytes.end(), body.bytes.begin(), body.bytes.end());
  return file.bytes;
}

bool Decode(const std::vector<std::uint8_t>& bytes, ReplayRecording& out, std::string& error) {
  if (bytes.size() < 4 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
    error = "not a replay file";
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
  if (version < kVersion) {
    error = "written by an earlier version of the game (format " + std::to_string(version) +
            ") without the race set-up a playback needs";
    return false;
  }
  const std::uint32_t checksum = head.U32();
  Reader r(bytes, kHeader);
  ReplayRecording rec;
  std::uint32_t count = 0;
  ReplayRecording::Setup& race = rec.race;
  bool whole = r.Text(rec.scene) && r.Has(4);
  if (whole) race.level = r.Whole();
  whole = whole && r.Text(race.raceType) && r.Text(race.difficulty) && r.Has(8 * 4);
  if (whole) {
    race.laps = r.Whole();
    race.seed = r.U32();
    race.playerVehicle = r.Whole();
    race.bodyColor = r.Whole();
    race.rims = r.Whole();
    race.upgrade = r.Whole();
    race.stepSeconds = static_cast<float>(r.U32()) * 1e-6f;
    count = r.U32();
  }
  for (std::uint32_t k = 0; whole && k < count; ++k) {
    ReplayRecording::Track track;
    whole = r.Text(track.name) && r.Text(track.racerName) && r.Text(track.vehicleName) && r.Has(1 + 4);
    if (!whole) break;
    track.player = (r.U8() & 1) != 0;
    const std::uint32_t frames = r.U32();
    whole = r.Has(static_cast<std::size_t>(frames) * kBytesPerRacerFrame);
    if (!whole) break;
    track.frames.resize(frames);
    for (VehicleState& s : track.frames) {
      if (!ReadFrame(r, s)) {
        error = "the file is damaged (a rotation out of range)";
        return false;
      }
    }
    rec.racers.push_back(std::move(track));
  }
  if (!whole) {
    error = "the file is cut short";
    return false;
  }
  if (Checksum(bytes.data() + kHeader, bytes.size() - kHeader) != checksum) {
    error = "the file is damaged (its checksum does not match)";
    return false;
  }
  out = std::move(rec);
  return true;
}

bool Save(const std::string& path, const ReplayRecording& recording, std::string& error) {
  const std::vector<std::uint8_t> bytes = Encode(recording);
  const std::string temporary = path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      error = "cannot write " + temporary;
      return false;
    }
  }
  // Written aside and renamed, so a crash never leaves half a replay under the real name.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + temporary + " to " + path;
    return false;
  }
  return true;
}

bool Load(const std::string& path, ReplayRecording& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "Replay " + path + " cannot be opened: cannot open the file";
    return false;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string why;
  if (!Decode(bytes, out, why)) {
    error = "Replay " + path + " refused: " + why;
    return false;
  }
  return true;
}

}  // namespace dm::ReplayFile

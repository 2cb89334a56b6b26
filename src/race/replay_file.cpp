// The replay file's layout: "DMRP", version, checksum of what follows, the scene name and
// the race set-up, then per racer its names, whether it is the player, and its frames. A frame is 35 bytes: position in millimetres (3 x int32),
// rotation as its three smallest quaternion parts (index byte + 3 x int16), velocity in
// cm/s and spin in mrad/s (3 x int16 each), and the four inputs in one byte each.
#include "race/replay_file.h"

#include "race/packed_bytes.h"
#include "race/statistics.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace dm::ReplayFile {
namespace {

using PackedBytes::Reader;
using PackedBytes::Writer;

// Converts recordings to and from bytes and wraps that in file access. FromRecorder gathers the
// tracks, Encode writes the body and puts the head in front, and Save stores the result; Load
// reads the bytes and passes them to Decode. WriteFrame and ReadFrame, like Encode and Decode,
// must handle the same fields in the same order, because nothing in the body names a field. A
// change of layout therefore needs a new kVersion.
constexpr char kMagic[4] = {'D', 'M', 'R', 'P'};
// Ties the published frame size to what WriteFrame emits: 12 bytes of position, 7 of rotation, 12
// of velocities and 4 of inputs make 35. Decode relies on this size for its length check.
static_assert(kBytesPerRacerFrame == 3 * 4 + PackedBytes::kRotationBytes + 6 * 2 + 4);

// Clamping first keeps the scaled value within one byte. An input of 0.5 becomes 127.5, is rounded
// to 128 and reads back as about 0.502.
float Unit(float v) { return std::clamp(v, 0.0f, 1.0f) * 255.0f; }

void WriteFrame(Writer& w, const VehicleState& s) {
  for (int i = 0; i < 3; ++i) w.Millimetres(s.Position[i]);
  w.Rotation(s.Rotation);
  // Centimetres per second in an int16 reach about 327 m/s either way; 12.34 m/s is stored as
  // 1234.
  for (int i = 0; i < 3; ++i) w.I16(s.Velocity[i] * 100.0f);
  for (int i = 0; i < 3; ++i) w.I16(s.AngularVelocity[i] * 1000.0f);
  w.U8(static_cast<std::uint8_t>(std::lround(Unit(s.Throttle))));
  w.U8(static_cast<std::uint8_t>(std::lround(Unit(s.Brake))));
  w.U8(static_cast<std::uint8_t>(std::lround(Unit(s.Handbrake))));
  // Steering is signed, so it goes through int8_t. A value of -0.5 becomes -64, is stored as byte
  // 192, and ReadFrame's int8_t cast turns it back into -64, about -0.504.
  w.U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(std::lround(std::clamp(s.Steer, -1.0f, 1.0f) * 127.0f))));
}

// Does no length check of its own: the caller must have made sure that a whole frame is left.
// False means only that the rotation was rejected.
bool ReadFrame(Reader& r, VehicleState& s) {
  for (int i = 0; i < 3; ++i) s.Position[i] = r.Millimetres();
  if (!r.Rotation(s.Rotation)) return false;
  for (int i = 0; i < 3; ++i) s.Velocity[i] = r.I16() / 100.0f;
  for (int i = 0; i < 3; ++i) s.AngularVelocity[i] = r.I16() / 1000.0f;
  s.Throttle = r.U8() / 255.0f;
  s.Brake = r.U8() / 255.0f;
  s.Handbrake = r.U8() / 255.0f;
  s.Steer = static_cast<float>(static_cast<std::int8_t>(r.U8())) / 127.0f;
  return true;
}

}  // namespace

// Copies the frames, leaving the recorder's data as it is. A racer whose object is gone keeps its
// frames but has empty names and is not marked as the player.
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
  // Stored as whole microseconds, so a step of 0.02 s is written as 20000; Decode multiplies by
  // 1e-6 to get it back.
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
  // The head is added last because its checksum is taken over the finished body.
  return PackedBytes::WithHead(kMagic, kVersion, body.bytes);
}

// Parses into a local recording and moves it to out only at the end, so a refused file leaves out
// untouched.
bool Decode(const std::vector<std::uint8_t>& bytes, ReplayRecording& out, std::string& error) {
  std::uint16_t version = 0;
  std::uint32_t checksum = 0;
  if (!PackedBytes::ReadHead(bytes, kMagic, "replay", kVersion, version, checksum, error)) return false;
  if (version < kVersion) {
    error = "written by an earlier version of the game (format " + std::to_string(version) +
            ") without the race set-up a playback needs";
    return false;
  }
  Reader r(bytes, PackedBytes::kHeadBytes);
  ReplayRecording rec;
  std::uint32_t count = 0;
  ReplayRecording::Setup& race = rec.race;
  // Once whole turns false, the && chains skip all further reads, and the failure is reported in
  // one place below.
  bool whole = r.Text(rec.scene) && r.Has(4);
  if (whole) race.level = r.Whole();
  // The 8 * 4 bytes cover the seven set-up numbers that follow and the racer count.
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
    // Tested before the resize so that a damaged frame count cannot ask for a huge allocation. 100
    // frames, for example, need 3500 bytes still unread.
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
  // Compared after parsing, so a file that ends early is reported as cut short and not as a
  // checksum mismatch.
  if (!PackedBytes::BodyMatches(bytes, checksum)) {
    error = "the file is damaged (its checksum does not match)";
    return false;
  }
  out = std::move(rec);
  return true;
}

bool Save(const std::string& path, const ReplayRecording& recording, std::string& error) {
  return PackedBytes::WriteAside(path, Encode(recording), error);
}

// Puts the path in front of Decode's reason, so the error can be shown as it stands. On failure
// out is unchanged.
bool Load(const std::string& path, ReplayRecording& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "Replay " + path + " cannot be opened: cannot open the file";
    return false;
  }
  // The extra parentheses around the first argument keep the line from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string why;
  if (!Decode(bytes, out, why)) {
    error = "Replay " + path + " refused: " + why;
    return false;
  }
  return true;
}

}  // namespace dm::ReplayFile

// GhostFile: a track's best time-trial lap kept in the user's data folder, so the next visit
// races against it: the lap time and one pose per physics step in a small binary file with
// its own magic, version and checksum (ghosts outlive changes to the replay format).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "race/ghost_vehicle.h"

namespace dm {

struct GhostLap {
  std::string track;   // the race scene the lap was driven on
  float lapTime = 0;   // s
  float step = 0.02f;  // s between poses: the physics step it was recorded at
  std::vector<GhostVehicle::Pose> poses;
};

namespace GhostFile {

constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kBytesPerPose = 19;  // position 3 x int32 mm, rotation 1 + 3 x int16
// A lap is minutes long at most; a file past this is not a ghost of ours.
constexpr std::size_t kMaxFileBytes = 16u << 20;

std::vector<std::uint8_t> Encode(const GhostLap& lap);
// False with ERROR (one line: what is wrong) for a short, damaged, foreign or newer file.
bool Decode(const std::vector<std::uint8_t>& bytes, GhostLap& out, std::string& error);

// Written aside and renamed, so a crash never leaves half a ghost under the real name.
bool Save(const std::filesystem::path& file, const GhostLap& lap, std::string& error);
// Loads FILE as a lap of TRACK recorded at STEP; a lap of another track or step is refused too.
bool Load(const std::filesystem::path& file, const std::string& track, float step, GhostLap& out, std::string& error);

// FOLDER/ghosts/<track>.ghost; characters a file name should not carry become '_'.
std::filesystem::path PathFor(const std::filesystem::path& folder, const std::string& track);

}  // namespace GhostFile
}  // namespace dm

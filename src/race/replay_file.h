// ReplayFile: the compact binary file a recorded race is saved to and loaded from: quantised
// poses, motion and inputs per racer and frame, a format version and a checksum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race/replay_manager.h"

namespace dm {

struct ReplayRecording {
  std::string scene;  // the race scene the recording was made in
  struct Track {
    std::string name;  // the racer's object name
    std::vector<VehicleState> frames;
  };
  std::vector<Track> racers;
};

namespace ReplayFile {

constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kBytesPerRacerFrame = 35;

// The recorder's racers (those that recorded frames) as a recording of SCENE.
ReplayRecording FromRecorder(const ReplayManager& recorder, const std::string& scene);

std::vector<std::uint8_t> Encode(const ReplayRecording& recording);
// False with ERROR set (one line saying what is wrong) for a short, damaged, foreign or newer file.
bool Decode(const std::vector<std::uint8_t>& bytes, ReplayRecording& out, std::string& error);

bool Save(const std::string& path, const ReplayRecording& recording, std::string& error);
bool Load(const std::string& path, ReplayRecording& out, std::string& error);

}  // namespace ReplayFile
}  // namespace dm

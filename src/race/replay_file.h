// ReplayFile: the compact binary file a recorded race is saved to and loaded from: the race's
// set-up (scene, kind, laps, racers and trucks, the player's looks, seed), then quantised
// poses, motion and inputs per racer and frame, a format version and a checksum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race/replay_manager.h"

namespace dm {

struct ReplayRecording {
  std::string scene;  // the race scene the recording was made in
  // What rebuilding the race for playback needs besides the frames.
  struct Setup {
    int level = 0;           // row of the level table
    std::string raceType;    // as the race preferences name it ("Circuit", ...)
    std::string difficulty;  // the computer drivers' difficulty name
    int laps = 0;
    std::uint32_t seed = 0;
    int playerVehicle = 0;   // index of the player's truck in the truck table
    int bodyColor = 0, rims = 0, upgrade = 0;  // the player's truck's looks
    float stepSeconds = 0.02f;  // game seconds between two frames
  } race;
  struct Track {
    std::string name;         // the racer's object name (its truck's)
    std::string racerName;    // the name the race gave it
    std::string vehicleName;  // its truck's display name
    bool player = false;
    std::vector<VehicleState> frames;
  };
  std::vector<Track> racers;
};

namespace ReplayFile {

// 2: the race set-up ahead of the frames. Format 1 carried frames only and is refused.
constexpr std::uint16_t kVersion = 2;
constexpr std::size_t kBytesPerRacerFrame = 35;

// The recorder's racers (those that recorded frames) as a recording of SCENE; the set-up
// beyond the racers is the caller's to fill in.
ReplayRecording FromRecorder(const ReplayManager& recorder, const std::string& scene);

std::vector<std::uint8_t> Encode(const ReplayRecording& recording);
// False with ERROR set (one line saying what is wrong) for a short, damaged, foreign, older
// or newer file.
bool Decode(const std::vector<std::uint8_t>& bytes, ReplayRecording& out, std::string& error);

bool Save(const std::string& path, const ReplayRecording& recording, std::string& error);
bool Load(const std::string& path, ReplayRecording& out, std::string& error);

}  // namespace ReplayFile
}  // namespace dm

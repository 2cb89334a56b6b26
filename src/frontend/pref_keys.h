// The one register of every preference key the game reads or writes and the helpers that
// build the composed keys (the stored names of RaceType and AiDifficulty are in game_names.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/game_names.h"

namespace dm {
namespace PrefKeys {

// Profile, wallet and settings.
inline constexpr std::string_view kCurrency = "Currency";                    // int
inline constexpr std::string_view kUnlockedLevels = "UnlockedLevels";        // int
inline constexpr std::string_view kMobileControlType = "MobileControlType";  // string
inline constexpr std::string_view kAutoAcceleration = "AutoAcceleration";    // string
inline constexpr std::string_view kMasterVolume = "MasterVolume";            // float, 1.0 absent
inline constexpr std::string_view kGraphicLevel = "GraphicLevel";            // int 0..2
inline constexpr std::string_view kPlayerName = "PlayerName";                // string

// Race preferences, written by the race launch in this order and read by the race scene.
inline constexpr std::string_view kSelectedVehicle = "SelectedVehicle";  // int
inline constexpr std::string_view kPlayerVehicle = "PlayerVehicle";      // string
inline constexpr std::string_view kRaceType = "RaceType";                // string, RaceTypeName
inline constexpr std::string_view kAiDifficulty = "AiDifficulty";        // string, AiDifficultyName
inline constexpr std::string_view kOpponents = "Opponents";              // int
inline constexpr std::string_view kLaps = "Laps";                        // int
inline constexpr std::string_view kMVehicleIndex = "MVehicleIndex";      // int, no reader

// Composed keys: prefix + race scene name or level number, no separator. A vehicle's
// unlock flag (int 1) is stored under its resourceName itself.
inline constexpr std::string_view kBestTimePrefix = "BestTime";            // string, formatted
inline constexpr std::string_view kBestTimeFloatPrefix = "BestTimeFloat";  // float, seconds
inline constexpr std::string_view kLevelRecordPrefix = "levelss";          // int, levels 0..29
// A truck's customisation (+ its resourceName): the fitted catalogue IDs (int, 0 the
// factory's) and the owned ones (int bit masks, bit N for ID N); see truck_looks.h.
inline constexpr std::string_view kBodyColorPrefix = "BodyColor";
inline constexpr std::string_view kRimColorPrefix = "RimColor";
inline constexpr std::string_view kUpgradePrefix = "Upgrade";
inline constexpr std::string_view kOwnedPrefix = "Owned";  // before one of the three above

// Promotion, game services and decoration.
inline constexpr std::string_view kSessionCount = "SessionCount";                  // int
inline constexpr std::string_view kIsGotWelcomeGift = "IsGotWelcomeGift";          // string flag
inline constexpr std::string_view kIsRated = "IsRated";                            // string flag
inline constexpr std::string_view kIsFBShared = "IsFBShared";                      // string flag
inline constexpr std::string_view kYoutubeUsed = "YoutubeUsed";                    // string flag
inline constexpr std::string_view kTwitterUsed = "TwitterUsed";                    // string flag
inline constexpr std::string_view kFacebookUsed = "FacebookUsed";                  // string flag
inline constexpr std::string_view kInstagramUsed = "InstagramUsed";                // string flag
inline constexpr std::string_view kScocialBtnType = "ScocialBtnType";              // int
inline constexpr std::string_view kLastShownMGIndex = "LastShownMGIndex";          // int, -1 absent
inline constexpr std::string_view kReward = "Reward";                              // int 0 coins, 1 nitro
inline constexpr std::string_view kIsGoogleAuthenticate = "IsGoogleAuthenticate";  // string flag
inline constexpr std::string_view kShowPop = "ShowPop";                            // int
inline constexpr std::string_view kMyCoins = "MyCoins";  // int, 100 absent; sample pages only

// Stored value spellings. Each key keeps its own form of flag.
inline constexpr std::string_view kFlagTrue = "true";
inline constexpr std::string_view kFlagFalse = "false";
inline constexpr std::string_view kAutoAccelerationOn = "True";
inline constexpr std::string_view kAutoAccelerationOff = "False";
inline constexpr std::string_view kControlTouch = "Touch";
inline constexpr std::string_view kControlTilt = "Tilt";
inline constexpr std::string_view kControlSteer = "Steer";

std::string BestTimeKey(std::string_view raceSceneName);
std::string BestTimeFloatKey(std::string_view raceSceneName);
std::string LevelRecordKey(int level);

}  // namespace PrefKeys

}  // namespace dm

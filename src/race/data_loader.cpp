// Reading the race preferences into the race director.
#include "race/data_loader.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "game/game_names.h"
#include "race/race_manager.h"

namespace dm {

// Takes each stored choice in its own block, so one that is absent or rejected does not stop the
// ones after it. Accepted values go straight into the race director's fields, and without a
// director nothing is read at all. Code that read those fields before this ran still holds the old
// values.
void DataLoader::LoadRacePreferences() {
  RaceManager* director = RaceManager::instance.Get();
  if (!director) return;
  if (Prefs::HasKey(PrefKeys::kPlayerVehicle)) {
    // The stored key only decides whether a vehicle is picked and supplies the logged text; the
    // pick itself comes from the menu's static index.
    const int index = MenuManager::vehicleIndex;
    // The menu only hands over vehicles that exist; anything else keeps the scene's vehicle.
    if (index >= 0 && index < static_cast<int>(PlayerTrucks.size()) && PlayerTrucks[static_cast<size_t>(index)]) {
      director->playerCar = PlayerTrucks[static_cast<size_t>(index)];
    } else {
      Log::Warning(Str("No player vehicle at index ", index, "; the race keeps its own."));
    }
    Log::Info("Loading Player Vehicle : " + Prefs::GetString(PrefKeys::kPlayerVehicle));
  }
  if (Prefs::HasKey(PrefKeys::kPlayerName)) {
    std::string name = Prefs::GetString(PrefKeys::kPlayerName);
    if (!name.empty()) {
      director->playerName = name;
      Log::Info("Loading Player Name : " + name);
    }
  }
  if (Prefs::HasKey(PrefKeys::kLaps)) {
    director->totalLaps = Prefs::GetInt(PrefKeys::kLaps);
    Log::Info(Str("Loading Laps : ", director->totalLaps));
  }
  if (Prefs::HasKey(PrefKeys::kOpponents)) {
    // The stored number leaves out the player, so 3 opponents make a field of 4 racers.
    director->totalRacers = Prefs::GetInt(PrefKeys::kOpponents) + 1;
    Log::Info(Str("Loading Racers : ", director->totalRacers));
  }
  if (Prefs::HasKey(PrefKeys::kAiDifficulty)) {
    // A name that matches no difficulty gives an empty optional, which leaves the director's
    // setting alone just as Custom does.
    std::optional<AiDifficulty> d = AiDifficultyFromName(Prefs::GetString(PrefKeys::kAiDifficulty));
    // Custom is not a stored choice: it leaves the scene's difficulty.
    if (d && *d != AiDifficulty::Custom) {
      director->aiDifficulty = *d;
      Log::Info("Loading AI Difficulty : " + std::string(AiDifficultyName(*d)));
    }
  }
  if (Prefs::HasKey(PrefKeys::kRaceType)) {
    std::string text = Prefs::GetString(PrefKeys::kRaceType);
    // Empty text is logged, while text that names no known race type is passed over silently; both
    // keep the director's type.
    if (text.empty()) {
      Log::Info("Race type was not loaded");
    } else if (std::optional<RaceType> kind = RaceTypeFromName(text)) {
      director->_raceType = *kind;
      Log::Info("Loading Race Type : " + std::string(RaceTypeName(*kind)));
    }
  }
}

}  // namespace dm

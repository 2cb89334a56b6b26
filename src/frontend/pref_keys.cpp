// Composed preference keys.
#include "frontend/pref_keys.h"

namespace dm {
namespace {

// Copies the prefix into an owned string, then appends the suffix with nothing between them.
std::string Compose(std::string_view prefix, std::string_view suffix) {
  std::string key(prefix);
  key += suffix;
  return key;
}

}  // namespace

namespace PrefKeys {

std::string BestTimeKey(std::string_view raceSceneName) {
  return Compose(kBestTimePrefix, raceSceneName);
}

std::string BestTimeFloatKey(std::string_view raceSceneName) {
  return Compose(kBestTimeFloatPrefix, raceSceneName);
}

// The number is written in plain decimal without padding, so level 7 gives "levelss7".
std::string LevelRecordKey(int level) { return Compose(kLevelRecordPrefix, std::to_string(level)); }

}  // namespace PrefKeys

}  // namespace dm

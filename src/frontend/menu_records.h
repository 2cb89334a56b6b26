// The records the menu scene hands the menu controller: showroom vehicles, levels, the
// customisation catalogue, and the hooks through which the menu reaches the promotion layer
// and the sound manager (which sit above the front end and are wired in by the scene).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "game/game_types.h"

namespace dm {

// One showroom vehicle, in showroom order.
struct MenuVehicle {
  std::string name;          // descriptive name (not shown)
  std::string resourceName;  // shown name, "PlayerVehicle" value and ownership key
  Ref<GameObject> vehicle;   // the model standing on the turntable
  int price = 0;             // coins while locked
  bool unlocked = false;     // derived at menu creation
  MaterialPtr PersonBody;    // driver (not used by the menu)
  MaterialPtr vehicleBody;   // paint; its texture is what the colour choices swap
  MaterialPtr VehicleRims;   // rims; likewise for the rim choices
  // Targets of the four statistic bars, 0..1, of the truck as it leaves the factory.
  float speed = 0, acceleration = 0, handling = 0, braking = 0;
};

// One level of the track list; level n is entry n - 1.
struct MenuTrack {
  std::string name;         // shown on the page
  std::string trackLength;  // descriptive; the page's widget of that name shows the level number
  std::string sceneName;    // race scene to load; suffix of the best-time keys
  TexturePtr image;         // preview picture
  RaceType raceType = RaceType::Circuit;
  AiDifficulty aiDifficulty = AiDifficulty::Meduim;
  int laps = 3;
  int aiCount = 4;
  int price = 0;  // coins to buy it while locked, and the reward for winning it
  bool unlocked = false;
};

// Catalogue records of the customisation page.
struct CustomizeItem {
  std::string name;
  int ID = 0;
  int price = 0;
  Ref<Text> priceText;  // the item's price label on the page, if any
  bool unlocked = false;
};

struct BodyColorAndRims {
  std::string vehicle_name;  // resourceName of the vehicle this picture fits
  TexturePtr texture;
};

// A body colour or a rim finish: one picture per vehicle.
struct VisualUpgrade : CustomizeItem {
  std::vector<BodyColorAndRims> visualUpgrade;
  Color swatch = Color::White();  // what the choice button shows
};

// What a performance kit adds to one vehicle's bars (0..1 units).
struct VehicleUpgrade {
  std::string vehicle_name;
  float speed = 0, acceleration = 0, handling = 0, braking = 0;
};

struct PerformanceUpgrade : CustomizeItem {
  std::vector<VehicleUpgrade> perVehicle;
};

// Where the menu reaches code above it. Each hook is optional: an empty one is skipped, as
// the game does when the hub, the ad adapter or the sound manager is absent.
struct MenuLinks {
  std::function<void(PageType page, int level, int score)> pageEvent;  // the hub's RunActions
  std::function<void()> showMoreGames, showAchievements, showLeaderBoards;
  std::function<void()> showInterstitial;        // the ad adapter's ShowGenericVideoAd
  std::function<void(int kind)> showRewarded;    // the ad adapter's rewarded video
  std::function<void(int coins)> grantCoins;     // CallbacksController's myAdder
  std::function<void()> playClick;               // the sound manager's "Button" one-shot
  std::function<void()> applyVolume;             // the sound manager applies "MasterVolume"
};

}  // namespace dm

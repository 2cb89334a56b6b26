// The six environments. Colours are picked to read well under a single sun and flat shading.
#include "content/track/environment.h"

#include "engine/core/log.h"

namespace dm::content {
namespace {
using C = Color;

std::vector<Environment> MakeAll() {
  std::vector<Environment> all;
  Environment desert;
  desert.name = "desert";
  desert.terrain = TerrainStyle::Dunes;
  desert.relief = 9;
  desert.road = C::Bytes(92, 88, 84);
  desert.roadLine = C::Bytes(240, 236, 220);
  desert.kerbA = C::Bytes(200, 40, 32);
  desert.kerbB = C::Bytes(240, 240, 232);
  desert.shoulder = C::Bytes(196, 160, 112);
  desert.gravel = C::Bytes(222, 200, 150);
  desert.barrierA = C::Bytes(210, 60, 40);
  desert.barrierB = C::Bytes(236, 232, 220);
  desert.groundLow = C::Bytes(222, 186, 128);
  desert.groundHigh = C::Bytes(236, 206, 150);
  desert.groundSteep = C::Bytes(190, 128, 84);
  desert.sky = C::Bytes(110, 170, 230);
  desert.horizon = C::Bytes(240, 214, 170);
  desert.scenery = {{SceneryKind::Cactus, 5}, {SceneryKind::Rock, 3}, {SceneryKind::Mesa, 0.6f}, {SceneryKind::Shrub, 3}};
  all.push_back(desert);

  Environment quarry;
  quarry.name = "quarry";
  quarry.terrain = TerrainStyle::Terraces;
  quarry.relief = 22;
  quarry.road = C::Bytes(104, 100, 96);
  quarry.roadLine = C::Bytes(250, 210, 60);
  quarry.kerbA = C::Bytes(240, 170, 30);
  quarry.kerbB = C::Bytes(40, 40, 40);
  quarry.shoulder = C::Bytes(150, 140, 128);
  quarry.gravel = C::Bytes(186, 178, 160);
  quarry.barrierA = C::Bytes(240, 140, 20);
  quarry.barrierB = C::Bytes(60, 56, 52);
  quarry.groundLow = C::Bytes(150, 142, 130);
  quarry.groundHigh = C::Bytes(176, 160, 130);
  quarry.groundSteep = C::Bytes(120, 112, 104);
  quarry.sky = C::Bytes(150, 176, 200);
  quarry.horizon = C::Bytes(214, 210, 200);
  quarry.scenery = {{SceneryKind::Boulder, 6}, {SceneryKind::Rock, 3}, {SceneryKind::Crane, 0.25f}, {SceneryKind::Shrub, 1}};
  all.push_back(quarry);

  Environment forest;
  forest.name = "forest";
  forest.terrain = TerrainStyle::Hills;
  forest.relief = 14;
  forest.road = C::Bytes(70, 72, 76);
  forest.roadLine = C::Bytes(240, 240, 240);
  forest.kerbA = C::Bytes(200, 40, 32);
  forest.kerbB = C::Bytes(240, 240, 232);
  forest.shoulder = C::Bytes(110, 90, 60);
  forest.gravel = C::Bytes(176, 160, 120);
  forest.barrierA = C::Bytes(140, 96, 56);
  forest.barrierB = C::Bytes(120, 80, 46);
  forest.groundLow = C::Bytes(84, 140, 60);
  forest.groundHigh = C::Bytes(64, 120, 52);
  forest.groundSteep = C::Bytes(110, 96, 70);
  forest.sky = C::Bytes(120, 180, 230);
  forest.horizon = C::Bytes(200, 225, 235);
  forest.scenery = {{SceneryKind::Pine, 7}, {SceneryKind::Birch, 3}, {SceneryKind::Rock, 1}, {SceneryKind::Shrub, 2}};
  all.push_back(forest);

  Environment snow;
  snow.name = "snow";
  snow.terrain = TerrainStyle::Mountains;
  snow.relief = 30;
  snow.road = C::Bytes(84, 88, 96);
  snow.roadLine = C::Bytes(250, 200, 40);
  snow.kerbA = C::Bytes(30, 80, 200);
  snow.kerbB = C::Bytes(240, 240, 250);
  snow.shoulder = C::Bytes(200, 208, 220);
  snow.gravel = C::Bytes(236, 240, 248);
  snow.barrierA = C::Bytes(200, 30, 40);
  snow.barrierB = C::Bytes(240, 240, 245);
  snow.groundLow = C::Bytes(236, 240, 248);
  snow.groundHigh = C::Bytes(250, 252, 255);
  snow.groundSteep = C::Bytes(120, 124, 136);
  snow.sky = C::Bytes(150, 190, 235);
  snow.horizon = C::Bytes(230, 238, 248);
  snow.scenery = {{SceneryKind::SnowPine, 8}, {SceneryKind::Rock, 2}, {SceneryKind::Boulder, 1}};
  all.push_back(snow);

  Environment docks;
  docks.name = "docks";
  docks.terrain = TerrainStyle::Flat;
  docks.relief = 2;
  docks.road = C::Bytes(60, 62, 66);
  docks.roadLine = C::Bytes(250, 220, 50);
  docks.kerbA = C::Bytes(250, 210, 30);
  docks.kerbB = C::Bytes(30, 30, 30);
  docks.shoulder = C::Bytes(150, 150, 146);
  docks.gravel = C::Bytes(120, 110, 96);
  docks.barrierA = C::Bytes(250, 200, 20);
  docks.barrierB = C::Bytes(36, 36, 36);
  docks.groundLow = C::Bytes(140, 140, 136);
  docks.groundHigh = C::Bytes(156, 154, 148);
  docks.groundSteep = C::Bytes(110, 104, 96);
  docks.sky = C::Bytes(130, 160, 200);
  docks.horizon = C::Bytes(200, 210, 220);
  docks.scenery = {{SceneryKind::Container, 8}, {SceneryKind::Crane, 0.7f}, {SceneryKind::Bollard, 2}};
  docks.water = true;
  all.push_back(docks);

  Environment canyon;
  canyon.name = "canyon";
  canyon.terrain = TerrainStyle::Canyon;
  canyon.relief = 45;
  canyon.road = C::Bytes(96, 84, 78);
  canyon.roadLine = C::Bytes(240, 230, 210);
  canyon.kerbA = C::Bytes(200, 40, 32);
  canyon.kerbB = C::Bytes(240, 236, 226);
  canyon.shoulder = C::Bytes(170, 100, 64);
  canyon.gravel = C::Bytes(210, 150, 100);
  canyon.barrierA = C::Bytes(150, 70, 40);
  canyon.barrierB = C::Bytes(210, 190, 160);
  canyon.groundLow = C::Bytes(190, 110, 66);
  canyon.groundHigh = C::Bytes(214, 140, 90);
  canyon.groundSteep = C::Bytes(160, 76, 46);
  canyon.sky = C::Bytes(100, 150, 220);
  canyon.horizon = C::Bytes(240, 196, 150);
  canyon.scenery = {{SceneryKind::Hoodoo, 4}, {SceneryKind::Rock, 4}, {SceneryKind::Shrub, 2}, {SceneryKind::Cactus, 1}};
  all.push_back(canyon);
  return all;
}

const std::vector<Environment>& All() {
  static const std::vector<Environment> all = MakeAll();
  return all;
}
}  // namespace

const Environment* FindEnvironment(const std::string& name) {
  for (const Environment& e : All()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

const Environment& GetEnvironment(const std::string& name) {
  if (const Environment* e = FindEnvironment(name)) return *e;
  Log::Warning(Str("Unknown environment '", name, "'; using desert."));
  return All().front();
}

}  // namespace dm::content

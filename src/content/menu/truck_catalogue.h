// The customisation catalogue: paints, rim finishes and performance kits with their prices,
// and how a truck's stored choices change its pictures and its figures, in the showroom and
// in the race alike.
#pragma once

#include <string>
#include <vector>

#include "content/truck/truck_builder.h"
#include "content/truck/truck_settings.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "frontend/truck_looks.h"

namespace dm {
class MenuManager;
}

namespace dm::content {

struct FinishChoice {
  int id = 0;  // 0: what the truck leaves the factory with (free)
  std::string name;
  Color color;  // unused for the factory finish, which is the truck's own
  int price = 0;
};

struct KitChoice {
  int id = 0;  // 0: stock (free)
  std::string name;
  int price = 0;
  float torqueGain = 0;    // engine torque × (1 + gain)
  float topSpeedGain = 0;  // mph added
  float gripGain = 0;      // grip × (1 + gain)
  float brakeGain = 0;     // brake torque × (1 + gain)
};

const std::vector<FinishChoice>& PaintChoices();
const std::vector<FinishChoice>& RimChoices();
const std::vector<KitChoice>& KitChoices();

// The truck's figures with kit KITID fitted (an unknown ID fits nothing).
TruckSettings WithKit(const TruckSettings& truck, int kitId);
// The body livery of paint PAINTID and the rim picture of finish RIMID for TRUCK.
TexturePtr PaintTexture(const TruckSettings& truck, int paintId);
TexturePtr RimTexture(const TruckSettings& truck, int rimId);
// Puts the stored paint and rims on a built truck's materials.
void ApplyLooks(const TruckParts& parts, const TruckSettings& truck, const TruckLooks& looks);

// The menu's catalogue records: one picture per truck for every paint and rim, and each kit's
// gain on every truck's bars.
void FillMenuCatalogue(MenuManager& menu, const std::vector<TruckSettings>& trucks);

}  // namespace dm::content

// Paints, rims and kits, and what they do to a truck's pictures and figures.
#include "content/menu/truck_catalogue.h"

#include <cstdint>

#include "frontend/menu_manager.h"

namespace dm::content {
namespace {

// Holds the fixed lists of paints, rims and kits and turns a chosen id into a texture or into
// changed truck figures. FillMenuCatalogue runs the whole lists through the same functions that
// dress a single truck, so the menu's pictures and gains match what a truck gets. Kits act on the
// settings before a truck is built, while paint and rims act on the materials of a built one.
Color Rgb(int r, int g, int b) { return Color::Bytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)); }

// A rim picture: the finish with a brighter ring near the rim's lip, so chrome reads as metal.
TexturePtr RimPicture(const Color& base) {
  const int size = 16;
  TexturePtr t = Texture::Create(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The comparison counts as 0 or 1, so one pixel in four along the diagonals gets 1.15,
      // capped to the full base colour, and the rest get 85 percent of it.
      const float shade = 0.85f + 0.3f * static_cast<float>((x + y) % 4 == 0);
      Color c = Color::Lerp(Color::Black(), base, std::min(1.0f, shade));
      c.a = 1;
      t->SetPixel(x, y, c);
    }
  }
  t->Apply();
  return t;
}

// Returns a pointer into the list, or null for an unknown id. The pointer stays valid because the
// lists passed here are statics that are not changed after they are built.
template <class T>
const T* Find(const std::vector<T>& list, int id) {
  for (const T& item : list) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

}  // namespace

// Entries are found by id, not by position, and a truck's stored looks hold these ids. Reordering
// is harmless, but giving an id a new meaning would change the looks of trucks that already use
// it.
const std::vector<FinishChoice>& PaintChoices() {
  static const std::vector<FinishChoice> paints = {
      {0, "Factory", Color::White(), 0},        {1, "Desert Sand", Rgb(222, 182, 112), 800},
      {2, "Lava Red", Rgb(204, 44, 34), 1200},  {3, "Racing Blue", Rgb(34, 92, 204), 1200},
      {4, "Lime", Rgb(140, 204, 44), 1500},     {5, "Midnight", Rgb(34, 36, 46), 1800},
      {6, "Pearl", Rgb(238, 238, 232), 2000},   {7, "Gold Rush", Rgb(232, 178, 40), 3000},
  };
  return paints;
}

const std::vector<FinishChoice>& RimChoices() {
  static const std::vector<FinishChoice> rims = {
      {0, "Factory", Color::White(), 0}, {1, "Chrome", Rgb(214, 220, 228), 600}, {2, "Gloss Black", Rgb(28, 28, 32), 700},
      {3, "Bronze", Rgb(176, 118, 58), 900}, {4, "Red", Rgb(204, 34, 34), 900}, {5, "Neon", Rgb(70, 236, 196), 1200},
  };
  return rims;
}

// The four gains are torque, top speed, grip and brakes, in that order. Top speed is an amount to
// add; the others are fractions.
const std::vector<KitChoice>& KitChoices() {
  static const std::vector<KitChoice> kits = {
      {0, "Stock", 0, 0, 0, 0, 0},
      {1, "Street kit", 1500, 0.08f, 4, 0.02f, 0.05f},
      {2, "Sport kit", 3500, 0.16f, 8, 0.05f, 0.10f},
      {3, "Race kit", 6000, 0.25f, 12, 0.08f, 0.15f},
  };
  return kits;
}

// Works on a copy. With the Sport kit, a torque of 1000 becomes 1160 and a top speed of 100
// becomes 108. Pass the stock figures: fitting a kit to a result that already has one compounds
// the gains.
TruckSettings WithKit(const TruckSettings& truck, int kitId) {
  TruckSettings out = truck;
  if (const KitChoice* kit = Find(KitChoices(), kitId)) {
    out.engineTorque *= 1 + kit->torqueGain;
    out.topSpeed += kit->topSpeedGain;
    out.grip *= 1 + kit->gripGain;
    out.brakeTorque *= 1 + kit->brakeGain;
  }
  return out;
}

// Id 0 and unknown ids both fall back to the truck's own body colour.
TexturePtr PaintTexture(const TruckSettings& truck, int paintId) {
  const FinishChoice* paint = Find(PaintChoices(), paintId);
  return MakeLivery(paint && paint->id != 0 ? paint->color : truck.bodyColor);
}

// Follows the same fallback as the paint, and makes a new texture on each call.
TexturePtr RimTexture(const TruckSettings& truck, int rimId) {
  const FinishChoice* rim = Find(RimChoices(), rimId);
  return RimPicture(rim && rim->id != 0 ? rim->color : truck.rimColor);
}

// A missing material is skipped. The kit in looks is not applied here, as it must go into the
// settings before the build.
void ApplyLooks(const TruckParts& parts, const TruckSettings& truck, const TruckLooks& looks) {
  if (parts.bodyMaterial) parts.bodyMaterial->mainTexture = PaintTexture(truck, looks.bodyColor);
  if (parts.rimMaterial) {
    // The rims take their colour from the picture, so a finish is a texture swap like the paint.
    parts.rimMaterial->color = Color::White();
    parts.rimMaterial->mainTexture = RimTexture(truck, looks.rims);
  }
}

void FillMenuCatalogue(MenuManager& menu, const std::vector<TruckSettings>& trucks) {
  // The lists are emptied first, so filling the menu again replaces the entries instead of
  // doubling them.
  menu.bodyColors.clear();
  menu.rimColors.clear();
  menu.performance.clear();
  for (const FinishChoice& paint : PaintChoices()) {
    VisualUpgrade item;
    item.ID = paint.id;
    item.name = paint.name;
    item.price = paint.price;
    item.swatch = paint.color;
    for (const TruckSettings& t : trucks) item.visualUpgrade.push_back({t.resourceName, PaintTexture(t, paint.id)});
    menu.bodyColors.push_back(std::move(item));
  }
  for (const FinishChoice& rim : RimChoices()) {
    VisualUpgrade item;
    item.ID = rim.id;
    item.name = rim.name;
    item.price = rim.price;
    item.swatch = rim.color;
    for (const TruckSettings& t : trucks) item.visualUpgrade.push_back({t.resourceName, RimTexture(t, rim.id)});
    menu.rimColors.push_back(std::move(item));
  }
  for (const KitChoice& kit : KitChoices()) {
    PerformanceUpgrade item;
    item.ID = kit.id;
    item.name = kit.name;
    item.price = kit.price;
    for (const TruckSettings& t : trucks) {
      const ShowroomStats base = ComputeShowroomStats(t);
      const ShowroomStats fitted = ComputeShowroomStats(WithKit(t, kit.id));
      // The gain is the difference between two computed stats, not the kit's raw numbers, so it is
      // in the same units as the bars.
      item.perVehicle.push_back({t.resourceName, fitted.speed - base.speed, fitted.acceleration - base.acceleration,
                                 fitted.handling - base.handling, fitted.braking - base.braking});
    }
    menu.performance.push_back(std::move(item));
  }
}

}  // namespace dm::content

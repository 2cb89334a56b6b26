// SurfaceManager: the scene's surface table, terrain surfaces and physics-material surfaces.
// Only the skid particle templates the wheels copy are here; the rest of the table comes with
// its own subsystem.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

namespace dm {

class SurfaceManager : public Component {
 public:
  struct Surface {
    // Smoke template copied onto every wheel; optional.
    Ref<ParticleSystem> skidParticle;
  };

  std::vector<Surface> terrainSurfaces;
  std::vector<Surface> physicMaterialSurfaces;
};

}  // namespace dm

// Race scene set-up: templates, the level set-up, the director's scene values from the
// level table, the display and sound partners, a camera over the grid, and the driving rig.
#include "content/track/race_scene_setup.h"

#include <algorithm>

#include "content/hud/race_display_builder.h"
#include "content/levels/level_table.h"
#include "content/menu/truck_catalogue.h"
#include "content/sound/game_sounds.h"
#include "content/track/race_driving.h"
#include "content/track/track_scene_builder.h"
#include "content/truck/truck_builder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "frontend/truck_looks.h"
#include "game/game_names.h"
#include "hud/race_ui.h"
#include "race/autopilot_switch.h"
#include "race/data_loader.h"
#include "race/levelmanager.h"
#include "race/opponent_control.h"
#include "race/progress_tracker.h"
#include "race/race_manager.h"
#include "race/racer_name.h"
#include "race/racer_pointer.h"
#include "race/rank_manager.h"
#include "race/replay_manager.h"
#include "race/statistics.h"
#include "vehicle/player_control.h"
#include "vehicle/sound_manager.h"

namespace dm::content {
namespace {

// The driver's scene values for our trucks and tracks; the rest are the driver's own defaults.
// The brake zones carry the speed of each bend (content/track/race_markers.cpp), so caution
// only trims it; a deeper cut starves the truck at the apex and it floors it at full lock.
void TuneDriver(OpponentControl& driver) {
  driver.steerSensitivity = 0.04f;      // full lock 25 degrees off the aim point
  driver.cautionSpeed = 0.9f;
  driver.sensorHeight = 0.8f;           // above the kerbs and the road's dips, at bumper height
  driver.overtakeStrength = 2.0f;       // m: a truck's width to the side of the one being passed
  driver.avoidanceSensitivity = 0.1f;   // counted twice: 0.1 steer away from a truck alongside
  driver.maxWanderDistance = 1.5f;      // m either side of the racing line
}

// A racer's template: the truck with its statistics, progress tracker and driver, inactive.
GameObject* VehicleTemplate(const TruckSettings& truck, bool player) {
  TruckBuildOptions options;
  options.player = player;
  options.controllable = false;
  // The player's truck wears what was bought for it in the menu: paint, rims and kit.
  const TruckLooks looks = player ? TruckLooks::Load(truck.resourceName) : TruckLooks{};
  const TruckParts parts = BuildTruck(WithKit(truck, looks.upgrade), Vector3(0), Quat::identity, options);
  if (player) ApplyLooks(parts, truck, looks);
  GameObject* root = parts.root;
  root->SetActive(false);
  auto* stats = root->AddComponent<Statistics>();
  stats->racerDetails.vehicleName = truck.displayName;
  root->AddComponent<ProgressTracker>();
  if (player) root->AddComponent<PlayerControl>();
  // The player's truck carries a driver too, switched off until the computer takes it over
  // (time-trial auto drive, after the finish, the autopilot), so it drives as tuned.
  auto* driver = root->AddComponent<OpponentControl>();
  TuneDriver(*driver);
  if (player) driver->SetEnabled(false);
  return root;
}

GameObject* PointerTemplate(const std::string& name, const Color& color) {
  GameObject* root = GameObject::Create(name);
  root->SetActive(false);
  root->AddComponent<RacerPointer>();
  GameObject* gem = GameObject::Create("Marker", root->transform());
  gem->transform()->SetLocalEulerAngles({45, 0, 45});
  gem->AddComponent<MeshRenderer>(Primitives::Cube({0.55f, 0.55f, 0.55f}), Material::Create(color, Material::Shading::Unlit));
  return root;
}

GameObject* NameTemplate() {
  GameObject* root = GameObject::Create("RacerName");
  root->SetActive(false);
  auto* text = root->AddComponent<TextMesh>();
  text->billboard = true;
  text->characterSize = 0.9f;
  text->color = Color::Bytes(24, 28, 40);  // reads against the sky and the sand the labels float over
  root->AddComponent<RacerName>();
  return root;
}

// A flat source of its own for a jingle: it plays over the effects without cutting them.
AudioSource* JingleSource(const std::string& name, Transform* parent, const std::string& clip) {
  auto* source = GameObject::Create(name, parent)->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 0;
  source->clip = LoadGameSound(clip);
  return source;
}

// Ahead of the pole and to one side, looking back down the grid to the level's last slot,
// short of the start gantry so that nothing stands between it and the trucks.
Camera* GridCamera(const TrackScene& scene, int racers) {
  Transform* grid = scene.record->SpawnPointObj->transform();
  if (grid->childCount() == 0) return nullptr;
  Transform* back = grid->GetChild(std::clamp(racers, 1, grid->childCount()) - 1);
  Transform* pole = grid->GetChild(0);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition(pole->position() + pole->forward() * 9.0f + pole->right() * 6.0f + Vector3(0, 3.5f, 0));
  cam->transform()->LookAt(Vec3::Lerp(pole->position(), back->position(), 0.5f) + Vector3(0, 1.5f, 0));
  return cam->AddComponent<Camera>();
}

}  // namespace

void FillRaceScene(const TrackScene& scene) {
  if (!scene.root || !scene.record) return;
  TrackManager* track = scene.record;
  // The level set-up activates the track it races on.
  scene.root->SetActive(false);

  std::vector<LevelRow> levels = LoadLevelTable();
  const LevelRow* row = LevelOnScene(levels, scene.name, MenuManager::CurrentLevel);
  std::vector<TruckSettings> trucks = LoadTruckTable();

  GameObject* templates = GameObject::Create("VehicleTemplates");
  auto* loader = GameObject::Create("DataLoader")->AddComponent<DataLoader>();
  std::vector<Ref<GameObject>> opponents;
  for (const TruckSettings& truck : trucks) {
    GameObject* p = VehicleTemplate(truck, true);
    GameObject* o = VehicleTemplate(truck, false);
    p->transform()->SetParent(templates->transform());
    o->transform()->SetParent(templates->transform());
    loader->PlayerTrucks.emplace_back(p);
    opponents.emplace_back(o);
  }

  GameObject* displayObject = GameObject::Create("RaceUI");
  RaceUI* display = displayObject->AddComponent<RaceUI>();
  GameObject* sounds = GameObject::Create("SoundManager");
  sounds->AddComponent<AudioSource>()->playOnAwake = false;
  auto* soundManager = sounds->AddComponent<SoundManager>();
  soundManager->musicStart = SoundManager::MusicStart::BeforeCountdown;
  soundManager->defaultSounds.countdownSound = LoadGameSound("countdown_beep");
  soundManager->defaultSounds.startRaceSound = LoadGameSound("race_start");
  soundManager->defaultSounds.checkpointSound = LoadGameSound("checkpoint");
  soundManager->defaultSounds.speedTrapSound = LoadGameSound("speed_trap");
  soundManager->defaultSounds.lcs = JingleSource("lcs", sounds->transform(), "level_complete");
  soundManager->defaultSounds.lf = JingleSource("lf", sounds->transform(), "level_failed");

  GameObject* main = GameObject::Create("MainContainer");
  main->SetActive(false);
  GameObject* directorObject = GameObject::Create("RaceManager", main->transform());
  auto* director = directorObject->AddComponent<RaceManager>();
  directorObject->AddComponent<ReplayManager>();
  directorObject->AddComponent<AutopilotSwitch>();
  GameObject::Create("RankManager", main->transform())->AddComponent<RankManager>();

  director->loadRacePreferences = true;
  director->_playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
  director->playerStartRank = 100;  // cut to the racer count: the player starts at the back
  director->_aiSpawnType = RaceManager::AISpawnType::Randomized;
  if (row) {
    director->_raceType = row->raceType;
    director->aiDifficulty = row->aiDifficulty;
    director->totalLaps = row->laps;
    director->totalRacers = row->aiCount + 1;
  }
  director->timeTrialStartPoint = track->timeTrialStartPoint;
  director->initialCheckpointTime = track->initialCheckpointTime;
  if (!loader->PlayerTrucks.empty()) director->playerCar = loader->PlayerTrucks.front();
  director->opponentCars = opponents;
  director->playerPointer = PointerTemplate("PlayerPointer", Color::Bytes(60, 220, 90));
  director->opponentPointer = PointerTemplate("OpponentPointer", Color::Bytes(235, 80, 50));
  director->racerName = NameTemplate();

  auto* levelSetup = GameObject::Create("LevelManager")->AddComponent<Levelmanager>();
  levelSetup->MainContainer = main;
  levelSetup->RaceMObj = director;
  levelSetup->AllMyTracks.resize(levels.size());
  for (size_t k = 0; k < levels.size(); ++k) {
    if (levels[k].sceneName == scene.name && levels[k].level >= 1 && static_cast<size_t>(levels[k].level) <= levels.size()) {
      levelSetup->AllMyTracks[static_cast<size_t>(levels[k].level - 1)] = track;
    }
  }
  if (levels.empty()) levelSetup->AllMyTracks.emplace_back(track);
  // The minimap's view: set up per track here, drawn once the race display shows it.
  GameObject* mini = GameObject::Create("MiniMapCamera");
  mini->transform()->SetEulerAngles({90, 0, 0});
  auto* miniCamera = mini->AddComponent<Camera>();
  miniCamera->orthographic = true;
  miniCamera->SetEnabled(false);
  levelSetup->MiniCamera = miniCamera;
  BuildRaceDisplay(*display, miniCamera);
  levelSetup->skyBoxes.push_back({track->skyColor, track->horizonColor, RenderSettings::Current().skyGroundColor});

  FillRaceSounds(*soundManager);
  BuildRaceDriving(scene, GridCamera(scene, director->totalRacers), miniCamera);
  // The race preferences are read later, when the race starts; these are only the scene's own defaults.
  Log::Info(Str("Race scene ", scene.name, " built (scene defaults: ", RaceTypeName(director->_raceType), ", ",
                director->totalRacers, " racers, ", director->totalLaps, " laps)."));
}

}  // namespace dm::content

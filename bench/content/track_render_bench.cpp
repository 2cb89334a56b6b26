// Draws every race track through the OpenGL renderer (Mesa's software rasteriser when there is
// no GPU) with a chase camera going round the lap, and counts the triangles in view. With
// --shots DIR it also writes the pictures in docs/: three tracks and the six trucks.
// The closing line is the slowest track's average frame time.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "content/track/race_scenes.h"
#include "content/track/track_layout.h"
#include "content/truck/truck_builder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "content/track/mesh_convert.h"
#include "engine/render/renderer.h"

namespace {

using namespace dm;
using namespace dm::content;

// Renders scenes in a 640x360 window and times them. main opens the window and installs the
// renderer before any scene is built, takes the optional pictures, then times one lap of each
// track and keeps the slowest. TimeTrack, TrackShot and TruckShot each clear the engine's scene,
// build their own with a camera, and draw it through RenderFrame. The engine, the renderer and the
// scene are shared global state, so these steps must run one after another.
Camera* MakeCamera(float fov = 60) {
  GameObject* go = GameObject::Create("MainCamera");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<Camera>();
  cam->fieldOfView = fov;
  cam->farClipPlane = 1500;
  return cam;
}

void Place(Camera* cam, const Vector3& at, const Vector3& lookAt) {
  cam->transform()->SetPosition(at);
  cam->transform()->LookAt(lookAt);
}

// The game advances by a fixed 1/60 s however long the drawing takes, so slow and fast machines
// cover the same game time. The result is real time in milliseconds, event pumping and buffer swap
// included.
double RenderFrame(SdlWindow* window) {
  auto t0 = std::chrono::steady_clock::now();
  window->PumpEvents();
  Engine::Get().Frame(1.0 / 60.0);
  window->SwapBuffers();
  glFinish();  // the software renderer works lazily: count the drawing, not just the calls
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Shot(SdlWindow* window, const std::string& file) {
  // A few frames first so every mesh is uploaded and the particles have settled.
  for (int i = 0; i < 3; ++i) RenderFrame(window);
  // The request has to come before a frame is drawn, hence one more RenderFrame after it.
  Renderer::Current()->RequestScreenshot(file);
  RenderFrame(window);
}

// averageMs and worstMs leave out the first three frames; mostTriangles covers all of them. A
// track that could not be built keeps the zeros.
struct TrackTiming {
  std::string name;
  double averageMs = 0, worstMs = 0;
  int mostTriangles = 0;
};

// The chase view of a truck driving the centre line, FRAMES positions round the lap.
TrackTiming TimeTrack(SdlWindow* window, const std::string& name, int frames) {
  Engine::Get().DestroySceneObjects();
  TrackTiming t{name};
  TrackScene scene = BuildRaceScene(name);
  const TrackGeometry* g = TrackGeometryFor(name);
  if (!scene.root || !g) return t;
  std::vector<TruckSettings> trucks = LoadTruckTable();
  TruckBuildOptions opt;
  opt.sounds = false;
  Transform* grid = scene.record->SpawnPointObj->transform();
  for (int i = 0; i < 6 && i < grid->childCount(); ++i) {
    // The index wraps, so a table of fewer than six trucks fills the grid with repeats.
    BuildTruck(trucks[i % trucks.size()], grid->GetChild(i)->position(), grid->GetChild(i)->rotation(), opt);
  }
  Camera* cam = MakeCamera();
  double sum = 0;
  for (int f = 0; f < frames; ++f) {
    // Positions are evenly spaced and start 80 before the line's zero, so At must accept negative
    // distances. On a line of length 800 with 240 frames, f = 0 gives -80, f = 120 gives 320 and f
    // = 239 about 717.
    float d = g->line.Length() * f / frames - 80;
    LinePoint p = g->line.At(d);
    Place(cam, p.position - p.forward * 7.0f + Vector3(0, 3.2f, 0), p.position + p.forward * 10.0f + Vector3(0, 1, 0));
    double ms = RenderFrame(window);
    if (f >= 3) {  // the first frames upload the meshes
      sum += ms;
      t.worstMs = std::max(t.worstMs, ms);
    }
    t.mostTriangles = std::max(t.mostTriangles, Renderer::Current()->stats().triangles);
  }
  // Divides by the frames actually summed: 240 frames give 237 samples.
  t.averageMs = sum / std::max(1, frames - 3);
  return t;
}

// DISTANCE is the camera's place along the centre line, SIDE its offset to the right (negative is
// left), HEIGHT its rise, and AHEAD how much farther along the line it looks.
void TrackShot(SdlWindow* window, const std::string& name, float distance, float side, float height, float ahead,
               const std::string& file) {
  Engine::Get().DestroySceneObjects();
  TrackScene scene = BuildRaceScene(name);
  const TrackGeometry* g = TrackGeometryFor(name);
  std::vector<TruckSettings> trucks = LoadTruckTable();
  TruckBuildOptions opt;
  opt.sounds = false;
  // A few trucks strung out along the road ahead of the camera.
  for (int i = 0; i < 4; ++i) {
    // With distance 250 and ahead 60 the trucks stand at 274, 286, 298 and 310.
    LinePoint p = g->line.At(distance + ahead * 0.4f + i * 12.0f);
    Vector3 at = p.position + p.right * ((i & 1) ? 2.5f : -2.5f);
    // Taking every second row varies the trucks: a table of six gives rows 1, 3, 5 and, wrapped
    // round, 1 again.
    BuildTruck(trucks[(i * 2 + 1) % trucks.size()], at, Quat::LookRotation(p.forward), opt);
  }
  LinePoint p = g->line.At(distance);
  LinePoint look = g->line.At(distance + ahead);
  Camera* cam = MakeCamera(55);
  Place(cam, p.position + p.right * side + Vector3(0, height, 0), look.position + Vector3(0, 2, 0));
  (void)scene;
  Shot(window, file);
}

void TruckShot(SdlWindow* window, const TruckSettings& truck, const std::string& file) {
  Engine::Get().DestroySceneObjects();
  // Showroom: a plain floor under a sun, the truck seen from its front three-quarter.
  RenderSettings::Current().fog = false;
  RenderSettings::Current().skyTopColor = Color::Bytes(70, 90, 120);
  RenderSettings::Current().skyHorizonColor = Color::Bytes(200, 205, 215);
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({45, 300, 0});
  sun->AddComponent<Light>();
  GameObject* floor = GameObject::Create("Floor");
  MeshData plate;
  plate.AddQuad({-30, 0, -30}, {-30, 0, 30}, {30, 0, 30}, {30, 0, -30}, Color::Bytes(120, 120, 126));
  floor->AddComponent<MeshRenderer>(ToMesh({&plate}, "Floor"), TrackMaterial("Floor"));
  TruckBuildOptions opt;
  opt.sounds = false;
  BuildTruck(truck, Vector3(0), Quat::Euler(0, 0, 0), opt);
  Camera* cam = MakeCamera(40);
  Place(cam, Vector3(6.5f, 2.6f, 7.5f), Vector3(0, 1.0f, 0));
  Shot(window, file);
}

}  // namespace

int main(int argc, char** argv) {
  std::string shots;
  int frames = 240;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) shots = argv[++i];
    // At least 10, so seven or more frames remain once TimeTrack skips its first three.
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
  }
  Log::SetEcho(false);
  EngineConfig config;
  config.headless = false;
  Engine::Init(config);
  WindowSettings ws;
  ws.width = 640;
  ws.height = 360;
  ws.vsync = false;
  ws.resizable = false;
  SdlWindow* window = SdlWindow::Open(ws);
  // The renderer is tried only once a window is open, because OpenGL calls need a context.
  if (!window || !Renderer::InstallOpenGl()) {
    std::printf("no OpenGL 3.3 window could be opened; nothing measured\n");
    return 1;
  }
  // Echo is off, so the renderer's line is fetched from the log history; rfind at position 0 tests
  // for the prefix.
  for (const Log::Line& l : Log::History()) {
    if (l.text.rfind("Renderer: ", 0) == 0) std::printf("%s\n", l.text.c_str());
  }
  if (!shots.empty()) {
    TrackShot(window, "Crossover", 250, 16, 11, 60, shots + "/track_crossover.png");
    TrackShot(window, "RedCanyon", 700, -14, 8, 70, shots + "/track_redcanyon.png");
    TrackShot(window, "HarbourLoop", 420, 12, 6, 60, shots + "/track_harbourloop.png");
    for (const TruckSettings& t : LoadTruckTable()) {
      std::string lower = t.resourceName;
      // tolower is undefined for most negative values, which a plain char may hold, hence the
      // cast.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      TruckShot(window, t, shots + "/truck_" + lower + ".png");
    }
  }
  TrackTiming slowest;
  std::printf("%-12s %10s %10s %12s\n", "track", "avg ms", "worst ms", "tris in view");
  for (const std::string& name : ListTrackLayouts()) {
    TrackTiming t = TimeTrack(window, name, frames);
    std::printf("%-12s %10.2f %10.2f %12d\n", t.name.c_str(), t.averageMs, t.worstMs, t.mostTriangles);
    if (t.averageMs > slowest.averageMs) slowest = t;
  }
  // Taken down from the inside out: the objects go while the renderer is still installed, and the
  // renderer while its window is still open.
  Engine::Get().DestroySceneObjects();
  Renderer::Uninstall();
  SdlWindow::Close();
  Engine::Shutdown();
  // An average of 20 ms prints as 50 fps; the 0.01 floor avoids dividing by zero when no track was
  // timed.
  std::printf("slowest track at 640x360 on this renderer: %.2f ms per frame (%.0f fps), %s\n", slowest.averageMs,
              1000.0 / std::max(0.01, slowest.averageMs), slowest.name.c_str());
  return 0;
}

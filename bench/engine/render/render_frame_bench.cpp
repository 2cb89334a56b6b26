// Frame cost of a race-like scene of about 20,000 triangles with a full race display at
// 1280x720, drawn by the OpenGL renderer (Mesa's software renderer without a display).
// `render_frame_bench --screenshot FILE` writes one frame of the scene instead.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench_hud.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skid_marks.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"

namespace {

using namespace dm;

// Builds a fixed race scene in code, draws it through the engine and reports the frame rate. The
// window comes first, since the renderer needs its GL context, then engine, renderer, glyph atlas
// and scene. Each frame moves the chase camera, runs one engine frame and waits for the drawing to
// finish. The glyph atlas is shared with the race display, and the triangle total grows as objects
// are added.
bench::GlyphAtlas gGlyphs;
// Counts only meshes placed through Add; labels, dust and skid marks are not in it.
int gSceneTriangles = 0;

MeshRenderer* Add(const std::string& name, MeshPtr mesh, MaterialPtr material, const Vector3& pos,
                  const Vector3& euler = {0, 0, 0}, Transform* parent = nullptr) {
  auto* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(pos);
  go->transform()->SetLocalEulerAngles(euler);
  // Read before the mesh is moved into the component below.
  gSceneTriangles += mesh->triangleCount();
  return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// Makes a flat ring from pairs of inner and outer vertices. The first pair is repeated at the end,
// so the texture coordinate can run on instead of jumping back: 160 segments give 161 pairs and
// 320 triangles.
MeshPtr RingRoad(float radius, float width, int segments) {
  auto m = Mesh::Create("Road");
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> idx;
  for (int i = 0; i <= segments; ++i) {
    const float a = static_cast<float>(i) / segments * 2 * Maths::PI;
    const Vector3 d{std::sin(a), 0, std::cos(a)};
    // Raised by 0.02 so that the road does not flicker against the ground at height 0.
    v.push_back(d * (radius - width / 2) + Vector3(0, 0.02f, 0));
    v.push_back(d * (radius + width / 2) + Vector3(0, 0.02f, 0));
    uv.push_back({0, i * 0.5f});
    uv.push_back({1, i * 0.5f});
  }
  for (int i = 0; i < segments; ++i) {
    // a and b are the inner and outer vertex of this pair, c and d those of the next; both
    // triangles wind the same way.
    const std::uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
    idx.insert(idx.end(), {a, c, b, b, c, d});
  }
  m->SetVertices(std::move(v));
  m->SetUV(std::move(uv));
  m->SetTriangles(std::move(idx));
  m->RecalculateNormals();
  return m;
}

// Integer division picks the cell: with 4 cells, pixel (20, 0) is in column 1, row 0, an odd sum,
// and gets colour A; (20, 20) sums to 2 and gets B.
TexturePtr Checker(const Color& a, const Color& b, int cells) {
  auto t = Texture::Create(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) t->SetPixel(x, y, ((x * cells / 64) + (y * cells / 64)) % 2 ? a : b);
  t->filter = Texture::Filter::Trilinear;
  t->Apply();
  return t;
}

void BuildTruck(int i, const Color& paint, float angle) {
  const float r = 60;
  auto* root = GameObject::Create("Truck" + std::to_string(i));
  root->transform()->SetPosition({std::sin(angle) * r, 0, std::cos(angle) * r});
  // Adding 90 degrees turns the truck along the track: at angle 0 it stands at z = 60 and faces
  // +x, the way growing angles move.
  root->transform()->SetEulerAngles({0, angle * Maths::Rad2Deg + 90, 0});
  Transform* t = root->transform();
  auto body = Material::Create(paint);
  auto dark = Material::Create(Color::Bytes(30, 30, 34));
  Add("Body", Primitives::Cube({2.2f, 0.9f, 4.6f}), body, {0, 1.0f, 0}, {}, t);
  Add("Cabin", Primitives::Cube({2.0f, 0.9f, 1.8f}), body, {0, 1.9f, 0.6f}, {}, t);
  for (int w = 0; w < 4; ++w) {
    // Cylinders stand upright, so a quarter turn about z lays the axle across the truck; with the
    // centre at 0.55, its radius, the wheel touches the ground.
    Add("Wheel", Primitives::Cylinder(0.55f, 0.45f, 20), dark, {w % 2 ? 1.15f : -1.15f, 0.55f, w < 2 ? 1.5f : -1.5f},
        {0, 0, 90}, t);
  }
  auto* label = GameObject::Create("Name", t);
  label->transform()->SetLocalPosition({0, 3.2f, 0});
  auto* text = label->AddComponent<TextMesh>("Racer " + std::to_string(i + 1));
  text->billboard = true;
  if (i < 3) {
    auto* dust = root->AddComponent<ParticleSystem>();
    dust->startColor = Color::Bytes(170, 150, 120, 160);
    // Same colour with zero alpha, so the dust fades out instead of vanishing.
    dust->endColor = Color::Bytes(170, 150, 120, 0);
    dust->startSize = {0.8f, 1.6f};
    dust->endSizeScale = 2.5f;
    dust->startSpeed = {0.5f, 2};
    dust->startLifetime = {1.5f, 2.5f};
    dust->emissionRate = 40;
    dust->coneAngle = 40;
  }
}

// Everything is placed by formula, so each run draws the same scene.
void BuildScene() {
  RenderSettings::Reset();
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogStartDistance = 60;
  RenderSettings::Current().fogEndDistance = 260;
  auto* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>();

  Add("Ground", Primitives::Plane(400, 400, 30), [] {
    auto m = Material::Create(Color::Bytes(150, 140, 110));
    m->mainTexture = Checker(Color::Bytes(210, 200, 170), Color::Bytes(190, 180, 150), 4);
    // 40 repeats over 400 units make each repeat 10 units, and each of its 4 cells 2.5.
    m->mainTextureScale = {40, 40};
    return m;
  }(), {0, 0, 0});
  Add("Road", RingRoad(60, 12, 160), Material::Create(Color::Bytes(70, 70, 76)), {0, 0, 0});
  auto barrier = Material::Create(Color::Bytes(220, 40, 40));
  auto barrier2 = Material::Create(Color::White());
  for (int i = 0; i < 120; ++i) {
    const float a = static_cast<float>(i) / 120 * 2 * Maths::PI;
    // The road spans radius 54 to 66, so both barrier rings stand 1.5 beyond its edges.
    for (float r : {52.5f, 67.5f}) {
      Add("Barrier", Primitives::Cube({0.4f, 0.8f, 2.8f}), i % 2 ? barrier : barrier2,
          {std::sin(a) * r, 0.4f, std::cos(a) * r}, {0, a * Maths::Rad2Deg, 0});
    }
  }
  const Color paints[10] = {Color::Bytes(230, 60, 40),  Color::Bytes(40, 120, 230), Color::Bytes(250, 200, 40),
                            Color::Bytes(40, 180, 90),  Color::Bytes(240, 240, 240), Color::Bytes(150, 60, 200),
                            Color::Bytes(250, 120, 30), Color::Bytes(30, 30, 30),    Color::Bytes(0, 170, 170),
                            Color::Bytes(200, 30, 120)};
  // Trucks sit 0.11 radians apart, about 6.6 units along the road, which leaves room for bodies
  // 4.6 long.
  for (int i = 0; i < 10; ++i) BuildTruck(i, paints[i], 0.08f + i * 0.11f);
  auto trunk = Material::Create(Color::Bytes(110, 80, 50));
  auto leaves = Material::Create(Color::Bytes(60, 130, 50));
  for (int i = 0; i < 56; ++i) {
    // Turning by the golden angle spreads the trees round without visible spokes, while the
    // remainder varies the radius from 85 to 144; tree 2 gets 85 + 74 % 60 = 99.
    const float a = i * 2.39996f, r = 85 + (i * 37 % 60);
    const Vector3 p{std::sin(a) * r, 0, std::cos(a) * r};
    Add("Trunk", Primitives::Cylinder(0.4f, 3, 8), trunk, p + Vector3(0, 1.5f, 0));
    Add("Crown", Primitives::Sphere(2.2f, 12, 8), leaves, p + Vector3(0, 4.5f, 0));
  }
  auto stand = Material::Create(Color::Bytes(160, 160, 170));
  for (int i = 0; i < 40; ++i) {
    // i / 20 is a whole-number division that makes two rows of 20: stand 23 is at x = -67.4, z =
    // 83.2.
    Add("Stand", Primitives::Cube({4, 1 + i % 5 * 0.6f, 3}), stand, {-80.0f + (i % 20) * 4.2f, 0.5f, 80.0f + (i / 20) * 3.2f});
  }
  auto* marks = GameObject::Create("SkidMarks")->AddComponent<SkidMarks>();
  for (int s = 0; s < 4; ++s) {
    // -1 means no earlier mark, so each of the four trails starts afresh; after that each mark is
    // given the index of the one before.
    int last = -1;
    for (int k = 0; k < 80; ++k) {
      const float a = 0.1f + s * 0.3f + k * 0.004f;
      last = marks->AddSkidMark({std::sin(a) * (58 + s), 0, std::cos(a) * (58 + s)}, Vec3::up, 0.8f, last);
    }
  }

  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 50;
  cam->farClipPlane = 400;
  auto* mapGo = GameObject::Create("MinimapCamera");
  mapGo->transform()->SetPosition({0, 150, 0});
  mapGo->transform()->SetEulerAngles({90, 0, 0});
  auto* map = mapGo->AddComponent<Camera>();
  map->orthographic = true;
  map->orthographicSize = 80;
  map->clearFlags = Camera::ClearFlags::SolidColor;
  map->backgroundColor = Color::Bytes(40, 50, 40);
  // The map camera draws into this texture, which the race display then shows as its minimap.
  map->targetTexture = Texture::CreateRenderTarget(256, 256);

  auto* hud = GameObject::Create("Canvas")->AddComponent<bench::BenchHud>();
  hud->glyphs = &gGlyphs;
  hud->minimap = map->targetTexture;
}

// The chase view circles the track behind the leading truck.
void MoveCamera() {
  Camera* cam = Camera::main();
  const float a = 0.02f + Time::time() * 0.05f;
  // The camera looks at a point 0.15 radians ahead on the ring, about 9 units.
  const Vector3 target{std::sin(a + 0.15f) * 60, 1, std::cos(a + 0.15f) * 60};
  cam->transform()->SetPosition({std::sin(a) * 60, 4, std::cos(a) * 60});
  cam->transform()->LookAt(target);
}

void Frame() {
  MoveCamera();
  // The fixed time step makes the animation depend on the number of frames, not on how fast they
  // are drawn.
  Engine::Get().Frame(1.0 / 60.0);
  glFinish();  // the software renderer works lazily: count the drawing, not just the calls
}

void BM_RaceFrame(benchmark::State& state) {
  for (auto _ : state) Frame();
  // Both counters come from the last frame drawn, not from an average.
  state.counters["draw calls"] = Renderer::Current()->stats().drawCalls;
  state.counters["triangles drawn"] = Renderer::Current()->stats().triangles;
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  std::string screenshot;
  // Stops one short of the end, as the flag needs a file name after it; a flag given last is
  // ignored and the benchmark runs.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = argv[i + 1];
  }
  WindowSettings ws;
  // Otherwise the display's refresh rate could cap the result.
  ws.vsync = false;
  ws.videoDriver = "offscreen";
  if (!SdlWindow::Open(ws)) {
    std::printf("render frame: no GL 3.3 context could be had; nothing measured\n");
    return 1;
  }
  Engine::Init({});
  // The order matters: the atlas is built only once the renderer is installed.
  if (!Renderer::InstallOpenGl() ||
      !gGlyphs.Build("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 48)) {
    std::printf("render frame: renderer or font missing; nothing measured\n");
    return 1;
  }
  BuildScene();
  // Half a second of scene time goes by first, so that one-time setup stays out of the figures and
  // dust is in the air.
  for (int i = 0; i < 30; ++i) Frame();
  if (!screenshot.empty()) {
    // The request is only noted here; the frame that follows carries it out.
    Renderer::Current()->RequestScreenshot(screenshot);
    Frame();
    std::printf("screenshot %s\n", Renderer::Current()->lastScreenshot().empty() ? "failed" : screenshot.c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // A separate run of 300 frames for the printed summary, independent of how many the benchmark
  // library chose.
  const int frames = 300;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) Frame();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const RenderStats& s = Renderer::Current()->stats();
  std::printf("render frame, %d-triangle scene + race display (%d UI quads) at 1280x720 on %s: %.1f fps, %d draw calls per frame\n",
              gSceneTriangles, s.uiQuads, reinterpret_cast<const char*>(glGetString(GL_RENDERER)), frames / seconds,
              s.drawCalls);
  // The engine goes first, while the window's GL context still exists.
  Engine::Shutdown();
  SdlWindow::Close();
  return 0;
}

// The decoration scripts: texture scrolling, camera shake, rotations, the pulsing scale,
// the staggered victory particles and the pop-up shown on enable.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine_fixture.h"
#include "motion/material_offset.h"
#include "motion/rotate.h"
#include "motion/rotate_script.h"
#include "motion/rotate_wheels.h"
#include "motion/s_camera_shake.h"
#include "motion/scale_obj.h"
#include "motion/set_pop_up.h"
#include "motion/texture_offset_mover.h"
#include "motion/win_partiles.h"

namespace dm {
namespace {

using DecorationTest = test::EngineTest;

// Runs the small motion scripts on bare objects and compares transforms, materials and active
// flags after a known stretch of simulated time. Each test attaches one or more scripts, advances
// the clock with Frames or Simulate, and reads the result back from the engine objects. Scripts
// that act when enabled are attached to an inactive object, configured, and only then switched on.
// Six frames make a tenth of a second, which is the base for the expected angles and delays.
TEST_F(DecorationTest, TextureOffsetMoverIsAtMinusOneAfterTenSecondsOnItsOwnMaterialCopy) {
  // Both renderers get this one material, so a script that wrote to the shared object would move
  // the second renderer's texture too.
  MaterialPtr shared = Material::Create();
  GameObject* road = GameObject::Create("Road");
  road->AddComponent<MeshRenderer>(nullptr, shared);
  auto* mover = road->AddComponent<TextureOffsetMover>();
  GameObject* other = GameObject::Create("Other");
  auto* otherRenderer = other->AddComponent<MeshRenderer>(nullptr, shared);
  Simulate(10);
  EXPECT_NEAR(mover->Offset.x, -1.0f, 1e-3f);
  EXPECT_EQ(mover->Offset.y, 0);
  EXPECT_EQ(road->GetComponent<MeshRenderer>()->material()->mainTextureOffset, mover->Offset);
  // Another object drawn with the same material does not scroll along.
  EXPECT_EQ(otherRenderer->material()->mainTextureOffset, Vector2(0, 0));
}

TEST_F(DecorationTest, MaterialOffsetScrollsWithGameTimeAlongTheChosenAxis) {
  for (bool alongX : {false, true}) {
    SCOPED_TRACE(alongX ? "x" : "y");
    GameObject* go = GameObject::Create("River");
    go->AddComponent<MeshRenderer>(nullptr, Material::Create());
    auto* scroll = go->AddComponent<MaterialOffset>();
    scroll->_XOffset = alongX;
    Simulate(4);
    const Vector2 offset = go->GetComponent<MeshRenderer>()->material()->mainTextureOffset;
    // The offset follows the game clock at half a unit per second, not the age of the object: the
    // second round starts about four seconds in and ends near 4, although its object is as young
    // as the first one.
    const float expected = Time::time() * 0.5f;
    EXPECT_NEAR(alongX ? offset.x : offset.y, expected, 1e-4f);
    EXPECT_EQ(alongX ? offset.y : offset.x, 0);
    // Guards against a clock that never ran, where zero would match zero.
    EXPECT_GT(expected, 1.9f);
  }
}

TEST_F(DecorationTest, AShakeEndsWithTheCameraExactlyAtItsCreationPosition) {
  GameObject* rig = GameObject::Create("Rig");
  // The rig stands away from the origin so that local and world positions differ; the logged and
  // restored position must be the local one.
  rig->transform()->SetPosition({5, 0, 5});
  GameObject* cam = GameObject::Create("Camera", rig->transform());
  cam->transform()->SetLocalPosition({0.3f, 1.7f, -4.1f});
  cam->AddComponent<S_CameraShake>();
  EXPECT_TRUE(Log::Contains("Original poisition::(0.30, 1.70, -4.10)"));
  const Vector3 rest = cam->transform()->localPosition();
  S_CameraShake::Shake(0.5f, 0.2f);
  float largest = 0;
  bool moved = false;
  // Twenty frames are a third of a second, so the half-second shake is still running at every
  // sample.
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    const float d = Vec3::Distance(cam->transform()->localPosition(), rest);
    largest = std::max(largest, d);
    moved = moved || d > 0;
  }
  EXPECT_TRUE(moved);
  // The second argument bounds the distance from rest, with a small allowance for rounding.
  EXPECT_LE(largest, 0.2f + 1e-5f);
  // A new shake replaces the running one: a long shake cut short by a short one ends with it.
  S_CameraShake::Shake(5, 0.2f);
  Frames(3);
  S_CameraShake::Shake(0.5f, 0.2f);
  // 0.3 seconds fall inside the new half-second shake and the next 0.3 pass its end, while the
  // replaced one would have had more than four seconds left.
  Simulate(0.3);
  EXPECT_NE(cam->transform()->localPosition(), rest);
  Simulate(0.3);
  // Exact equality is intended: the position is put back, so repeated shakes cannot make the
  // camera drift.
  EXPECT_EQ(cam->transform()->localPosition(), rest);
  Simulate(1);
  EXPECT_EQ(cam->transform()->localPosition(), rest) << "the long shake is not running underneath";
}

TEST_F(DecorationTest, ShakeWithoutACameraShakeInTheSceneOnlyWarns) {
  S_CameraShake::Shake(1, 1);
  EXPECT_TRUE(Log::Contains("no S_CameraShake"));
}

TEST_F(DecorationTest, SpinningScriptsTurnAtTheirRateOnGameTimeOnly) {
  GameObject* sign = GameObject::Create("Sign");
  sign->AddComponent<RotateScript>();
  GameObject* wheel = GameObject::Create("Wheel");
  wheel->AddComponent<RotateWheels>();
  Frames(1);  // Start
  const Quaternion signStart = sign->transform()->rotation();
  const Quaternion wheelStart = wheel->transform()->rotation();
  // The rates are 50 and 1300 degrees per second. The span is kept short because the angle between
  // two rotations never exceeds 180, and the wheel has already turned 130.
  Frames(6);  // 0.1 s
  EXPECT_NEAR(Quat::Angle(signStart, sign->transform()->rotation()), 5, 0.01f);
  EXPECT_NEAR(Quat::Angle(wheelStart, wheel->transform()->rotation()), 130, 0.05f);
  // An axis that stays put while the object turns is the axis of rotation.
  EXPECT_NEAR(Vec3::Distance(sign->transform()->up(), Vec3::up), 0, 1e-4f);       // about y
  EXPECT_NEAR(Vec3::Distance(wheel->transform()->right(), Vec3::right), 0, 1e-4f);  // about x
  Time::SetTimeScale(0);
  const Quaternion frozen = sign->transform()->rotation();
  Frames(30);
  EXPECT_EQ(sign->transform()->rotation(), frozen);
}

TEST_F(DecorationTest, RotateMakesOneBackwardTurnAboutXInFifteenSeconds) {
  GameObject* fan = GameObject::Create("Fan");
  fan->transform()->SetEulerAngles({10, 40, 0});
  const Quaternion start = fan->transform()->rotation();
  fan->AddComponent<Rotate>();
  // One turn in 15 seconds is 24 degrees per second, so 7.5 seconds give the half turn backwards.
  Simulate(7.5);
  const Quaternion half = Quat::Euler(10 - 180, 40, 0);
  EXPECT_LT(Quat::Angle(fan->transform()->rotation(), half), 1.0f);
  // This ends at 15.5 seconds, past the full turn. A script that kept turning would be 12 degrees
  // off, so the check also proves that it stops.
  Simulate(8);
  EXPECT_LT(Quat::Angle(fan->transform()->rotation(), start), 1e-2f);
}

TEST_F(DecorationTest, ScaleObjPulsesBetweenNinetyPercentAndFullSize) {
  GameObject* coin = GameObject::Create("Coin");
  // The z scale of 3 differs from the others to show that only x and y pulse.
  coin->transform()->SetLocalScale({1, 1, 3});
  coin->AddComponent<ScaleObj>();
  Frames(1);
  EXPECT_NEAR(coin->transform()->localScale().x, 0.9f, 0.01f);
  EXPECT_EQ(coin->transform()->localScale().z, 3);
  // One second takes the scale from one end to the other, so a full pulse lasts two.
  const float expected[] = {1.0f, 0.9f, 1.0f};
  for (float e : expected) {
    Simulate(1.0);
    EXPECT_NEAR(coin->transform()->localScale().y, e, 0.02f);
  }
}

TEST_F(DecorationTest, WinParticlesSwitchOnOneByOneThreeTenthsApart) {
  GameObject* holder = GameObject::Create("Particles");
  holder->SetActive(false);
  auto* win = holder->AddComponent<WinPartiles>();
  std::vector<GameObject*> bursts;
  for (int i = 0; i < 3; ++i) {
    bursts.push_back(GameObject::Create("Burst" + std::to_string(i)));
    bursts.back()->SetActive(false);
    win->AllParticles.push_back(bursts.back());
  }
  // Enabling starts the sequence, so the list has to be complete before this.
  holder->SetActive(true);
  auto active = [&] {
    int n = 0;
    for (GameObject* b : bursts) n += b->activeSelf();
    return n;
  };
  Frames(1);
  EXPECT_EQ(active(), 1);
  // The second burst is due at 0.3 seconds: 0.25 is too early, 0.35 is past it, and 0.65 is past
  // the third at 0.6.
  Simulate(0.25);
  EXPECT_EQ(active(), 1);
  Simulate(0.1);
  EXPECT_EQ(active(), 2);
  Simulate(0.3);
  EXPECT_EQ(active(), 3);
}

TEST_F(DecorationTest, SetPopUpShowsThePopUpOnEveryEnableWhileShowPopIsOne) {
  Prefs::DeleteAll();
  struct Case {
    bool hasKey;
    int stored;
    bool shown;
  } cases[] = {{false, 0, true}, {true, 1, true}, {true, 0, false}};
  for (const Case& c : cases) {
    if (c.hasKey) {
      Prefs::SetInt("ShowPop", c.stored);
    } else {
      Prefs::DeleteKey("ShowPop");
    }
    GameObject* popup = GameObject::Create("RatePopUp");
    popup->SetActive(false);
    GameObject* page = GameObject::Create("Page");
    // The page stays inactive until its popup pointer is set, because the script acts the moment
    // it is enabled.
    page->SetActive(false);
    page->AddComponent<SetPopUp>()->popup = popup;
    page->SetActive(true);
    EXPECT_EQ(popup->activeSelf(), c.shown);
    EXPECT_TRUE(Prefs::HasKey("ShowPop"));
    // Closed and shown again with the page.
    popup->SetActive(false);
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_EQ(popup->activeSelf(), c.shown);
  }
  // Stored preferences outlive the objects of a test, so the key is removed for whatever runs
  // next.
  Prefs::DeleteAll();
}

}  // namespace
}  // namespace dm

// The window's SDL events reach Input: keys by their layout symbol, mouse and fingers in
// bottom-left pixels, the mouse SDL makes out of a finger not counted twice, and keys let go
// when the window loses the focus. Runs on SDL's offscreen driver, no display needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/sdl_window.h"
#include "engine_fixture.h"

namespace dm {
namespace {

// Sends hand-made SDL events through an offscreen window and checks what Input reports one frame
// later. The fixture opens the window after the engine is up, connects the input system to it and
// notes its SDL id, which the builders stamp on every event. Deliver queues the events, pumps the
// window and runs a frame, in that order, so the reads after it see the new state. The window is
// closed before the engine is torn down.
class SdlInputTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WindowSettings ws;
    ws.width = 640;
    ws.height = 480;
    ws.videoDriver = "offscreen";
    window = SdlWindow::Open(ws);
    // The skip returns from SetUp at once, so the lines below do not use a null window. The test
    // body is not run, but TearDown is.
    if (!window) GTEST_SKIP() << "SDL's offscreen driver gave no window";
    InputSystem::ConnectWindow();
    windowId = SDL_GetWindowID(window->native());
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window->native(), &ww, &wh);
    // SDL gives mouse positions in window points while Input reports pixels. The expected
    // positions hold only where the two are equal.
    if (ww != window->width() || wh != window->height()) GTEST_SKIP() << "points and pixels differ here";
  }
  void TearDown() override {
    SdlWindow::Close();
    EngineTest::TearDown();
  }
  // Hands the events to the window's pump and runs a frame, as the window loop does.
  void Deliver(std::initializer_list<SDL_Event> events) {
    // SDL_PushEvent takes a non-const pointer, hence the copy. SDL copies the event into its
    // queue, so the local may go away.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    window->PumpEvents();
    Frames(1);
  }
  SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  }
  SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId;
    // 0 stands for an ordinary mouse here. Passing SDL_TOUCH_MOUSEID marks the event as one that
    // SDL derived from a finger.
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.windowID = windowId;
    e.tfinger.fingerId = id;
    // Finger positions are fractions of the window from 0 to 1, measured from the top left, unlike
    // the mouse's whole points.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  SdlWindow* window = nullptr;
  Uint32 windowId = 0;
};

TEST_F(SdlInputTest, KeysFollowTheirSymbols) {
  Deliver({Key(SDL_KEYDOWN, SDLK_LSHIFT), Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYDOWN, SDLK_AC_BACK)});
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the phone's back key";
  Deliver({Key(SDL_KEYDOWN, SDLK_a, 1)});
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A)) << "key repeat is not a new press";
  Deliver({Key(SDL_KEYUP, SDLK_LSHIFT)});
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
  // A got no key-up, so it is still held and can serve for the focus check below.
  EXPECT_TRUE(Input::GetKey(KeyCode::A));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = windowId;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up is sent for A: the focus event alone has to release it.
  Deliver({focus});
  EXPECT_FALSE(Input::GetKey(KeyCode::A)) << "no key stays held while another window has the focus";
}

TEST_F(SdlInputTest, MouseAndFingersInBottomLeftPixels) {
  Deliver({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 80)});
  // SDL counts y from the top and Input from the bottom: 480 - 80 = 400.
  EXPECT_EQ(Input::mousePosition(), (Vector3{100, 400, 0}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1) << "the mouse acts as finger 0";
  Deliver({MouseButton(SDL_MOUSEBUTTONUP, 100, 80)});
  // One more frame clears the touch that the mouse has just ended, so the finger below starts from
  // none.
  Frames(1);

  Deliver({Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f), MouseButton(SDL_MOUSEBUTTONDOWN, 160, 360, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(Input::touchCount(), 1) << "the mouse SDL makes of the finger adds no second touch";
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0) << "SDL's finger ids become small ones";
  EXPECT_EQ(t.phase, TouchPhase::Began);
  // 0.25 of 640 is 160. 0.75 of 480 is 360 from the top, which is 120 from the bottom.
  EXPECT_EQ(t.position, (Vector2{160, 120}));
  Deliver({Finger(SDL_FINGERMOTION, 77, 0.5f, 0.75f)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // x goes from 160 to 0.5 * 640 = 320 and y stays, so the movement is (160, 0).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{160, 0}));
  Deliver({Finger(SDL_FINGERUP, 77, 0.5f, 0.75f)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace dm

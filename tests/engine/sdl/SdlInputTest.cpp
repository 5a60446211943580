// SDL events to engine input: pointer positions flipped to a bottom-left origin and scaled for
// hi-DPI, the first finger only, key and gamepad names, and background pushed and popped in
// balance.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlTestEvents.h"

using engine::Runtime;
using namespace testsupport;
using engine::Vector2;
using engine::sdl::SdlInput;

namespace {

// A 1280x720 window on a screen with two pixels per window unit.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { input.SetGeometry({640, 360}, {1280, 720}); }

    void Send(const SDL_Event& e) { input.Handle(e, rt); }

    Runtime rt;
    SdlInput input;
};

TEST_F(SdlInputTest, MouseButtonsAreThePointerWithYFlippedAndHiDpiScaled) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().PointerDown());
    EXPECT_EQ(rt.input().PointerPosition(), (Vector2{200, 620}));

    Send(MouseMotion(300, 350));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().PointerHeld());
    EXPECT_EQ(rt.input().PointerPosition(), (Vector2{600, 20}));

    Send(MouseButton(SDL_MOUSEBUTTONUP, 0, 0));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().PointerUp());
    EXPECT_EQ(rt.input().PointerPosition(), (Vector2{0, 720}));
}

TEST_F(SdlInputTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    rt.RunFrames(1);
    EXPECT_FALSE(rt.input().PointerDown());
    EXPECT_FALSE(rt.input().PointerHeld());
}

TEST_F(SdlInputTest, OnlyTheFirstFingerDrivesThePointer) {
    Send(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));  // a second finger changes nothing
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().PointerDown());
    EXPECT_EQ(rt.input().PointerPosition(), (Vector2{320, 540}));

    Send(Finger(SDL_FINGERMOTION, 2, 0.9f, 0.9f));
    Send(Finger(SDL_FINGERUP, 2, 0.9f, 0.9f));
    Send(Finger(SDL_FINGERMOTION, 1, 0.5f, 1.0f));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().PointerHeld());
    EXPECT_EQ(rt.input().PointerPosition(), (Vector2{640, 0}));

    Send(Finger(SDL_FINGERUP, 1, 0.5f, 1.0f));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().PointerUp());

    // Once it is lifted, the next finger down is the pointer.
    Send(Finger(SDL_FINGERDOWN, 2, 0.0f, 0.0f));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().PointerDown());
    EXPECT_EQ(rt.input().PointerPosition(), (Vector2{0, 720}));
}

TEST_F(SdlInputTest, KeysAndGamepadButtonsHaveTheGamesNames) {
    const struct {
        SDL_Event down;
        SDL_Event up;
        const char* name;
    } cases[] = {
        {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE), "back"},
        {Key(SDL_KEYDOWN, SDLK_AC_BACK), Key(SDL_KEYUP, SDLK_AC_BACK), "back"},
        {Key(SDL_KEYDOWN, SDLK_BACKSPACE), Key(SDL_KEYUP, SDLK_BACKSPACE), "backspace"},
        {Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYUP, SDLK_SPACE), "space"},
        {Key(SDL_KEYDOWN, SDLK_RETURN), Key(SDL_KEYUP, SDLK_RETURN), "enter"},
        {Key(SDL_KEYDOWN, SDLK_LEFT), Key(SDL_KEYUP, SDLK_LEFT), "left"},
        {Key(SDL_KEYDOWN, SDLK_DOWN), Key(SDL_KEYUP, SDLK_DOWN), "down"},
        {Key(SDL_KEYDOWN, SDLK_r), Key(SDL_KEYUP, SDLK_r), "r"},
        {Key(SDL_KEYDOWN, SDLK_z), Key(SDL_KEYUP, SDLK_z), "z"},
        {Key(SDL_KEYDOWN, SDLK_0), Key(SDL_KEYUP, SDLK_0), "0"},
        {Key(SDL_KEYDOWN, SDLK_9), Key(SDL_KEYUP, SDLK_9), "9"},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
         PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), "gamepad_a"},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
         PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), "gamepad_b"},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
         PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), "gamepad_rb"},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
         PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START), "gamepad_start"},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
         PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT), "gamepad_left"},
        {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000), PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1000), "gamepad_lt"},
        {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), "gamepad_rt"},
        // The left stick past a quarter of its travel, each way a key; its y grows downwards.
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -9000), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -7000), "gamepad_stick_left"},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 100), "gamepad_stick_right"},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -20000), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0), "gamepad_stick_up"},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 9000), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -100), "gamepad_stick_down"},
    };
    for (const auto& c : cases) {
        Send(c.down);
        rt.RunFrames(1);
        EXPECT_TRUE(rt.input().KeyDown(c.name)) << c.name;
        Send(c.up);
        rt.RunFrames(1);
        EXPECT_FALSE(rt.input().KeyHeld(c.name)) << c.name;
    }
}

TEST_F(SdlInputTest, RepeatsAndShallowTriggersPressNothing) {
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    rt.RunFrames(1);
    Send(Key(SDL_KEYUP, SDLK_SPACE));
    Send(Key(SDL_KEYDOWN, SDLK_SPACE, 1));  // the OS repeating a key held earlier
    rt.RunFrames(2);
    EXPECT_FALSE(rt.input().KeyHeld("space"));

    Send(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 12000));
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 7000));  // the stick within its first quarter
    rt.RunFrames(1);
    EXPECT_FALSE(rt.input().KeyHeld("gamepad_lt"));
    EXPECT_FALSE(rt.input().KeyHeld("gamepad_stick_right"));
    // Moving within the pressed half does not press again.
    Send(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000));
    rt.RunFrames(1);
    Send(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().KeyHeld("gamepad_lt"));
    EXPECT_FALSE(rt.input().KeyDown("gamepad_lt"));

    Send(Key(SDL_KEYDOWN, SDLK_F5));  // a key the game has no name for
    rt.RunFrames(1);
}

TEST_F(SdlInputTest, MinimisingPushesOneBackgroundAndRestoringPopsOnlyThat) {
    // Minimising sends several events; the game goes to the background once.
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    Send(Window(SDL_WINDOWEVENT_HIDDEN));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.InBackground());
    EXPECT_TRUE(input.HoldsBackground());

    // An ad card goes up meanwhile; restoring the window must not end its background.
    rt.PushBackground();
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    Send(Window(SDL_WINDOWEVENT_SHOWN));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.InBackground());
    rt.PopBackground();
    rt.RunFrames(1);
    EXPECT_FALSE(rt.InBackground());

    // Shown or restored without having been minimised pops nothing.
    rt.PushBackground();
    Send(Window(SDL_WINDOWEVENT_SHOWN));
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.InBackground());
    rt.PopBackground();

    // A phone's lifecycle events count the same way.
    SDL_Event willHide{};
    willHide.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event back{};
    back.type = SDL_APP_DIDENTERFOREGROUND;
    Send(willHide);
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.InBackground());
    Send(back);
    rt.RunFrames(1);
    EXPECT_FALSE(rt.InBackground());
}

TEST(SdlInputQuitTest, ClosingTheWindowOrAQuitEventQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& e : {Window(SDL_WINDOWEVENT_CLOSE), quit}) {
        Runtime rt;
        SdlInput input;
        input.Handle(e, rt);
        EXPECT_TRUE(rt.QuitRequested()) << e.type;
    }
}

TEST_F(SdlInputTest, LosingFocusWhileHeldReleasesThePointer) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    rt.RunFrames(1);
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    rt.RunFrames(1);
    EXPECT_TRUE(rt.input().PointerUp());
    EXPECT_FALSE(rt.input().PointerHeld());
}

}  // namespace

// F11 switches the window itself between full screen and a window, and presses nothing in the
// game (so it also works while an ad card holds the game).
TEST_F(SdlInputTest, F11SwitchesTheWindowAndReachesNoGameKey) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("f11", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const auto fullscreen = [window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; };
    SDL_Event down = Key(SDL_KEYDOWN, SDLK_F11);
    down.key.windowID = SDL_GetWindowID(window);
    SDL_Event up = Key(SDL_KEYUP, SDLK_F11);
    up.key.windowID = down.key.windowID;

    EXPECT_FALSE(fullscreen());
    Send(down);
    Send(up);
    rt.RunFrames(1);
    EXPECT_TRUE(fullscreen());
    Send(down);
    Send(up);
    rt.RunFrames(1);
    EXPECT_FALSE(fullscreen()) << "the second press gives the window back";
    EXPECT_TRUE(SdlInput::KeyName(SDLK_F11).empty());

    // No window with that id (headless): nothing happens.
    EXPECT_FALSE(SdlInput::ToggleFullscreen(0));
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

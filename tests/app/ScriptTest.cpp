// Parsing automation scripts: every line checked up front, errors name the file and line.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/Script.h"
#include "engine/Runtime.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlTestEvents.h"

namespace {

using app::ParseScript;
using app::ScriptOp;

// The script mixes comments, a blank line and commands of different shapes, so that each field of
// a parsed command is filled by at least one of them.
TEST(ScriptTest, ParsesCommandsCommentsAndTheRestOfTheLine) {
    const auto result = ParseScript(
        "# setup\n"
        "\n"
        "await ScreenMenu 2   # wait for the menu\n"
        "expect-text ScreenMenu/tmpTitle Armory  Range\n"
        "drag 10 20 30 40 0.5\n"
        "network off\n"
        "set-pref step 5\n"
        "quit\n",
        "s.txt");
    ASSERT_TRUE(result.error.empty()) << result.error;
    // Eight lines give six commands, since the comment and the blank line yield none. Being an
    // ASSERT, it ends the test before the indexing below could run past the end.
    ASSERT_EQ(result.commands.size(), 6u);
    EXPECT_EQ(result.commands[0].op, ScriptOp::Await);
    EXPECT_EQ(result.commands[0].line, 3);
    EXPECT_EQ(result.commands[0].path, "ScreenMenu");
    // The trailing comment and the spaces before it are cut off, which leaves 2 as the last
    // argument.
    EXPECT_DOUBLE_EQ(result.commands[0].numbers[0], 2.0);
    EXPECT_EQ(result.commands[1].rest, "Armory  Range") << "inner spaces of a text are kept";
    EXPECT_EQ(result.commands[2].numbers, (std::vector<double>{10, 20, 30, 40, 0.5}));
    EXPECT_FALSE(result.commands[3].flag);
    // The value is kept as text at this stage and the key is not part of it.
    EXPECT_EQ(result.commands[4].rest, "5");
}

// Both pointers refer to string literals, which last for the whole program, so the cases can be
// copied and kept by the test framework.
struct BadScript {
    const char* text;
    const char* error;
};

class ScriptRejects : public ::testing::TestWithParam<BadScript> {};

// Parsing is all or nothing: a script whose first line is good and whose second is bad, such as
// "tap a" then "fly away", gives no commands at all, so no half of it can be run by mistake. The
// error is compared whole, wording included.
TEST_P(ScriptRejects, NamingTheFileAndLine) {
    const auto result = ParseScript(GetParam().text, "bad.txt");
    EXPECT_TRUE(result.commands.empty());
    EXPECT_EQ(result.error, GetParam().error);
}

// Some cases differ in a way that is easy to miss. 1e300 is a valid number and is refused by the
// limits on durations and points, while the long frame count has its own limit of 1000000000.
// "nan" has to be refused as a number, because comparisons with it are false and it would slip
// past range checks. "Back" shows that key names are case-sensitive. A new key name changes the
// list in both key errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRejects,
    ::testing::Values(
        BadScript{"tap a\nfly away\n", "bad.txt:2: unknown command 'fly'"},
        BadScript{"wait soon\n", "bad.txt:1: 'soon' is not a number"},
        BadScript{"frames 2.5\n", "bad.txt:1: '2.5' is not a whole number of frames"},
        BadScript{"tap\n", "bad.txt:1: tap is missing an argument"},
        BadScript{"quit now\n", "bad.txt:1: quit takes no more arguments, got 'now'"},
        BadScript{"network maybe\n", "bad.txt:1: network takes on or off, not 'maybe'"},
        BadScript{"expect-text a\n", "bad.txt:1: expect-text needs a value after its other arguments"},
        BadScript{"wait -1\n", "bad.txt:1: a duration cannot be negative"},
        BadScript{"frames 555555555555555555555555555555555555555555553\n",
                  "bad.txt:1: '555555555555555555555555555555555555555555553' is more frames than a script can run "
                  "(at most 1000000000)"},
        BadScript{"hold ScreenNormalModeSimulator/btnShoot 1e300\n",
                  "bad.txt:1: a duration cannot be longer than 1000000 seconds"},
        BadScript{"tapxy 1e300 10\n", "bad.txt:1: a point must lie within 1000000 pixels of the screen"},
        BadScript{"wait nan\n", "bad.txt:1: 'nan' is not a number"},
        BadScript{"key back\nkey bakc\n",
                  "bad.txt:2: unknown key 'bakc'; the keys are back, backspace, space, enter, left, right, "
                  "up, down, a to z, 0 to 9, gamepad_a, gamepad_b, gamepad_x, gamepad_y, gamepad_lb, gamepad_rb, "
                  "gamepad_lt, gamepad_rt, gamepad_start, gamepad_up, gamepad_down, gamepad_left, "
                  "gamepad_right, gamepad_stick_left, gamepad_stick_right, gamepad_stick_up, gamepad_stick_down"},
        BadScript{"key Back\n",
                  "bad.txt:1: unknown key 'Back'; the keys are back, backspace, space, enter, "
                  "left, right, up, down, a to z, 0 to 9, gamepad_a, gamepad_b, gamepad_x, "
                  "gamepad_y, gamepad_lb, gamepad_rb, gamepad_lt, gamepad_rt, "
                  "gamepad_start, gamepad_up, gamepad_down, gamepad_left, "
                  "gamepad_right, gamepad_stick_left, gamepad_stick_right, gamepad_stick_up, gamepad_stick_down"}));

// `key` takes exactly the names the input layer gives the game from a keyboard or controller:
// a name missing here could not be scripted, a name only here would press what no device can.
TEST(ScriptTest, KeyNamesAreTheNamesTheInputLayerReports) {
    // A set, because different codes may give the same name and the comparison below is about
    // names alone.
    std::set<std::string> reported;
    auto add = [&reported](std::string_view name) {
        // An empty name stands for a code that the input layer does not report, and most codes are
        // of that kind.
        if (!name.empty()) {
            reported.emplace(name);
        }
    };
    // SDL uses the character itself as the keycode for keys that print one, so the ASCII range
    // covers letters, digits, space and the like.
    for (SDL_Keycode c = 0; c < 128; ++c) {
        add(engine::sdl::SdlInput::KeyName(c));
    }
    // Keys without a character, such as the arrows, have keycodes made from their scancode, far
    // outside the range above, so they need a pass of their own.
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        add(engine::sdl::SdlInput::KeyName(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(s))));
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        add(engine::sdl::SdlInput::GamepadButtonName(b));
    }
    // The triggers are axes that count as buttons past half their travel.
    for (const SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        // A new runtime and input for each trigger, so that a key still held from the one before
        // is not counted again.
        engine::Runtime rt;
        engine::sdl::SdlInput input;
        input.Handle(testsupport::PadAxis(axis, SDL_JOYSTICK_AXIS_MAX), rt);
        // The event is handled before the frame runs, and the key is asked for after it.
        rt.RunFrames(1);
        // Axis keys can be found only by asking for them by name. One with a new name would go
        // unnoticed here until it is added to this list; the same holds for the stick names below.
        for (const char* name : {"gamepad_lt", "gamepad_rt"}) {
            if (rt.input().KeyDown(name)) {
                reported.emplace(name);
            }
        }
    }
    // The left stick is four keys, one for each way past a quarter of its travel.
    for (const int value : {-SDL_JOYSTICK_AXIS_MAX / 2, SDL_JOYSTICK_AXIS_MAX / 2}) {
        for (const SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY}) {
            engine::Runtime rt;
            engine::sdl::SdlInput input;
            input.Handle(testsupport::PadAxis(axis, static_cast<Sint16>(value)), rt);
            rt.RunFrames(1);
            for (const char* name :
                 {"gamepad_stick_left", "gamepad_stick_right", "gamepad_stick_up", "gamepad_stick_down"}) {
                if (rt.input().KeyDown(name)) {
                    reported.emplace(name);
                }
            }
        }
    }
    const std::vector<std::string>& known = app::KnownKeyNames();
    EXPECT_EQ(std::set<std::string>(known.begin(), known.end()), reported);
    // The set comparison above cannot see a repeated name, as both sides drop duplicates;
    // comparing the sizes can.
    EXPECT_EQ(std::set<std::string>(known.begin(), known.end()).size(), known.size()) << "a name listed twice";

    // Puts every known name through the parser, one `key` line each, so the list and what the
    // parser accepts cannot drift apart.
    std::string script;
    for (const std::string& name : known) {
        script += "key " + name + "\n";
    }
    const auto result = ParseScript(script, "keys.txt");
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.commands.size(), known.size());
}

}  // namespace

// Parsing automation scripts: every line checked up front, errors name the file and line.
#include <gtest/gtest.h>

#include "app/Script.h"

namespace {

using app::ParseScript;
using app::ScriptOp;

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
    ASSERT_EQ(result.commands.size(), 6u);
    EXPECT_EQ(result.commands[0].op, ScriptOp::Await);
    EXPECT_EQ(result.commands[0].line, 3);
    EXPECT_EQ(result.commands[0].path, "ScreenMenu");
    EXPECT_DOUBLE_EQ(result.commands[0].numbers[0], 2.0);
    EXPECT_EQ(result.commands[1].rest, "Armory  Range") << "inner spaces of a text are kept";
    EXPECT_EQ(result.commands[2].numbers, (std::vector<double>{10, 20, 30, 40, 0.5}));
    EXPECT_FALSE(result.commands[3].flag);
    EXPECT_EQ(result.commands[4].rest, "5");
}

struct BadScript {
    const char* text;
    const char* error;
};

class ScriptRejects : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptRejects, NamingTheFileAndLine) {
    const auto result = ParseScript(GetParam().text, "bad.txt");
    EXPECT_TRUE(result.commands.empty());
    EXPECT_EQ(result.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRejects,
    ::testing::Values(BadScript{"tap a\nfly away\n", "bad.txt:2: unknown command 'fly'"},
                      BadScript{"wait soon\n", "bad.txt:1: 'soon' is not a number"},
                      BadScript{"frames 2.5\n", "bad.txt:1: '2.5' is not a whole number of frames"},
                      BadScript{"tap\n", "bad.txt:1: tap is missing an argument"},
                      BadScript{"quit now\n", "bad.txt:1: quit takes no more arguments, got 'now'"},
                      BadScript{"network maybe\n", "bad.txt:1: network takes on or off, not 'maybe'"},
                      BadScript{"expect-text a\n", "bad.txt:1: expect-text needs a value after its other arguments"},
                      BadScript{"wait -1\n", "bad.txt:1: a duration cannot be negative"},
                      BadScript{"wait nan\n", "bad.txt:1: 'nan' is not a number"}));

}  // namespace

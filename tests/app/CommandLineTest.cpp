// The command line: good flags, bad flags and what the binary says about them.
#include <gtest/gtest.h>

#include <sstream>

#include "app/App.h"
#include "app/CommandLine.h"

namespace {

// Checks argument parsing at two levels: the parser's result object on its own, and the whole
// program entry with string streams in place of stdout and stderr. A table row pairs an argument
// list with a fragment its error must contain, and both parameterised tests run on each row of
// both tables, so one new row adds two checks. The plain tests after the tables cover accepted
// values and the flags that print something and leave.
struct BadLine {
    std::vector<std::string> args;
    // Matched anywhere in the error, so the wording around the fragment can change without
    // touching the table.
    const char* mentions;
};

// The case's arguments in the test's name, as a shell would quote them.
void PrintTo(const BadLine& line, std::ostream* out) {
    // GoogleTest finds this overload through BadLine's namespace, so the two have to stay
    // together. The quotes keep an empty argument visible: --seed with an empty value prints as
    // '--seed' ''.
    for (const std::string& arg : line.args) {
        *out << "'" << arg << "' ";
    }
}

// Holds no state. It gives both test bodies and both tables one suite name, which is what makes
// each body run on each row.
class CommandLineRejects : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineRejects, WithAMessageNamingTheProblem) {
    const auto result = app::ParseCommandLine(GetParam().args);
    // A line that was wrongly accepted fails here too: its error would be empty, and no fragment
    // is found in an empty text.
    EXPECT_NE(result.error.find(GetParam().mentions), std::string::npos) << result.error;
}

// What the player sees: one line on stderr, nothing on stdout, status 2, and nothing started.
TEST_P(CommandLineRejects, TheBinarySaysItInOneLineAndExitsTwo) {
    std::ostringstream out;
    std::ostringstream err;
    // The arguments start with the first flag; there is no program name in front, unlike argv.
    EXPECT_EQ(app::Run(GetParam().args, out, err), 2);
    EXPECT_TRUE(out.str().empty()) << out.str();
    const std::string said = err.str();
    // With a start position of 0, rfind can only match at index 0, which makes this a starts-with
    // test.
    EXPECT_EQ(said.rfind("armory: ", 0), 0u) << said;
    // The first newline has to be the last character: index 9 in a message of 10. A second line
    // puts a newline earlier, and a missing one gives npos. Empty output would slip through, since
    // 0 - 1 wraps round to npos, but the prefix check above catches it.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

// The first argument becomes part of each test's full name, so the two tables need different ones.
// Among the times, 30 February has the right shape but is no real day and gets the same format
// message as a space in place of the T, while the year 4052 is answered with the accepted range.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRejects,
    ::testing::Values(BadLine{{"--frobnicate"}, "unknown option '--frobnicate'"},
                      BadLine{{"--data-dir"}, "needs a value"},
                      BadLine{{"--now", "2026-02-30T10:00"}, "YYYY-MM-DDTHH:MM"},
                      BadLine{{"--now", "2026-12-30 21:00"}, "YYYY-MM-DDTHH:MM"},
                      BadLine{{"--now", "4052-12-30T21:00"}, "from 1970 to 2200"}, BadLine{{"--seed", "-3"}, "--seed"},
                      BadLine{{"--seed=12x"}, "--seed"}, BadLine{{"--help=yes"}, "takes no value"},
                      BadLine{{"stray"}, "unknown option 'stray'"}, BadLine{{"--ad-fill", "1.5"}, "--ad-fill"},
                      BadLine{{"--ad-fill=lots"}, "--ad-fill"}, BadLine{{"--window", "100x100"}, "--window"},
                      BadLine{{"--renderer", "vulkan"}, "--renderer"}, BadLine{{"--remote-config"}, "needs a value"}));

// Every flag with its value missing, empty or out of its range, and every plain flag given one.
INSTANTIATE_TEST_SUITE_P(
    EveryFlag, CommandLineRejects,
    ::testing::Values(
        BadLine{{"--ad-fill"}, "needs a value"}, BadLine{{"--ad-fill", ""}, "--ad-fill"},
        BadLine{{"--ad-fill", "-0.1"}, "--ad-fill"}, BadLine{{"--ad-fill", "nan"}, "--ad-fill"},
        BadLine{{"--ad-fill", "1e999"}, "--ad-fill"}, BadLine{{"--remote-config", ""}, "--remote-config needs a file"},
        BadLine{{"--script"}, "needs a value"}, BadLine{{"--script", ""}, "--script needs a path"},
        BadLine{{"--content"}, "needs a value"}, BadLine{{"--content="}, "--content needs a path"},
        BadLine{{"--window"}, "needs a value"}, BadLine{{"--window", "1280x"}, "--window"},
        BadLine{{"--window", "0x0"}, "--window"}, BadLine{{"--window", "99999999999x720"}, "--window"},
        BadLine{{"--window", "1280x720x"}, "--window"}, BadLine{{"--window", "-1280x720"}, "--window"},
        BadLine{{"--renderer"}, "needs a value"}, BadLine{{"--renderer", ""}, "--renderer"},
        BadLine{{"--data-dir", ""}, "--data-dir needs a folder"}, BadLine{{"--now"}, "needs a value"},
        BadLine{{"--now", ""}, "YYYY-MM-DDTHH:MM"}, BadLine{{"--seed"}, "needs a value"},
        BadLine{{"--seed", ""}, "--seed"}, BadLine{{"--seed", "1.5"}, "--seed"},
        BadLine{{"--seed", "18446744073709551616"}, "--seed"}, BadLine{{"--monkey"}, "needs a value"},
        BadLine{{"--monkey", "7"}, "--monkey needs a seed and a number of seconds"},
        BadLine{{"--monkey", "x", "60"}, "--monkey takes a seed"}, BadLine{{"--monkey", "7", "0"}, "--monkey plays"},
        BadLine{{"--monkey", "7", "-1"}, "--monkey plays"}, BadLine{{"--monkey", "7", "nan"}, "--monkey plays"},
        BadLine{{"--monkey", "7", "inf"}, "--monkey plays"}, BadLine{{"--monkey", "7", "1e9"}, "--monkey plays"},
        BadLine{{"--monkey", "7", "60", "--script", "s.txt"}, "cannot be used together"},
        BadLine{{"--headless=1"}, "takes no value"}, BadLine{{"--offline=no"}, "takes no value"},
        BadLine{{"--notifications=x"}, "takes no value"}, BadLine{{"--showcase=1"}, "takes no value"},
        BadLine{{"--fullscreen=1"}, "takes no value"}, BadLine{{"--reset-data=1"}, "takes no value"},
        BadLine{{"--version=2"}, "takes no value"}));

TEST(CommandLineTest, TakesRandomPlayWithItsSeedAndSeconds) {
    // This seed is 2^64 - 1, the largest 64-bit unsigned value; the table above rejects the next
    // number up for --seed.
    const auto result = app::ParseCommandLine({"--headless", "--monkey", "18446744073709551615", "600.5"});
    ASSERT_TRUE(result.error.empty()) << result.error;
    // An assertion that stops the test, because the lines below dereference the optional.
    ASSERT_TRUE(result.options.monkey.has_value());
    EXPECT_EQ(result.options.monkey->seed, 18446744073709551615u);
    // Exact comparison works because 600.5 has an exact binary form.
    EXPECT_EQ(result.options.monkey->seconds, 600.5);
    // Only the first value can be attached with an equals sign here; the second still follows as
    // its own argument.
    const auto inline_ = app::ParseCommandLine({"--monkey=3", "60"});
    ASSERT_TRUE(inline_.error.empty()) << inline_.error;
    EXPECT_EQ(inline_.options.monkey->seed, 3u);
}

TEST(CommandLineTest, AcceptsBothValueForms) {
    // Mixing the two forms in one call shows that each flag consumes the right number of
    // arguments: taking one too many or too few would misread the flag after it.
    const auto result = app::ParseCommandLine({"--data-dir=/tmp/x", "--now", "2026-12-30T21:00", "--seed", "42"});
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.options.dataDir, "/tmp/x");
    EXPECT_EQ(result.options.now, "2026-12-30T21:00");
    EXPECT_EQ(result.options.seed, 42u);
}

TEST(CommandLineTest, HelpAndVersionPrintToStdoutAndBadFlagsExitTwo) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::Run({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("--data-dir"), std::string::npos);
    EXPECT_TRUE(err.str().empty());
    // The calls share one stream, so it is emptied between them; otherwise the starts-with check
    // on the version would meet the help text.
    out.str("");
    EXPECT_EQ(app::Run({"--version"}, out, err), 0);
    EXPECT_EQ(out.str().rfind("armory ", 0), 0u);
    // Emptied again, so that the check after the bad flag is about that call alone.
    out.str("");
    EXPECT_EQ(app::Run({"--bogus"}, out, err), 2);
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find("unknown option '--bogus'"), std::string::npos);
}

}  // namespace

// The command line: good flags, bad flags and what the binary says about them.
#include <gtest/gtest.h>

#include <sstream>

#include "app/App.h"
#include "app/CommandLine.h"

namespace {

struct BadLine {
    std::vector<std::string> args;
    const char* mentions;
};

class CommandLineRejects : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineRejects, WithAMessageNamingTheProblem) {
    const auto result = app::ParseCommandLine(GetParam().args);
    EXPECT_NE(result.error.find(GetParam().mentions), std::string::npos) << result.error;
}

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

TEST(CommandLineTest, AcceptsBothValueForms) {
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
    out.str("");
    EXPECT_EQ(app::Run({"--version"}, out, err), 0);
    EXPECT_EQ(out.str().rfind("armory ", 0), 0u);
    out.str("");
    EXPECT_EQ(app::Run({"--bogus"}, out, err), 2);
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find("unknown option '--bogus'"), std::string::npos);
}

}  // namespace

// The command line of `armory`: what each flag means and how a bad one is reported.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool resetData = false;
    bool fullscreen = false;
    bool showcase = false;                    // the backend's showcase scene instead of the game
    bool offline = false;                     // the stand-in services see no network
    bool notifications = false;               // print the pending notifications and exit
    std::optional<std::string> remoteConfig;  // the stand-in's remote configuration file
    std::optional<double> adFill;             // 0..1: how often the stand-in ad networks fill a request
    std::optional<std::string> script;
    std::optional<std::string> dataDir;
    std::optional<std::string> content;
    int windowWidth = 0;  // 0: the default size
    int windowHeight = 0;
    std::string renderer = "auto";   // auto, software or gpu
    std::optional<std::string> now;  // "YYYY-MM-DDTHH:MM", local time
    std::optional<std::uint64_t> seed;
    // --monkey SEED SECONDS: seeded random play for that many seconds of virtual time.
    struct Monkey {
        std::uint64_t seed = 0;
        double seconds = 0.0;
    };
    std::optional<Monkey> monkey;
};

// The longest random play --monkey takes, in seconds of virtual time: a week.
inline constexpr double kLongestMonkeySeconds = 7.0 * 24.0 * 3600.0;

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

[[nodiscard]] ParseResult ParseCommandLine(const std::vector<std::string>& args);
[[nodiscard]] std::string HelpText();
[[nodiscard]] std::string VersionText();

}  // namespace app

// Parsing and checking the command line.
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>

#include "engine/Clock.h"

namespace app {

namespace {

// Shown by --version as "armory 0.1.0".
constexpr const char* kVersion = "0.1.0";

}  // namespace

// Goes through the arguments once, from left to right, and stops at the first error. The options
// then hold only what came before it, so the caller must look at the error first. A repeated
// option takes its last value. --help does not end the pass: an unknown flag after it is still an
// error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Flags that take a value accept "--flag VALUE" and "--flag=VALUE".
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--data-dir=/a=b" gives the value "/a=b". An argument that
        // does not start with "--" is left whole and ends up as an unknown option.
        if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Taking the next argument moves the loop's own index, so the loop does not read the value
        // as a flag again. Call it at most once for each flag. Whatever follows is taken as it
        // stands: in "--data-dir --headless" the folder is "--headless". An inline value may be
        // empty, as in "--content=", which is why the path options check for that themselves.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < args.size()) {
                return args[++i];
            }
            result.error = name + " needs a value (see --help)";
            return std::nullopt;
        };
        // Refuses "--headless=0" with an error; ignoring the value would switch on what the user
        // meant to switch off.
        auto noValue = [&]() {
            if (inlineValue) {
                result.error = name + " takes no value";
                return false;
            }
            return true;
        };

        if (name == "--help" || name == "-h") {
            if (!noValue())
                return result;
            o.help = true;
        } else if (name == "--version") {
            if (!noValue())
                return result;
            o.version = true;
        } else if (name == "--headless") {
            if (!noValue())
                return result;
            o.headless = true;
        } else if (name == "--offline") {
            if (!noValue())
                return result;
            o.offline = true;
        } else if (name == "--notifications") {
            if (!noValue())
                return result;
            o.notifications = true;
        } else if (name == "--ad-fill") {
            const auto v = value();
            if (!v)
                return result;
            double rate = -1.0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), rate);
            // The end check refuses trailing text such as "0.5x". The range is written as a
            // negated test because from_chars accepts "nan", which fails every comparison and so
            // would slip past "rate < 0 || rate > 1".
            if (ec != std::errc() || end != v->data() + v->size() || !(rate >= 0.0 && rate <= 1.0)) {
                result.error = "--ad-fill takes a rate from 0 to 1, not '" + *v + "'";
                return result;
            }
            o.adFill = rate;
        } else if (name == "--remote-config") {
            const auto v = value();
            if (!v)
                return result;
            // An empty path would otherwise count as given and keep Run from falling back to the
            // file in the data folder.
            if (v->empty()) {
                result.error = "--remote-config needs a file";
                return result;
            }
            o.remoteConfig = *v;
        } else if (name == "--showcase") {
            if (!noValue())
                return result;
            o.showcase = true;
        } else if (name == "--fullscreen") {
            if (!noValue())
                return result;
            o.fullscreen = true;
        } else if (name == "--script" || name == "--content") {
            // The two paths share one branch; the flag's name picks the option that is set, and
            // also goes into the error message.
            const auto v = value();
            if (!v)
                return result;
            if (v->empty()) {
                result.error = name + " needs a path";
                return result;
            }
            (name == "--script" ? o.script : o.content) = *v;
        } else if (name == "--window") {
            const auto v = value();
            if (!v)
                return result;
            int w = 0;
            int h = 0;
            char x = 0;
            char tail = 0;
            // The fourth conversion is there to catch trailing text: "1280x720" fills exactly
            // three, "1280x720p" fills four and "1280" only one. Sizes above 16384 on either side
            // are refused as well.
            if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &tail) != 3 || x != 'x' || w < 320 || h < 180 ||
                w > 16384 || h > 16384) {
                result.error = "--window takes WIDTHxHEIGHT in pixels, at least 320x180, not '" + *v + "'";
                return result;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (name == "--renderer") {
            const auto v = value();
            if (!v)
                return result;
            // Run hands this name on to the backend's ParseRendererKind, so a new kind has to be
            // allowed here too before it can be chosen.
            if (*v != "auto" && *v != "software" && *v != "gpu") {
                result.error = "--renderer takes auto, software or gpu, not '" + *v + "'";
                return result;
            }
            o.renderer = *v;
        } else if (name == "--reset-data") {
            if (!noValue())
                return result;
            o.resetData = true;
        } else if (name == "--data-dir") {
            const auto v = value();
            if (!v)
                return result;
            if (v->empty()) {
                result.error = "--data-dir needs a folder";
                return result;
            }
            o.dataDir = *v;
        } else if (name == "--now") {
            const auto v = value();
            if (!v)
                return result;
            // Only checks the text. The option keeps the string, and Run parses it again with the
            // same function, so the two cannot disagree about what is valid.
            if (!engine::ParseLocalDateTime(*v)) {
                result.error = "--now takes a local date and time from 1970 to " + std::to_string(engine::kLatestYear) +
                               " as YYYY-MM-DDTHH:MM, not '" + *v + "'";
                return result;
            }
            o.now = *v;
        } else if (name == "--seed") {
            const auto v = value();
            if (!v)
                return result;
            std::uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
            // Reading into an unsigned type, from_chars takes neither a sign nor leading spaces,
            // and a number past the maximum comes back as an error instead of wrapping round. An
            // empty value fails too, as there are no digits to read.
            if (ec != std::errc() || end != v->data() + v->size()) {
                result.error = "--seed takes a whole number from 0 to 18446744073709551615, not '" + *v + "'";
                return result;
            }
            o.seed = seed;
        } else if (name == "--monkey") {
            // The one option with two values. The seed may be inline, but the seconds are always
            // the next argument, so both "--monkey 7 60" and "--monkey=7 60" work.
            const auto seedText = value();
            if (!seedText)
                return result;
            std::uint64_t seed = 0;
            const auto [seedEnd, seedError] =
                std::from_chars(seedText->data(), seedText->data() + seedText->size(), seed);
            if (seedError != std::errc() || seedEnd != seedText->data() + seedText->size()) {
                result.error = "--monkey takes a seed, a whole number from 0 to 18446744073709551615, not '" +
                               *seedText + "'";
                return result;
            }
            // Checked by hand because value() would return the inline seed a second time when one
            // was given.
            if (i + 1 >= args.size()) {
                result.error = "--monkey needs a seed and a number of seconds (see --help)";
                return result;
            }
            const std::string& secondsText = args[++i];
            double seconds = 0.0;
            const auto [end, ec] = std::from_chars(secondsText.data(), secondsText.data() + secondsText.size(), seconds);
            // Fractions such as 0.5 are fine. As with --ad-fill, the negated test also refuses a
            // value that is not a number.
            if (ec != std::errc() || end != secondsText.data() + secondsText.size() ||
                !(seconds > 0.0 && seconds <= kLongestMonkeySeconds)) {
                result.error = "--monkey plays for more than 0 and at most " +
                               std::to_string(static_cast<long long>(kLongestMonkeySeconds)) + " seconds, not '" +
                               secondsText + "'";
                return result;
            }
            o.monkey = Options::Monkey{seed, seconds};
        } else {
            result.error = "unknown option '" + arg + "' (see --help)";
            return result;
        }
    }
    // Tested after the loop, so the order of the two flags does not matter. The options are
    // already filled in at this point, and only the error tells the caller not to use them.
    if (o.monkey && o.script) {
        result.error = "--monkey and --script cannot be used together: each drives the game on its own";
    }
    return result;
}

// Kept by hand: nothing ties this text to the parser above, so a new flag or a changed default or
// limit has to be written here as well. The continuation lines are padded to keep the descriptions
// in one column.
std::string HelpText() {
    return "Usage: armory [options]\n"
           "\n"
           "Armory is a gun-handling simulator with a shooting range.\n"
           "\n"
           "Options:\n"
           "  --help                 show this help and exit\n"
           "  --version              show the version and exit\n"
           "  --headless             run without a window, on a clock that steps 1/60 s a frame\n"
           "  --script FILE          run an automation script on that clock, then exit\n"
           "                         (0 when every expectation held, 1 otherwise)\n"
           "  --window WxH           the window's size in pixels (default 1280x720)\n"
           "  --fullscreen           fill the screen\n"
           "  --showcase             open the engine's showcase scene instead of the game\n"
           "  --renderer KIND        auto, software or gpu (default auto: the GPU unless its\n"
           "                         driver draws in software)\n"
           "  --content DIR          where the game's content is (default: content/ beside the\n"
           "                         build folder, or $ARMORY_CONTENT)\n"
           "  --data-dir DIR         keep the player's data in DIR\n"
           "                         (default: $XDG_DATA_HOME/armory or ~/.local/share/armory)\n"
           "  --now YYYY-MM-DDTHH:MM the local date and time the game sees at start\n"
           "  --seed N               seed of the game's random streams\n"
           "  --reset-data           move the data folder aside to armory.old-<time> and start fresh\n"
           "  --offline              the network is down for the game's services\n"
           "  --ad-fill RATE         how often the test ad networks fill a request, 0 to 1 (default 1)\n"
           "  --remote-config FILE   remote configuration values (a JSON object of numbers) instead of\n"
           "                         remote_config.json in the data folder\n"
           "  --notifications        print the pending notifications ahead of the clock and exit\n"
           "  --monkey SEED SECONDS  play at random on the virtual clock for SECONDS, then print a\n"
           "                         report (0 when nothing went wrong, 1 otherwise)\n";
}

std::string VersionText() { return std::string("armory ") + kVersion + "\n"; }

}  // namespace app

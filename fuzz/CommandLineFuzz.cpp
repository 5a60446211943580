// The command line of `armory`: the input is its arguments, split at NUL bytes. A command line
// is taken with every value inside its flag's range, or refused with the sentence the game
// prints before it exits with status 2.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "engine/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzsupport::Check;
    const std::string_view text = fuzzsupport::AsText(data, size);
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        return 0;
    }
    const app::Options& o = parsed.options;
    if (o.adFill) {
        Check(*o.adFill >= 0.0 && *o.adFill <= 1.0, "--ad-fill outside 0 to 1 was taken");
    }
    if (o.windowWidth != 0 || o.windowHeight != 0) {
        Check(o.windowWidth >= 320 && o.windowHeight >= 180 && o.windowWidth <= 16384 && o.windowHeight <= 16384,
              "a window size outside its range was taken");
    }
    Check(o.renderer == "auto" || o.renderer == "software" || o.renderer == "gpu", "an unknown renderer was taken");
    if (o.now) {
        Check(engine::ParseLocalDateTime(*o.now).has_value(), "a --now the clock cannot read was taken");
    }
    for (const auto* path : {&o.script, &o.dataDir, &o.content, &o.remoteConfig}) {
        if (*path) {
            Check(!(*path)->empty(), "an empty path was taken");
        }
    }
    return 0;
}

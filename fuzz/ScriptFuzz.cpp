// Automation scripts (`armory --script FILE`): every line is checked before the game starts.
// A script that parses holds only commands the runner can carry out: known keys, whole frame
// counts a step counter can hold, and durations that are finite and not negative.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzsupport::Check;
    const app::ScriptParseResult parsed = app::ParseScript(std::string(fuzzsupport::AsText(data, size)), "fuzz.txt");
    if (!parsed.error.empty()) {
        Check(parsed.error.rfind("fuzz.txt:", 0) == 0, "the message does not name the script: " + parsed.error);
        Check(parsed.commands.empty(), "a script that failed kept commands");
        return 0;
    }
    for (const app::ScriptCommand& command : parsed.commands) {
        Check(command.line >= 1, "a command without its line");
        for (const double number : command.numbers) {
            Check(std::isfinite(number), "a number that is not finite: " + command.text);
            // Every number becomes an int of steps or frames, or a float of pixels.
            Check(std::fabs(number) <= app::kMaxScriptFrames, "a number the runner cannot convert: " + command.text);
        }
        if (command.op == app::ScriptOp::Frames) {
            Check(command.numbers.size() == 1 && command.numbers[0] >= 0 &&
                      command.numbers[0] <= std::numeric_limits<int>::max(),
                  "a frame count the runner cannot count to: " + command.text);
        }
    }
    return 0;
}

// Parsing automation scripts.
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <unordered_map>

namespace app {

namespace {

// What follows a command's name: P = a path or name, N = a number, I = a whole number,
// R = the rest of the line (may contain spaces), B = on|off.
struct Shape {
    ScriptOp op;
    // One letter for each argument, in the order they are written; an empty string means the
    // command takes none. R has to come last because it uses up the line.
    const char* args;
};

// The table is built on the first call and shared afterwards. ParseScript walks the letters of the
// matching row, so the row alone decides how many words a command takes and how each is read. A
// command that ends in a duration must also be named in ParseScript's isDuration test, or its last
// number is held to the pixel limit instead.
const std::unordered_map<std::string, Shape>& Commands() {
    static const std::unordered_map<std::string, Shape> commands{
        {"wait", {ScriptOp::Wait, "N"}},
        {"frames", {ScriptOp::Frames, "I"}},
        {"await", {ScriptOp::Await, "PN"}},
        {"tap", {ScriptOp::Tap, "P"}},
        {"press", {ScriptOp::Press, "P"}},
        {"release", {ScriptOp::Release, ""}},
        {"hold", {ScriptOp::Hold, "PN"}},
        {"tapxy", {ScriptOp::TapXY, "NN"}},
        {"drag", {ScriptOp::Drag, "NNNNN"}},
        {"drag-from", {ScriptOp::DragFrom, "PNNN"}},
        {"key", {ScriptOp::Key, "P"}},
        {"pause", {ScriptOp::Pause, "N"}},
        {"network", {ScriptOp::Network, "B"}},
        {"expect-visible", {ScriptOp::ExpectVisible, "P"}},
        {"expect-hidden", {ScriptOp::ExpectHidden, "P"}},
        {"expect-text", {ScriptOp::ExpectText, "PR"}},
        {"expect-pref", {ScriptOp::ExpectPref, "PR"}},
        {"expect-no-pref", {ScriptOp::ExpectNoPref, "P"}},
        {"expect-log", {ScriptOp::ExpectLog, "R"}},
        {"expect-event", {ScriptOp::ExpectEvent, "P"}},
        {"set-pref", {ScriptOp::SetPref, "PR"}},
        {"screenshot", {ScriptOp::Screenshot, "R"}},
        {"dump", {ScriptOp::Dump, "R"}},
        {"quit", {ScriptOp::Quit, ""}},
    };
    return commands;
}

// Splits off the next space-separated word; returns false at the end of the line.
bool NextWord(std::string_view& line, std::string& word) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return false;
    }
    line.remove_prefix(start);
    const std::size_t end = line.find_first_of(" \t");
    word = std::string(line.substr(0, end));
    // The rest keeps its leading blank, which the next call skips. At the last word the view
    // becomes empty, so the call after that returns false.
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
    return true;
}

std::string_view Trim(std::string_view s) {
    // The carriage return is in the set because getline cuts only at the newline, so a file with
    // Windows line endings leaves one at the end of each line.
    const std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) {
        return {};
    }
    const std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The known key names as one line for a message, letters and digits as ranges.
std::string KnownKeysText() {
    std::string text;
    for (const std::string& name : KnownKeyNames()) {
        // Every key name other than the letters and digits is longer than one character, so length
        // alone tells them apart. Only "a" and "0" get past the skip, and each stands for its
        // whole range.
        const bool letterOrDigit = name.size() == 1;
        if (letterOrDigit && name != "a" && name != "0") {
            continue;
        }
        text += text.empty() ? "" : ", ";
        text += name == "a" ? "a to z" : name == "0" ? "0 to 9" : name;
    }
    return text;
}

bool ParseNumber(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word has to be used up: "5s" reads as 5 but stops at the s, so it is refused.
    // from_chars also accepts "inf" and "nan", which would slip through or upset the range checks
    // in ParseScript, hence the finite test.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

const std::vector<std::string>& KnownKeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{"back", "backspace", "space", "enter", "left", "right", "up", "down"};
        for (char c = 'a'; c <= 'z'; ++c) {
            all.emplace_back(1, c);
        }
        for (char c = '0'; c <= '9'; ++c) {
            all.emplace_back(1, c);
        }
        for (const char* pad :
             {"gamepad_a", "gamepad_b", "gamepad_x", "gamepad_y", "gamepad_lb", "gamepad_rb", "gamepad_lt",
              "gamepad_rt", "gamepad_start", "gamepad_up", "gamepad_down", "gamepad_left", "gamepad_right",
              "gamepad_stick_left", "gamepad_stick_right", "gamepad_stick_up", "gamepad_stick_down"}) {
            all.emplace_back(pad);
        }
        return all;
    }();
    return names;
}

// Works line by line and is all or nothing: the first bad line empties the command list and
// returns the error with file name and line number. Each line goes through the same order: strip
// the comment, look up the name, read the arguments by their letters, refuse leftovers, check
// ranges. Text with no commands gives an empty list and no error.
ScriptParseResult ParseScript(const std::string& text, const std::string& fileName) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        std::string_view line = raw;
        // A # starts a comment anywhere, even inside a value: "set-pref name a#b" stores "a".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        auto fail = [&](const std::string& problem) {
            result.error = fileName + ":" + std::to_string(lineNumber) + ": " + problem;
            result.commands.clear();
            return result;
        };

        ScriptCommand command;
        command.line = lineNumber;
        // Copied before NextWord starts eating the view, so it holds the full command without its
        // comment.
        command.text = std::string(line);
        std::string name;
        // The result can be ignored because the line is known not to be empty here.
        NextWord(line, name);
        const auto found = Commands().find(name);
        if (found == Commands().end()) {
            return fail("unknown command '" + name + "'");
        }
        command.op = found->second.op;
        const std::string usage = "usage: " + name;
        for (const char* a = found->second.args; *a != '\0'; ++a) {
            std::string word;
            if (*a == 'R') {
                const std::string_view restOfLine = Trim(line);
                if (restOfLine.empty()) {
                    return fail(name + " needs a value after its other arguments");
                }
                command.rest = std::string(restOfLine);
                // Emptied so that the check for extra arguments after the loop finds nothing.
                // Spaces inside the value are kept; only its ends are trimmed.
                line = {};
                continue;
            }
            if (!NextWord(line, word)) {
                return fail(name + " is missing an argument");
            }
            switch (*a) {
                case 'P':
                    command.path = word;
                    break;
                case 'B':
                    if (word != "on" && word != "off") {
                        return fail("network takes on or off, not '" + word + "'");
                    }
                    command.flag = word == "on";
                    break;
                case 'N':
                case 'I': {
                    double value = 0.0;
                    if (!ParseNumber(word, value)) {
                        return fail("'" + word + "' is not a number");
                    }
                    // "2.5" fails because its floor is 2, while "3.0" passes as 3.
                    if (*a == 'I' && (value < 0.0 || value != std::floor(value))) {
                        return fail("'" + word + "' is not a whole number of frames");
                    }
                    if (*a == 'I' && value > kMaxScriptFrames) {
                        return fail("'" + word + "' is more frames than a script can run (at most " +
                                    std::to_string(kMaxScriptFrames) + ")");
                    }
                    // Numbers keep the order they were written in, and the range checks below rely
                    // on it to find the duration at the end.
                    command.numbers.push_back(value);
                    break;
                }
                default:
                    break;
            }
        }
        // Catches a surplus word, such as the b in "tap a b", which would otherwise be dropped
        // silently.
        if (std::string extra; NextWord(line, extra)) {
            return fail(name + " takes no more arguments, got '" + extra + "'");
        }
        // The limit depends on a number's place. For "drag-from knob 5 -8 0.5" the numbers are 5,
        // -8 and 0.5: indexes 0 and 1 are offsets, which may be negative, and index 2 is the
        // duration. Both numbers of tapxy are points, and a frames count was already checked while
        // it was read.
        for (std::size_t i = 0; i < command.numbers.size(); ++i) {
            // Durations are the last number of every timed command; none may be negative.
            const bool isDuration =
                (command.op == ScriptOp::Wait || command.op == ScriptOp::Pause || command.op == ScriptOp::Await ||
                 command.op == ScriptOp::Hold || command.op == ScriptOp::Drag || command.op == ScriptOp::DragFrom) &&
                i + 1 == command.numbers.size();
            if (isDuration && command.numbers[i] < 0.0) {
                return fail("a duration cannot be negative");
            }
            if (isDuration && command.numbers[i] > kMaxScriptSeconds) {
                return fail("a duration cannot be longer than " + std::to_string(kMaxScriptSeconds) + " seconds");
            }
            // Points and offsets are reference pixels, turned into floats.
            if (!isDuration && command.op != ScriptOp::Frames && std::fabs(command.numbers[i]) > kMaxScriptPixels) {
                return fail("a point must lie within " + std::to_string(kMaxScriptPixels) + " pixels of the screen");
            }
        }
        // A misspelt key would press nothing and the script would go on as if it had.
        if (command.op == ScriptOp::Key) {
            const std::vector<std::string>& keys = KnownKeyNames();
            if (std::find(keys.begin(), keys.end(), command.path) == keys.end()) {
                return fail("unknown key '" + command.path + "'; the keys are " + KnownKeysText());
            }
        }
        // Reached only when every check has passed, so the list never holds a half-checked
        // command.
        result.commands.push_back(std::move(command));
    }
    return result;
}

}  // namespace app

// Automation scripts: one command a line, `#` starts a comment. Parsing checks every line up
// front, so a script with a typo fails before it drives anything.
#pragma once

#include <string>
#include <vector>

namespace app {

enum class ScriptOp {
    Wait,           // wait SECONDS
    Frames,         // frames N
    Await,          // await PATH SECONDS
    Tap,            // tap PATH
    Press,          // press PATH
    Release,        // release
    Hold,           // hold PATH SECONDS
    TapXY,          // tapxy X Y
    Drag,           // drag X1 Y1 X2 Y2 SECONDS
    DragFrom,       // drag-from PATH DX DY SECONDS
    Key,            // key NAME
    Pause,          // pause SECONDS
    Network,        // network on|off
    ExpectVisible,  // expect-visible PATH
    ExpectHidden,   // expect-hidden PATH
    ExpectText,     // expect-text PATH TEXT
    ExpectPref,     // expect-pref KEY VALUE
    ExpectNoPref,   // expect-no-pref KEY
    ExpectLog,      // expect-log TEXT
    ExpectEvent,    // expect-event NAME
    SetPref,        // set-pref KEY VALUE
    Screenshot,     // screenshot FILE
    Dump,           // dump FILE
    Quit,           // quit
};

// What the runner can count: frames are counted in an int, durations in whole 60 Hz steps, and
// points in floats.
inline constexpr int kMaxScriptFrames = 1'000'000'000;
inline constexpr int kMaxScriptSeconds = 1'000'000;
inline constexpr int kMaxScriptPixels = 1'000'000;

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    int line = 0;      // 1-based line in the file
    std::string text;  // the line as written, for messages
    std::string path;  // PATH, KEY, NAME
    std::string rest;  // TEXT, VALUE, FILE: the rest of the line
    std::vector<double> numbers;
    bool flag = false;  // network on
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // "file:line: problem"; empty when the script is good
};

[[nodiscard]] ScriptParseResult ParseScript(const std::string& text, const std::string& fileName);

// The names `key` takes: every key and controller button the input layer reports to the game.
[[nodiscard]] const std::vector<std::string>& KnownKeyNames();

}  // namespace app

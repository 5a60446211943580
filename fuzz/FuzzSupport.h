// What the fuzz harnesses share: a scratch folder of their own (on a memory file system when
// there is one, so that flushing a file costs nothing), the source tree's content folder, file
// helpers, a quiet log, and the check that stops a run with a message when a property fails.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/Base64.h"
#include "engine/Log.h"

namespace fuzzsupport {

// Stops the run so that libFuzzer keeps the input: a property of the decoder did not hold.
[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "property failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool holds, std::string_view what) {
    if (!holds) {
        Fail(what);
    }
}

// A message a decoder gives for a bad input: one plain sentence, never empty, always text.
inline void CheckMessage(const std::string& message, std::string_view decoder) {
    Check(!message.empty(), std::string(decoder) + ": refused the input without saying why");
    Check(engine::IsValidUtf8(message), std::string(decoder) + ": its message is not UTF-8: " + message);
}

// The harness's scratch folder, made once and removed when the process ends.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error)) {
            base = std::filesystem::temp_directory_path();
        }
        std::string pattern = (base / "armory-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            Fail("cannot make a scratch folder");
        }
        static const std::filesystem::path made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return made;
    }();
    return folder;
}

// Empties a folder under the scratch folder (making it when needed) and returns it.
inline std::filesystem::path FreshFolder(const std::string& name) {
    const std::filesystem::path folder = ScratchFolder() / name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) {
        Fail("cannot write " + path.string());
    }
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The source tree's content folder: the real files every harness starts from.
inline std::filesystem::path ContentFolder() { return ARMORY_CONTENT_DIR; }

// The decoders log what they refuse; a run of millions of inputs keeps its output for findings.
inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::ClearSinks();
        return true;
    }();
    (void)quiet;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzsupport

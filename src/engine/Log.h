// The engine's log: debug, warning and error lines handed to pluggable sinks (stderr, a file,
// a test's memory). Thread-safe; lines keep the order in which they were written.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Warning = 1, Error = 2 };

[[nodiscard]] std::string_view LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Writes "[warning] text" lines to stderr for lines at or above its level.
class StderrSink final : public LogSink {
public:
    explicit StderrSink(LogLevel minimum = LogLevel::Warning) : minimum_(minimum) {}
    void Write(LogLevel level, std::string_view line) override;

private:
    LogLevel minimum_;
};

// Appends every line to a file; used for the game's own log in the data folder.
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    void Write(LogLevel level, std::string_view line) override;
    [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

// Keeps every line in memory, for tests and for scripts that look for a line.
class MemorySink final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override;
    [[nodiscard]] std::vector<Line> Lines() const;
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] bool Contains(LogLevel level, std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

class Log {
public:
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
    // The game can switch its output off and on again; sinks stay registered.
    static void SetEnabled(bool enabled);
    [[nodiscard]] static bool IsEnabled();
};

// Adds a sink for the lifetime of a scope (tests use it to read what was logged).
class ScopedLogSink {
public:
    explicit ScopedLogSink(std::shared_ptr<LogSink> sink) : sink_(std::move(sink)) { Log::AddSink(sink_); }
    ~ScopedLogSink() { Log::RemoveSink(sink_); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    std::shared_ptr<LogSink> sink_;
};

}  // namespace engine

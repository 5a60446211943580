// Log sinks and the global sink list.
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {

namespace {

// Passes each log line to the registered sinks, with the sink list, its lock and the on/off switch
// held in one process-wide state. Log::Write checks the switch before locking, then calls the
// sinks in registration order with the mutex held, which keeps lines from different threads whole
// and in one order. A sink must therefore not log or change the sink list from its own Write, as
// the mutex is not recursive.
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::atomic<bool> enabled{true};
};

// Built on first use, so logging also works from the initializers of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value cast from outside the enumerators. Every name returned is a literal,
    // and the sinks rely on its terminating zero when they print it with %s.
    return "log";
}

void StderrSink::Write(LogLevel level, std::string_view line) {
    if (level < minimum_) {
        return;
    }
    // The length is passed explicitly because a string_view need not end in a zero.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(line.size()), line.data());
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FileSink::Write(LogLevel level, std::string_view line) {
    if (file_ == nullptr) {
        return;
    }
    std::fprintf(file_, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(line.size()), line.data());
    // Flushed per line, so lines already written survive a crash of the process.
    std::fflush(file_);
}

void MemorySink::Write(LogLevel level, std::string_view line) {
    const std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<MemorySink::Line> MemorySink::Lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
}

bool MemorySink::Contains(std::string_view text) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

bool MemorySink::Contains(LogLevel level, std::string_view text) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}

void MemorySink::Clear() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    if (!state.enabled.load(std::memory_order_relaxed)) {
        return;
    }
    const std::lock_guard lock(state.mutex);
    for (const auto& sink : state.sinks) {
        sink->Write(level, line);
    }
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    const std::lock_guard lock(State().mutex);
    // There is no duplicate check: a sink added twice gets each line twice.
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    const std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    // Drops every entry for this sink, and does nothing if there is none.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() {
    const std::lock_guard lock(State().mutex);
    State().sinks.clear();
}

void Log::SetEnabled(bool enabled) { State().enabled.store(enabled, std::memory_order_relaxed); }

bool Log::IsEnabled() { return State().enabled.load(std::memory_order_relaxed); }

}  // namespace engine

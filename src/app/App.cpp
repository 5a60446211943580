// Start-up, the main loop and an orderly exit (also on SIGINT and SIGTERM).
#include "app/App.h"

#include <atomic>
#include <csignal>
#include <memory>
#include <ostream>

#include "app/CommandLine.h"
#include "engine/DataFolder.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"

namespace app {

namespace {

std::atomic<bool> gStopRequested{false};

extern "C" void OnStopSignal(int /*signal*/) { gStopRequested.store(true); }

// How long the headless loop runs when nothing else tells it to stop.
constexpr int kHeadlessFrames = 60;

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        err << "armory: " << parsed.error << "\n";
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        out << HelpText();
        return 0;
    }
    if (options.version) {
        out << VersionText();
        return 0;
    }

    const auto stderrSink = std::make_shared<engine::StderrSink>(engine::LogLevel::Warning);
    const engine::ScopedLogSink logToStderr(stderrSink);

    const std::filesystem::path dataFolder = options.dataDir ? std::filesystem::path(*options.dataDir)
                                                             : engine::DefaultDataFolder();
    if (dataFolder.empty()) {
        err << "armory: no data folder: HOME is not set; pass --data-dir DIR\n";
        return 1;
    }

    std::optional<engine::WallClock::TimePoint> startTime;
    if (options.now) {
        startTime = engine::ParseLocalDateTime(*options.now);
    }
    const auto wallNow = startTime.value_or(std::chrono::system_clock::now());

    if (options.resetData) {
        const engine::DataFolderReset reset = engine::ResetDataFolder(dataFolder, wallNow);
        if (!reset.Ok()) {
            err << "armory: " << reset.error << "\n";
            return 1;
        }
        if (reset.movedTo) {
            out << "Moved the old data folder to " << reset.movedTo->string() << "\n";
        }
    }
    if (const auto problem = engine::PrepareDataFolder(dataFolder)) {
        err << "armory: " << *problem << "\n";
        return 1;
    }
    auto lock = engine::DataFolderLock::Acquire(dataFolder);
    if (!lock.lock) {
        err << "armory: " << lock.error << "\n";
        return 1;
    }

    engine::FileWriter writer;
    auto opened = engine::PreferenceStore::Open(dataFolder, writer, wallNow);
    if (!opened.store) {
        err << "armory: " << opened.error << "\n";
        return 1;
    }
    engine::PreferenceStore& prefs = *opened.store;

    gStopRequested.store(false);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    int exitCode = 0;
    {
        engine::Runtime::Options runtimeOptions;
        runtimeOptions.virtualClock = true;
        runtimeOptions.startTime = startTime;
        engine::Runtime runtime(runtimeOptions);
        runtime.SetPrefs(&prefs);
        runtime.onBackground = [&prefs](bool background) {
            if (background) {
                prefs.Flush();
            }
        };
        runtime.onQuit = [&prefs] { prefs.Flush(); };

        // Until the game's own scenes exist the loop runs on an empty scene for a moment.
        runtime.RegisterScene("Empty", [](engine::Scene&) {});
        runtime.LoadScene("Empty");
        for (int frame = 0; frame < kHeadlessFrames && !runtime.QuitRequested(); ++frame) {
            if (gStopRequested.load()) {
                runtime.Quit();
                break;
            }
            runtime.Step();
        }
        runtime.Shutdown();
    }
    prefs.Flush();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return exitCode;
}

}  // namespace app

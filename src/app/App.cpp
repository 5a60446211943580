// Start-up, the main loop and an orderly exit (also on SIGINT, SIGTERM and the window closing).
#include "app/App.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/CommandLine.h"
#include "app/LoadedContent.h"
#include "app/ContentLocator.h"
#include "app/Monkey.h"
#include "app/NotificationsListing.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/Settings.h"
#include "app/ShowcaseScene.h"
#include "engine/AudioDevice.h"
#include "engine/AudioMixer.h"
#include "engine/ClipLibrary.h"
#include "engine/DataFolder.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SpriteLibrary.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlBackend.h"
#include "game/core/Catalogue.h"
#include "game/framework/FrameWorkUtility.h"
#include "game/guns/GunEffects.h"
#include "game/guns/GunLibrary.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/HomeScene.h"
#include "game/services/NotificationConfig.h"
#include "platform/DesktopAds.h"
#include "platform/DesktopAnalytics.h"
#include "platform/DesktopAttribution.h"
#include "platform/DesktopCamera.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopReachability.h"
#include "platform/DesktopRemoteConfig.h"
#include "platform/DesktopReview.h"
#include "platform/DesktopSocial.h"
#include "platform/DesktopToast.h"
#include "platform/DesktopVibration.h"
#include "platform/DesktopWifiSettings.h"
#include "platform/Services.h"

namespace app {

namespace {

// The signal that asked for an orderly stop, 0 while none has.
std::atomic<int> gStopSignal{0};

// As close to the process's start as this program gets: static initialisation, before main.
const std::chrono::steady_clock::time_point gProcessStart = std::chrono::steady_clock::now();

// ARMORY_LOG=debug|warning|error sets what reaches stderr (warnings and errors by default).
engine::LogLevel StderrLevel() {
    const char* level = std::getenv("ARMORY_LOG");
    if (level == nullptr) {
        return engine::LogLevel::Warning;
    }
    const std::string_view name(level);
    if (name == "debug") {
        return engine::LogLevel::Debug;
    }
    // Any other value, a misspelling included, falls back to warnings instead of stopping the
    // start.
    return name == "error" ? engine::LogLevel::Error : engine::LogLevel::Warning;
}

// Storing the number is all that happens in signal context. Flushing and teardown take locks and
// allocate, so they wait until Session::Step sees a value other than 0 on the main loop. A second
// signal simply replaces the first.
extern "C" void OnStopSignal(int signal) { gStopSignal.store(signal); }

// Restores the default signal handling when the run ends.
struct StopSignals {
    StopSignals() {
        // Clears what an earlier Run in the same process may have left, which would otherwise end
        // this one on its first step. It comes before the handlers are installed, so no signal
        // caught by them is wiped out.
        gStopSignal.store(0);
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
    }
    ~StopSignals() {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

// The pieces of a running game, in the order they must be torn down (reverse of declaration).
class Session final : public ScriptHost {
public:
    // Keeps references only and owns nothing, so every argument has to outlive the session. Run
    // declares it after all of them, which means it is destroyed first.
    Session(engine::Runtime& runtime, engine::sdl::SdlBackend& backend, engine::AudioDevice& audio,
            const platform::DesktopAnalytics& analytics, const platform::DesktopAds& ads,
            platform::DesktopReachability& reachability, platform::DesktopRemoteConfig& remoteConfig)
        : runtime_(runtime),
          backend_(backend),
          audio_(audio),
          analytics_(analytics),
          ads_(ads),
          reachability_(reachability),
          remoteConfig_(remoteConfig) {}

    // The script's network is the services' network: without it fetches fail too.
    void SetNetwork(bool up) override {
        reachability_.SetOverride(up);
        remoteConfig_.SetOffline(!up);
    }

    [[nodiscard]] std::vector<std::string> ShownCards() override { return ads_.ShownCards(); }

    // An empty string means that no signal has asked for a stop.
    [[nodiscard]] std::string StopSignal() override {
        switch (gStopSignal.load()) {
            case 0:
                return {};
            case SIGINT:
                return "SIGINT";
            case SIGTERM:
                return "SIGTERM";
            default:
                return "signal " + std::to_string(gStopSignal.load());
        }
    }

    // Plays one frame. A stop signal only requests the quit here: events are still pumped and the
    // runtime still steps once more, and the loop in Run ends at its next check of QuitRequested.
    void Step() override {
        if (gStopSignal.load() != 0) {
            runtime_.Quit();
        }
        backend_.PumpEvents(runtime_);
        runtime_.Step();
        // What can wait starts once the first frame is on screen, off the start-up path.
        if (!deferredStarted_ && backend_.HasPresented()) {
            // Set before the devices are touched, so this block runs once a session. An audio
            // device that fails to open is not tried again on every frame; the game warns once and
            // plays on without sound.
            deferredStarted_ = true;
            const auto sinceStart = std::chrono::steady_clock::now() - gProcessStart;
            engine::Log::Debug(
                "First frame presented " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count()) +
                " ms after start");
            backend_.StartDeferredDevices();
            if (!audio_.Open(runtime_.audio())) {
                engine::Log::Warning("No sound: " + audio_.LastError());
            }
        }
    }

    [[nodiscard]] std::vector<std::string> EventNames() override {
        std::vector<std::string> names;
        for (const platform::RecordedEvent& event : analytics_.Events()) {
            names.push_back(event.name);
        }
        return names;
    }

    // The events keep their recorded order, and dump() without an indent puts the whole array on
    // one line. With no events the result is "[]".
    [[nodiscard]] std::string EventsJson() override {
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        for (const platform::RecordedEvent& event : analytics_.Events()) {
            events.push_back(event.ToJson());
        }
        return events.dump();
    }

    // The backend returns a problem or nothing, so an empty optional is the success case here. The
    // error text is written only on failure.
    bool Screenshot(const std::string& file, std::string& error) override {
        if (const auto problem = backend_.SaveScreenshot(runtime_, file)) {
            error = *problem;
            return false;
        }
        return true;
    }

private:
    engine::Runtime& runtime_;
    engine::sdl::SdlBackend& backend_;
    engine::AudioDevice& audio_;
    const platform::DesktopAnalytics& analytics_;
    const platform::DesktopAds& ads_;
    platform::DesktopReachability& reachability_;
    platform::DesktopRemoteConfig& remoteConfig_;
    // Turns true once, after the first presented frame, and never goes back.
    bool deferredStarted_ = false;
};

// Tells the player, once a run, that a save did not reach the disk. The writer thread reports
// every failed write; the message goes through the runtime's dispatcher to the toast, until the
// runtime is gone.
class SaveTrouble {
public:
    explicit SaveTrouble(engine::Runtime& runtime) : runtime_(&runtime) {}

    // Runs on the writer's thread, so it touches neither the toast nor the game but posts to the
    // dispatcher. The lock is held across the post: otherwise Detach could clear the runtime
    // between the null check and its use. Setting told_ under the same lock keeps two failures
    // close together from showing two toasts.
    void Report(int error) {
        const std::lock_guard lock(mutex_);
        if (runtime_ == nullptr || told_) {
            return;
        }
        told_ = true;
        // Captures the error number alone, not this object, so the posted work does not depend on
        // how long SaveTrouble lives.
        runtime_->dispatcher().Post([error] {
            engine::Log::Warning("Told the player: " + Message(error));
            platform::Services::Toasts().Show(Message(error));
        });
    }

    // Once this returns, no Report is still using the runtime, because both hold the same mutex,
    // and later reports stop at the null check. It must therefore be called before the runtime is
    // destroyed.
    void Detach() {
        const std::lock_guard lock(mutex_);
        runtime_ = nullptr;
    }

    // What the last good save still holds is what the player keeps.
    [[nodiscard]] static std::string Message(int error) {
        // A used-up quota (EDQUOT) reads the same to the player as a full disk (ENOSPC). Other
        // numbers get the system's own wording, so EACCES becomes "Permission denied".
        const std::string why = error == ENOSPC || error == EDQUOT
                                    ? "the disk is full"
                                    : std::error_code(error, std::generic_category()).message();
        return "Your progress cannot be saved: " + why + ". What was saved before is kept.";
    }

private:
    // Guards runtime_ and told_, which the writer's thread and the main thread both reach.
    std::mutex mutex_;
    // Not owned; null once detached.
    engine::Runtime* runtime_;
    bool told_ = false;
};

// Only a file that cannot be opened is reported as an error. An empty file gives an empty string,
// which callers must keep apart from nullopt.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Works in stages, each returning before the next takes hold of more: command line, script, data
// folder, content, lock, preferences, window, and then the game itself in an inner block.
// Declaration order matters throughout, since locals are destroyed in reverse: the lock, the
// writer and the preferences outlive the runtime, so the last flush after the block still has a
// store to write from and a writer to write with.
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

    const auto stderrSink = std::make_shared<engine::StderrSink>(StderrLevel());
    const engine::ScopedLogSink logToStderr(stderrSink);
    // Kept beside the stderr sink because the script runner is handed this one. Both stay
    // registered until Run returns, so teardown is logged too.
    const auto memorySink = std::make_shared<engine::MemorySink>();
    const engine::ScopedLogSink logToMemory(memorySink);

    // A bad script stops start-up before anything else happens.
    std::vector<ScriptCommand> script;
    if (options.script) {
        std::string error;
        const auto text = ReadWholeFile(*options.script, error);
        if (!text) {
            err << "armory: " << error << "\n";
            return 1;
        }
        ScriptParseResult parsedScript = ParseScript(*text, *options.script);
        if (!parsedScript.error.empty()) {
            err << "armory: " << parsedScript.error << "\n";
            return 1;
        }
        script = std::move(parsedScript.commands);
    }

    // A folder given on the command line wins, and then HOME is not needed at all.
    const std::filesystem::path dataFolder =
        options.dataDir ? std::filesystem::path(*options.dataDir) : engine::DefaultDataFolder();
    if (dataFolder.empty()) {
        err << "armory: no data folder: HOME is not set; pass --data-dir DIR\n";
        return 1;
    }

    std::optional<engine::WallClock::TimePoint> startTime;
    if (options.now) {
        // ParseCommandLine has already refused any text this cannot read, so an empty startTime
        // means that --now was not given.
        startTime = engine::ParseLocalDateTime(*options.now);
    }
    // Taken once, so the reset and the opening of the preferences work with the same moment.
    const auto wallNow = startTime.value_or(std::chrono::system_clock::now());

    // Listing the schedule needs nothing but the data folder: no content, no window.
    if (options.notifications) {
        // Returns before the folder is prepared or locked below, so the listing does not go
        // through the lock that a running game takes here.
        return PrintNotifications(dataFolder, startTime, out);
    }

    const ContentLocation content = LocateContent(options.content);
    if (!content.error.empty()) {
        err << "armory: " << content.error << "\n";
        return 1;
    }

    // The reset comes before the folder is prepared and locked, so both of those steps act on the
    // fresh folder and not on the one just moved aside.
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
    // Taken before the preferences are opened, so that reading and writing them happens under the
    // lock. As it is declared ahead of the writer, it is released only after the writer has been
    // destroyed.
    auto lock = engine::DataFolderLock::Acquire(dataFolder);
    if (!lock.lock) {
        err << "armory: " << lock.error << "\n";
        return 1;
    }

    // Shared by the preferences, the analytics and the notifications. It has to be declared before
    // all three.
    engine::FileWriter writer;
    auto opened = engine::PreferenceStore::Open(dataFolder, writer, wallNow);
    if (!opened.store) {
        err << "armory: " << opened.error << "\n";
        return 1;
    }
    engine::PreferenceStore& prefs = *opened.store;

    std::string contentError;
    const std::unique_ptr<LoadedContent> loaded = LoadedContent::Load(content.folder, contentError, true, true);
    if (!loaded) {
        err << "armory: " << contentError << "\n";
        return 1;
    }
    const Settings& settings = loaded->settings;
    // A plain pointer into what loaded owns; the scene builders below use it, so loaded must stay
    // alive as long as they can run.
    GameContent* gameContent = loaded->game.get();
    // Random play replays with its seed: the game's own streams follow it unless --seed is given.
    const bool seeded = options.seed.has_value() || options.monkey.has_value();
    const std::uint64_t gameSeed = options.seed.value_or(options.monkey ? options.monkey->seed : 1);
    if (seeded) {
        FrameWorkUtility::SeedRandom(gameSeed);
        GunEffects::Seed(gameSeed);
    }

    engine::sdl::SdlBackend::Options backendOptions;
    backendOptions.headless = options.headless;
    backendOptions.width = options.windowWidth;
    backendOptions.height = options.windowHeight;
    backendOptions.fullscreen = options.fullscreen;
    backendOptions.fontPath = settings.fontPath;
    // The parser lets only auto, software and gpu through, so the fallback to Auto is for a name
    // that ParseRendererKind does not know.
    backendOptions.renderer = engine::sdl::SdlBackend::ParseRendererKind(options.renderer)
                                  .value_or(engine::sdl::SdlBackend::RendererKind::Auto);
    auto created = engine::sdl::SdlBackend::Create(backendOptions);
    if (!created.backend) {
        err << "armory: " << created.error << "\n";
        return 1;
    }
    engine::sdl::SdlBackend& backend = *created.backend;
    // Both arms are converted to the base pointer because a conditional expression needs one
    // common type. A headless run gets the null device and so opens no sound hardware.
    std::unique_ptr<engine::AudioDevice> audioDevice =
        options.headless ? std::unique_ptr<engine::AudioDevice>(std::make_unique<engine::NullAudioDevice>())
                         : std::unique_ptr<engine::AudioDevice>(std::make_unique<engine::sdl::SdlAudioDevice>());

    // Lives outside the block below, so a second signal during teardown does not end the process
    // before the last flush.
    const StopSignals stopSignals;
    int exitCode = 0;
    // Declared outside the block because the report is completed only after the runtime is gone.
    std::optional<MonkeyReport> monkeyReport;
    {
        // Scripts and headless runs step a virtual clock; the window plays in real time.
        engine::Runtime::Options runtimeOptions;
        runtimeOptions.virtualClock = options.headless || options.script.has_value() || options.monkey.has_value();
        runtimeOptions.startTime = startTime;
        engine::Runtime runtime(runtimeOptions);
        runtime.SetPrefs(&prefs);
        // Going to the background pauses the sound and flushes the preferences; coming back only
        // resumes the sound.
        runtime.onBackground = [&prefs, &runtime](bool background) {
            runtime.audio().SetPaused(background);
            if (background) {
                prefs.Flush();
            }
        };
        runtime.onQuit = [&prefs] { prefs.Flush(); };
        // Paired with the Detach at the end of this block, which must come before the runtime is
        // destroyed.
        backend.Attach(runtime);
        if (options.headless) {
            // Nobody sees a headless frame: draw only when a screenshot asks for one.
            runtime.SetDrawingEnabled(false);
        }
        // The desktop stand-ins of the device services and SDKs, for the game's whole run.
        platform::DesktopAnalytics analytics(dataFolder, writer, runtime.wallClock());
        // Here and below, each scope is declared after the service it points at. Destruction runs
        // in reverse, so the scope ends while its service still exists; keep that order when
        // adding one.
        const platform::Services::ScopedAnalytics useAnalytics(analytics);
        platform::DesktopAttribution attribution(analytics);
        const platform::Services::Scoped<platform::AttributionService> useAttribution(attribution);
        platform::DesktopRemoteConfig remoteConfig(
            runtime,
            options.remoteConfig ? std::filesystem::path(*options.remoteConfig) : dataFolder / "remote_config.json",
            options.offline);
        const platform::Services::Scoped<platform::DependencyCheck> useDependencies(remoteConfig);
        const platform::Services::Scoped<platform::RemoteConfigService> useRemoteConfig(remoteConfig);
        platform::DesktopSocial social(runtime);
        const platform::Services::Scoped<platform::SocialService> useSocial(social);
        platform::DesktopNotifications notifications(dataFolder, writer);
        const platform::Services::ScopedNotifications useNotifications(notifications, notifications);
        // Scripts start with the network up whatever the machine has, unless --offline says
        // otherwise; `network on|off` changes it from then on.
        platform::DesktopReachability reachability(runtime.wallClock());
        // --offline wins even over a script or the monkey. A plain run sets no override at all.
        if (options.offline) {
            reachability.SetOverride(false);
        } else if (options.script || options.monkey) {
            reachability.SetOverride(true);
        }
        const platform::Services::Scoped<platform::Reachability> useReachability(reachability);
        platform::DesktopToast toasts(runtime);
        const platform::Services::Scoped<platform::Toast> useToasts(toasts);
        // A save that cannot reach the disk (a full disk, a folder gone read-only) leaves the last
        // good file in place and play goes on; the player hears of it once.
        const auto saveTrouble = std::make_shared<SaveTrouble>(runtime);
        // The listener holds its own share of SaveTrouble because the writer outlives this block
        // and reports from another thread.
        writer.SetFailureListener(
            [saveTrouble](const std::filesystem::path& /*file*/, int error) { saveTrouble->Report(error); });
        platform::DesktopWifiSettings wifi;
        const platform::Services::Scoped<platform::WifiSettings> useWifi(wifi);
        platform::DesktopVibration vibration(
            [&backend](float strength, int milliseconds) { return backend.Rumble(strength, milliseconds); });
        const platform::Services::Scoped<platform::Vibration> useVibration(vibration);
        platform::DesktopCamera camera(runtime, settings.cameraPermissionGranted);
        const platform::Services::Scoped<platform::CameraService> useCamera(camera);
        platform::DesktopReview review(runtime);
        const platform::Services::Scoped<platform::ReviewService> useReview(review);
        // A copy, so --ad-fill changes this run's rate without touching the loaded settings.
        platform::AdSettings adSettings = settings.ads;
        if (options.adFill) {
            adSettings.fillRate = *options.adFill;
        }
        // The cast drops the high bits: with a 32-bit unsigned, seeds 1 and 4294967297 give the
        // ads the same stream.
        platform::DesktopAds ads(runtime, adSettings, static_cast<unsigned>(gameSeed));
        // One object stands in for both ad networks, so they share its settings and its seed.
        const platform::Services::Scoped<platform::MediationAds> useAds(ads);
        const platform::Services::Scoped<platform::SecondAdNetwork> useSecondNetwork(ads);
        Session session(runtime, backend, *audioDevice, analytics, ads, reachability, remoteConfig);

        const ShowcaseAssets assets{&loaded->sprites, &loaded->clips};
        runtime.RegisterScene(kShowcaseScene, [&assets](engine::Scene& scene) { BuildShowcaseScene(scene, assets); });
        runtime.RegisterScene(kLoadingScene,
                              [gameContent](engine::Scene& scene) { BuildLoadingScene(scene, *gameContent); });
        // The guns were read off the start-up path; Home is where they are first needed.
        bool gunsFailed = false;
        runtime.RegisterScene(kHomeScene, [&](engine::Scene& scene) {
            std::string gunsError;
            // A scene builder cannot return an error, so a failure is passed on through gunsFailed
            // and a quit, and Run turns it into the exit code after the loop. This runs on every
            // build of Home, not just the first.
            if (!loaded->FinishGuns(gunsError)) {
                err << "armory: " << gunsError << "\n";
                gunsFailed = true;
                runtime.Quit();
                return;
            }
            BuildHomeScene(scene, *gameContent);
        });
        // The showcase goes straight to its own scene and does not pass through Home, where the
        // guns would be waited for.
        runtime.LoadScene(options.showcase ? kShowcaseScene : kLoadingScene);

        if (options.script) {
            ScriptRunner runner(runtime, session, memorySink);
            std::string failure;
            exitCode = runner.Run(script, *options.script, failure);
            if (exitCode != 0) {
                err << "armory: " << failure << "\n";
            }
        } else if (options.monkey) {
            // The last value is true only when --ad-fill was not given, which tells the monkey
            // whether the rate was fixed on the command line.
            Monkey monkey(runtime, session, [&ads](double rate) { ads.SetFillRate(rate); },
                          {options.monkey->seed, options.monkey->seconds, !options.adFill.has_value()});
            monkeyReport = monkey.Run();
        } else {
            using Clock = std::chrono::steady_clock;
            // One sixtieth of a second, 16666.67 microseconds, rounded up.
            const auto frameBudget = std::chrono::microseconds(16667);
            while (!runtime.QuitRequested()) {
                const auto frameStart = Clock::now();
                session.Step();
                // Without vsync (software rendering, headless) keep to 60 frames a second.
                if (!backend.HasVsync()) {
                    // The deadline counts from the start of the frame, so the time spent in Step
                    // is part of the budget: after 5 ms of work this waits about 11.7 ms. A frame
                    // that overruns does not wait, and the next one starts a new budget instead of
                    // catching up.
                    std::this_thread::sleep_until(frameStart + frameBudget);
                }
            }
        }
        // Overrides even a script that ended with 0, since a game without its guns did not run
        // properly.
        if (gunsFailed) {
            exitCode = 1;
        }
        // The order here matters. The runtime shuts down while the services are still registered,
        // and then failure reports are cut off from it. The audio device, which was opened on the
        // runtime's mixer, closes before the end of the block destroys that mixer.
        runtime.Shutdown();
        saveTrouble->Detach();
        writer.SetFailureListener(nullptr);
        audioDevice->Close();
        backend.Detach(runtime);
    }
    // Picks up whatever changed after the flush on quit, for example during shutdown. It must also
    // come before the profile check below, which reads the data folder.
    prefs.Flush();
    if (monkeyReport) {
        // The last promise: the next start reads what this one left.
        const std::string problem = Monkey::ProfileProblem(dataFolder);
        monkeyReport->profileLoadsAgain = problem.empty();
        if (!problem.empty()) {
            monkeyReport->failures.push_back("the profile does not load again: " + problem);
        }
        monkeyReport->Print(out);
        // The report can turn a 0 into a 1 but never the reverse: when the guns failed to load,
        // the code stays 1 even if the report passes.
        exitCode = monkeyReport->Passed() && exitCode == 0 ? 0 : 1;
    }
    return exitCode;
}

}  // namespace app

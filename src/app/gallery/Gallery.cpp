// Drawing the gallery: the real Home scene on the virtual clock, each gun spawned in the simulator
// and posed, screenshots from the headless software renderer, and the clips written as WAV.
#include "app/gallery/Gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>

#include "app/GunDrill.h"
#include "app/LoadedContent.h"
#include "engine/DataFolder.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlContactSheet.h"
#include "game/core/GameManager.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ScreenMenu.h"
#include "game/core/UIManager.h"
#include "game/guns/GunBase.h"
#include "game/guns/parts/AWMTrigger.h"
#include "game/guns/parts/BoxMagazine.h"
#include "game/guns/parts/PullTrigger.h"
#include "game/guns/parts/ReloadPartBase.h"
#include "game/modes/simulator/ScreenNormalModeSimulator.h"
#include "game/modes/simulator/SimulatorMode.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/UiBuild.h"

namespace app {

namespace {

// Renders the gun pictures and writes the clips as WAV files with a level report. RunGallery loads
// the content, exports the sounds if asked, then opens a scratch preference store and a headless
// backend and drives the Home scene frame by frame. For each chosen gun it spawns the model, takes
// the screen and rest shots, drills it to a firing state, poses it through PoseMidCycle and then
// shows its catalogue sprites on a separate board. Setup failures end the run at once, while a
// failed screenshot is remembered in the exit code and the run goes on.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Writes the low bytes of value, least significant first, whatever the host's byte order: 0x1234
// with bytes 2 goes out as 34 then 12.
void WriteLittle(std::ofstream& file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        file.put(static_cast<char>((value >> (8 * i)) & 0xffu));
    }
}

// 16-bit PCM at the clips' rate.
bool WriteWav(const std::filesystem::path& path, std::span<const float> samples, int channels) {
    std::ofstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    // The sizes go into the header ahead of the data, so they are computed up front: two bytes a
    // sample, with samples counting all channels. 1000 samples give 2000 data bytes and a RIFF
    // size of 2036.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    file.write("RIFF", 4);
    WriteLittle(file, 36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    WriteLittle(file, 16, 4);
    WriteLittle(file, 1, 2);
    WriteLittle(file, static_cast<std::uint32_t>(channels), 2);
    WriteLittle(file, engine::AudioClip::kSampleRate, 4);
    WriteLittle(file, static_cast<std::uint32_t>(engine::AudioClip::kSampleRate * channels * 2), 4);
    WriteLittle(file, static_cast<std::uint32_t>(channels * 2), 2);
    WriteLittle(file, 16, 2);
    file.write("data", 4);
    WriteLittle(file, dataBytes, 4);
    for (const float sample : samples) {
        // Clamping first keeps the scaled value inside int16_t: 1.5 becomes 1.0 and is written as
        // 32767, and -1.0 is written as -32767.
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        WriteLittle(file, static_cast<std::uint16_t>(value), 2);
    }
    return static_cast<bool>(file);
}

// Level relative to full scale: 1.0 gives 0 dB and 0.5 about -6.02. Silence would be minus
// infinity, so it is reported as -120 instead.
double Decibels(double level) { return level > 0 ? 20.0 * std::log10(level) : -120.0; }

bool WriteSounds(const LoadedContent& content, const std::filesystem::path& folder, std::ostream& out,
                 std::ostream& err) {
    std::filesystem::create_directories(folder);
    // CopySamples returns nothing for a clip that is not ready, so the clips have to be finished
    // before the loop or they would be exported empty.
    if (!content.clips.WaitAllReady(120.0)) {
        err << "armory_gallery: the clips were not synthesised in time\n";
        return false;
    }
    std::ofstream report(folder / "levels.txt");
    for (const std::string& name : content.clips.Names()) {
        const engine::AudioClip clip = content.clips.Get(name);
        const std::vector<float> samples = clip.CopySamples();
        double peak = 0.0;
        double sum = 0.0;
        for (const float s : samples) {
            // Peak and RMS are taken over the samples of all channels together and before WriteWav
            // clamps them, so a peak above 1.0 shows as a positive dBFS figure.
            peak = std::max(peak, static_cast<double>(std::fabs(s)));
            sum += static_cast<double>(s) * s;
        }
        const double rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
        if (!WriteWav(folder / (name + ".wav"), samples, clip.Channels())) {
            err << "armory_gallery: " << (folder / (name + ".wav")).string() << " cannot be written\n";
            return false;
        }
        std::ostringstream line;
        // The mark appears from a peak of 0.999, about -0.01 dBFS, so a clip that just touches
        // full scale is flagged too.
        line << std::left << std::setw(18) << name << std::right << std::fixed << std::setprecision(2) << std::setw(7)
             << clip.Length() << " s   peak " << std::setw(7) << Decibels(peak) << " dBFS   rms " << std::setw(7)
             << Decibels(rms) << " dBFS" << (peak >= 0.999 ? "   CLIPS" : "");
        report << line.str() << "\n";
        out << line.str() << "\n";
    }
    return true;
}

// Each reload part held fully back and each trigger pulled, as a frame mid-cycle shows them.
void PoseMidCycle(engine::SceneObject& gun) {
    for (ReloadPartBase* part : gun.GetComponentsInChildren<ReloadPartBase>()) {
        engine::Transform& tf = part->transform();
        // Only local x is replaced, so y and z of each part stay as they were.
        engine::Vector3 local = tf.LocalPosition();
        local.x = part->targetPos;
        tf.SetLocalPosition(local);
    }
    // The magazine half way out.
    for (BoxMagazine* magazine : gun.GetComponentsInChildren<BoxMagazine>()) {
        // The markers are named for the magazine's way in: tfEndPos is the seated position and
        // tfStartPos the outside one. The factor 0.4 places it two fifths of the way out, so with
        // the markers 10 units apart it moves 4 from its seat. A magazine lacking any of the three
        // is left where it is.
        engine::Transform* moving = magazine->tfMagazine.Get();
        const engine::Transform* in = magazine->tfEndPos.Get();
        const engine::Transform* outMarker = magazine->tfStartPos.Get();
        if (moving != nullptr && in != nullptr && outMarker != nullptr) {
            moving->SetPosition(engine::Vector3::Lerp(in->Position(), outMarker->Position(), 0.4f));
        }
    }
    for (PullTrigger* trigger : gun.GetComponentsInChildren<PullTrigger>()) {
        trigger->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, trigger->rotateAngle));
    }
    for (AWMTrigger* trigger : gun.GetComponentsInChildren<AWMTrigger>()) {
        trigger->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, trigger->rotateAngle));
    }
}

}  // namespace

int RunGallery(const GalleryOptions& options, std::ostream& out, std::ostream& err) {
    const auto sink = std::make_shared<engine::StderrSink>(engine::LogLevel::Warning);
    const engine::ScopedLogSink logToStderr(sink);

    std::string error;
    const std::unique_ptr<LoadedContent> content = LoadedContent::Load(options.content, error);
    if (!content) {
        err << "armory_gallery: " << error << "\n";
        return 1;
    }
    const std::filesystem::path gunsFolder = options.out / "guns";
    std::filesystem::create_directories(gunsFolder);
    if (options.sounds && !WriteSounds(*content, options.out / "sounds", out, err)) {
        return 1;
    }

    // A data folder of its own, so the gallery never touches a player's.
    const std::filesystem::path dataFolder = options.out / "data";
    // Preferences left by an earlier run are removed, so each run starts from the same state.
    std::filesystem::remove_all(dataFolder);
    if (const auto problem = engine::PrepareDataFolder(dataFolder)) {
        err << "armory_gallery: " << *problem << "\n";
        return 1;
    }
    engine::FileWriter writer;
    auto opened = engine::PreferenceStore::Open(dataFolder, writer);
    if (!opened.store) {
        err << "armory_gallery: " << opened.error << "\n";
        return 1;
    }
    engine::PreferenceStore& prefs = *opened.store;
    // Set before the Home scene is built, so that scene code reading the key finds it already 1.
    prefs.SetInt(ProgressKeys::kTutorialSimulator, 1);

    engine::sdl::SdlBackend::Options backendOptions;
    backendOptions.headless = true;
    backendOptions.width = kWidth;
    backendOptions.height = kHeight;
    backendOptions.renderer = engine::sdl::SdlBackend::RendererKind::Software;
    backendOptions.fontPath = content->settings.fontPath;
    auto created = engine::sdl::SdlBackend::Create(backendOptions);
    if (!created.backend) {
        err << "armory_gallery: " << created.error << "\n";
        return 1;
    }
    engine::sdl::SdlBackend& backend = *created.backend;

    std::vector<std::string> sheet;
    int exitCode = 0;
    {
        // The inner block ends the runtime's life before the preferences are flushed and before
        // the backend, content and store it points at are destroyed.
        engine::Runtime::Options runtimeOptions;
        runtimeOptions.virtualClock = true;
        runtimeOptions.screenSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
        engine::Runtime runtime(runtimeOptions);
        runtime.SetPrefs(&prefs);
        backend.Attach(runtime);
        // The scene builder runs only when the scene is loaded and keeps just this pointer;
        // content owns the object and outlives the runtime.
        GameContent* game = content->game.get();
        runtime.RegisterScene("Home", [game](engine::Scene& scene) {
            BuildSurvivingManagers(scene, *game);
            BuildHomeScene(scene, *game);
        });
        runtime.LoadScene("Home");
        runtime.RunFrames(3);
        if (UIManager* ui = UIManager::Instance()) {
            ui->HideScreen<ScreenMenu>();
        }

        // A panel of its own for the catalogue pictures, over everything else.
        engine::SceneObject& board = UiBuild::AddPanel(runtime.scene(), "GalleryPictures", engine::UiLayer::Popups);
        UiBuild::AddImage(UiBuild::Widget(runtime.scene(), "imgBackground", &board.transform(),
                                          engine::RectLayout::Stretch()),
                          UiBuild::kCharcoal);
        engine::Image& picture = UiBuild::AddDecor(runtime.scene(), "imgPicture", &board.transform(),
                                                   UiBuild::At({0.5f, 0.5f}, {0, 0}, {1800, 960}),
                                                   engine::Color::White());
        picture.preserveAspect = true;
        // Kept inactive until the catalogue pictures are due, as it would otherwise cover the gun
        // shots.
        board.SetActive(false);

        // Returns false and sets the exit code on failure without stopping the loop, so the
        // remaining pictures are still tried.
        const auto shoot = [&](const std::string& file) -> bool {
            if (const auto problem = backend.SaveScreenshot(runtime, file)) {
                err << "armory_gallery: " << *problem << "\n";
                exitCode = 1;
                return false;
            }
            return true;
        };

        for (const GunData& data : content->catalogue->Guns().dataList) {
            const std::string name(GunTypeName(data.gunType));
            // Guns without a simulator model are skipped. The names in options.only are compared
            // exactly, including case, with GunTypeName; lowercase is used just for the file
            // names.
            if (data.gunPrefab.simulator == nullptr ||
                (!options.only.empty() &&
                 std::find(options.only.begin(), options.only.end(), name) == options.only.end())) {
                continue;
            }
            GameManager* manager = GameManager::Instance();
            SimulatorMode* mode = manager != nullptr ? manager->simulator.Get() : nullptr;
            if (mode == nullptr) {
                err << "armory_gallery: the Home scene has no simulator\n";
                return 1;
            }
            mode->SpawnGun(data);
            runtime.RunFrames(2);
            GunBase* gun = mode->Gun();
            if (gun == nullptr) {
                err << "armory_gallery: " << name << " did not spawn\n";
                return 1;
            }
            const std::string stem = (gunsFolder / Lower(name)).string();
            shoot(stem + "-screen.png");

            // At rest, the world alone.
            UIManager* ui = UIManager::Instance();
            if (ui != nullptr) {
                // The world shots need the simulator's screen out of the way, so the -screen
                // picture, which shows it, is taken before this.
                ui->HideScreen<ScreenNormalModeSimulator>();
            }
            runtime.RunFrames(1);
            shoot(stem + "-rest.png");
            sheet.push_back(stem + "-rest.png");

            // Loaded, chambered and ready; then two shots, the second caught with its flash still
            // out and the first casing on its way, posed with the handle back, the trigger
            // pulled and the magazine half way out.
            GunDrill drill(*gun, runtime);
            drill.Ready();
            drill.Fire();
            gun->OnShoot();
            runtime.RunFrames(1);
            // Posed after the frame has run and with no RunFrames call before the screenshot, so a
            // frame's updates cannot move the parts back first.
            PoseMidCycle(gun->object());
            shoot(stem + "-cycle.png");
            sheet.push_back(stem + "-cycle.png");
            // The catalogue pictures drawn from the same shapes.
            mode->OnHide();
            board.SetActive(true);
            for (const auto& [suffix, sprite] :
                 {std::pair{"-review.png", data.spriteReview}, std::pair{"-icon.png", data.spriteIcon},
                  std::pair{"-tutorial.png", data.spriteTutorial}}) {
                picture.sprite = sprite;
                // One frame after each change, so the screenshot shows the new sprite.
                runtime.RunFrames(1);
                shoot(stem + suffix);
            }
            board.SetActive(false);
            out << name << ": " << stem << "-{rest,cycle,screen,review,icon,tutorial}.png\n";
            mode->OnHide();
            runtime.RunFrames(1);
        }
        runtime.Shutdown();
        backend.Detach(runtime);
    }
    // Comes after the shutdown, so preferences changed while the scene was closing are covered
    // too.
    prefs.Flush();
    // Empty when no gun passed the filter, and then no sheet is written. Each gun adds its rest
    // picture followed by its cycle picture, so the two are neighbours in the sheet's input.
    if (!sheet.empty()) {
        const std::string file = (options.out / "contact-sheet.png").string();
        if (const auto problem = engine::sdl::WriteContactSheet(sheet, {4, 640, 360, 8}, file)) {
            err << "armory_gallery: " << *problem << "\n";
            return 1;
        }
        out << "contact sheet: " << file << "\n";
    }
    return exitCode;
}

}  // namespace app

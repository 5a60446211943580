// What the game's benchmarks share: the source tree's content, and the Home
// scene on the virtual clock over a fresh data folder with the services' start-up answered at
// once, as the desktop's does, so that its polling is over before anything is measured.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "BenchStats.h"
#include "app/LoadedContent.h"
#include "engine/DataFolder.h"
#include "engine/FileWriter.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "game/scenes/HomeScene.h"
#include "platform/DependencyCheck.h"
#include "platform/Services.h"

namespace benchsupport {

inline std::filesystem::path ContentFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

class ReadyDependencies final : public platform::DependencyCheck {
public:
    void CheckAndFixDependencies(Callback onDone) override {
        if (onDone) {
            onDone(platform::DependencyStatus::Available);
        }
    }
    void PrepareDefaultApp() override {}
};

// The content (its sounds synthesised when asked), a data folder of `folderName` under the
// temporary folder, seeded by `seed` before Home is built, and the Home scene two frames in.
// `rt` stays null when the content or the store could not be opened.
struct BenchHome {
    ReadyDependencies dependencies;
    platform::Services::Scoped<platform::DependencyCheck> useDependencies{dependencies};
    std::unique_ptr<app::LoadedContent> content;
    std::filesystem::path folder;
    engine::FileWriter writer;
    std::optional<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Runtime> rt;

    BenchHome(const std::string& folderName, bool sounds, engine::Vector2 screenSize,
              const std::function<void(engine::PreferenceStore&)>& seed)
        : folder(std::filesystem::temp_directory_path() / folderName) {
        std::string error;
        content = app::LoadedContent::Load(ContentFolder(), error, sounds);
        if (!content) {
            return;
        }
        if (sounds) {
            (void)content->clips.WaitAllReady(120.0);
        }
        std::filesystem::remove_all(folder);
        (void)engine::PrepareDataFolder(folder);
        prefs = std::move(engine::PreferenceStore::Open(folder, writer).store);
        if (!prefs) {
            return;
        }
        seed(*prefs);
        engine::Runtime::Options options;
        options.screenSize = screenSize;
        rt = std::make_unique<engine::Runtime>(options);
        rt->SetPrefs(&*prefs);
        GameContent* game = content->game.get();
        rt->RegisterScene("Home", [game](engine::Scene& scene) {
            BuildSurvivingManagers(scene, *game);
            BuildHomeScene(scene, *game);
        });
        rt->LoadScene("Home");
        rt->RunFrames(2);
    }
    ~BenchHome() {
        rt.reset();
        prefs.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;
};

}  // namespace benchsupport

// What the gun and simulator tests share: the real Home scene with the managers that outlive it,
// built from the shipped content (sounds named but not synthesised), on the virtual clock, with
// fakes for analytics, vibration and the camera, a preference store in a temporary folder and
// the log lines written meanwhile.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/LoadedContent.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/ProgressKeys.h"
#include "game/core/UIManager.h"
#include "game/guns/GunBase.h"
#include "game/guns/InputManager.h"
#include "game/modes/simulator/PopupShootingComplete.h"
#include "game/modes/simulator/ScreenNormalModeSimulator.h"
#include "game/modes/simulator/SimulatorMode.h"
#include "game/scenes/HomeScene.h"
#include "platform/FakeAnalytics.h"
#include "platform/FakeCamera.h"
#include "platform/FakeVibration.h"
#include "platform/Services.h"

namespace testsupport {

// The shipped content, loaded once for the whole test program.
inline app::LoadedContent& ShippedContent() {
    static const std::unique_ptr<app::LoadedContent> content = [] {
        const std::filesystem::path folder =
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path().parent_path() /
            "content";
        std::string error;
        auto loaded = app::LoadedContent::Load(folder, error, false);
        if (!loaded) {
            ADD_FAILURE() << error;
            std::abort();
        }
        return loaded;
    }();
    return *content;
}

// The catalogue record of a model.
inline GunData GunDataOf(GunType type) {
    const GunData* data = ShippedContent().catalogue->Guns().GetData(type);
    if (data == nullptr) {
        ADD_FAILURE() << "no catalogue record for " << GunTypeName(type);
        return {};
    }
    return *data;
}

struct SimulatorRig {
    TempDir dir{"armory-simulator"};
    engine::FileWriter writer;
    engine::PreferenceStore store = *engine::PreferenceStore::Open(dir.path(), writer).store;
    platform::FakeAnalytics analytics;
    platform::Services::ScopedAnalytics useAnalytics{analytics};
    platform::FakeVibration vibration;
    platform::Services::Scoped<platform::Vibration> useVibration{vibration};
    std::optional<platform::FakeCamera> camera;
    std::optional<platform::Services::Scoped<platform::CameraService>> useCamera;
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logScope{log};
    engine::Runtime rt;  // last: its scene goes before everything it uses

    // With `tutorialSeen` the simulator's first-visit tutorial counts as seen. `beforeLoad` may
    // install more services (they need the runtime's dispatcher) before the scene is built.
    explicit SimulatorRig(bool tutorialSeen = true, const std::function<void(SimulatorRig&)>& beforeLoad = {}) {
        rt.SetPrefs(&store);
        camera.emplace(rt.dispatcher());
        useCamera.emplace(*camera);
        if (tutorialSeen) {
            store.SetInt(ProgressKeys::kTutorialSimulator, 1);
        }
        if (beforeLoad) {
            beforeLoad(*this);
        }
        GameContent* game = ShippedContent().game.get();
        rt.RegisterScene("Home", [game](engine::Scene& scene) {
            BuildSurvivingManagers(scene, *game);
            BuildHomeScene(scene, *game);
        });
        rt.LoadScene("Home");
        rt.RunFrames(2);
    }

    [[nodiscard]] SimulatorMode& Mode() { return *GameManager::Instance()->simulator; }
    [[nodiscard]] ScreenNormalModeSimulator& Screen() {
        return *UIManager::Instance()->GetScreen<ScreenNormalModeSimulator>();
    }
    [[nodiscard]] PopupShootingComplete& Complete() {
        return *UIManager::Instance()->GetPopup<PopupShootingComplete>();
    }

    // The model on screen, as the gun list's play button puts it there.
    GunBase& Spawn(const GunData& data) {
        Mode().SpawnGun(data);
        GunBase* gun = Mode().Gun();
        if (gun == nullptr) {
            ADD_FAILURE() << "no gun spawned for " << GunTypeName(data.gunType);
            std::abort();
        }
        return *gun;
    }
    GunBase& Spawn(GunType type) { return Spawn(GunDataOf(type)); }

    // Runs `seconds` of game time at the virtual clock's 60 steps a second.
    void Seconds(double seconds) { rt.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Where the main camera sees the centre of an object's collider, in screen pixels.
    [[nodiscard]] engine::Vector2 ScreenPointOf(const engine::SceneObject& object) {
        const engine::BoxCollider* collider = object.GetComponent<engine::BoxCollider>();
        const engine::Vector3 world = collider != nullptr ? collider->WorldCenter() : object.transform().Position();
        const engine::Vector3 screen = rt.MainCamera()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // Where a widget's centre is on the screen, in pixels.
    [[nodiscard]] engine::Vector2 ScreenPointOfWidget(const engine::SceneObject& widget) {
        return rt.ui().Space().ReferenceToScreen(rt.ui().ReferenceRectOf(widget).Center());
    }
    // A finger on the screen for `frames` frames, the press's own included, then lifted.
    void Hold(engine::Vector2 point, int frames) {
        rt.input().QueuePointerDown(point);
        rt.RunFrames(frames);
        rt.input().QueuePointerUp(point);
        rt.RunFrames(1);
    }
    void TapWidget(const engine::SceneObject& widget) { Hold(ScreenPointOfWidget(widget), 1); }

    // Whether analytics heard an event of that name.
    [[nodiscard]] bool Reported(const std::string& name) const {
        for (const platform::RecordedEvent& event : analytics.Events()) {
            if (event.name == name) {
                return true;
            }
        }
        return false;
    }

    [[nodiscard]] bool Logged(const std::string& text) const {
        for (const auto& line : log->Lines()) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    [[nodiscard]] int CountLogged(const std::string& text) const {
        int count = 0;
        for (const auto& line : log->Lines()) {
            count += line.text == text ? 1 : 0;
        }
        return count;
    }
};

}  // namespace testsupport

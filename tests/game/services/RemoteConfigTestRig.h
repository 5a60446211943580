// What tests of the start-up services share: a preference store in a temporary folder that
// outlives several runs of the game, and a "session" — one run with its runtime, the hand-driven
// dependency check, remote configuration and social SDK installed, and the start-up managers of
// the boot scene. Ending a session quits the game; the next one reopens the store from disk.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Clock.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/services/FacebookMgr.h"
#include "game/services/FirebaseManager.h"
#include "game/services/RemoteConfigControl.h"
#include "platform/FakeRemoteConfig.h"
#include "platform/FakeSocial.h"
#include "platform/Services.h"

namespace testsupport {

// Stands in for the ad managers: writes down what the remote configuration tells them.
struct RecordingAdManagers : RemoteConfigControl::Listener {
    std::vector<std::string> calls;
    RemoteConfigControl::Subscription subscription = RemoteConfigControl::Subscribe(*this);

    void UpdateRemoteConfigs(double timeBetweenStep, double pauseTime, double changeFlagTime) override {
        std::ostringstream call;
        call << "UpdateRemoteConfigs(" << timeBetweenStep << ", " << pauseTime << ", " << changeFlagTime << ")";
        calls.push_back(call.str());
    }
    void CheckBanner() override { calls.emplace_back("CheckBanner"); }
    void HideBanner() override { calls.emplace_back("HideBanner"); }
    void CheckMRECS() override { calls.emplace_back("CheckMRECS"); }
};

// One run of the game.
struct ServicesSession {
    engine::Runtime rt;
    platform::FakeRemoteConfig remote{rt};
    platform::FakeSocial social{rt};
    platform::Services::Scoped<platform::DependencyCheck> useChecks{remote};
    platform::Services::Scoped<platform::RemoteConfigService> useRemote{remote};
    platform::Services::Scoped<platform::SocialService> useSocial{social};
    RecordingAdManagers ads;
    FirebaseManager* firebase = nullptr;
    RemoteConfigControl* control = nullptr;

    ServicesSession(engine::Runtime::Options options, engine::PreferenceStore& store) : rt(options) {
        rt.SetPrefs(&store);
    }

    // The boot scene's start-up managers, created together.
    void Boot() {
        engine::Scene& scene = rt.scene();
        const engine::BuildScope build(scene);
        control = &scene.CreateObject("RemoteConfigControl").AddComponent<RemoteConfigControl>();
        firebase = &scene.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    }

    // Answers the dependency check and lets the answer arrive.
    void DependenciesAvailable() {
        remote.AnswerChecks(platform::DependencyStatus::Available);
        rt.RunFrames(1);
    }

    // Ends the pending fetch with the server's values and lets the answer arrive.
    void FetchSucceeds() {
        remote.SucceedFetches();
        rt.RunFrames(1);
    }
};

struct ServicesTestRig {
    TempDir dir{"armory-services"};
    engine::FileWriter writer;
    std::optional<engine::PreferenceStore> store = engine::PreferenceStore::Open(dir.path(), writer).store;
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logScope{log};
    engine::WallClock::TimePoint now = *engine::ParseLocalDateTime("2026-12-30T21:00");

    std::unique_ptr<ServicesSession> Start() {
        if (!store) {
            store = engine::PreferenceStore::Open(dir.path(), writer).store;
        }
        engine::Runtime::Options options;
        options.startTime = now;
        return std::make_unique<ServicesSession>(options, *store);
    }

    // Quits the game, waits for the disk and forgets the store, so the next start reads the file.
    void Stop(std::unique_ptr<ServicesSession>& session) {
        session.reset();
        store->Flush();
        store.reset();
    }

    // The debug, warning and error lines so far, in order.
    [[nodiscard]] std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        for (const engine::MemorySink::Line& line : log->Lines()) {
            texts.push_back(line.text);
        }
        return texts;
    }
};

// A test with one running session on the rig that it can restart.
struct ServicesFixture : ::testing::Test {
    ServicesTestRig rig;
    std::unique_ptr<ServicesSession> session = rig.Start();

    // One runtime at a time: the old run ends before the next one starts.
    ServicesSession& Restart() {
        session.reset();
        session = rig.Start();
        return *session;
    }
};

}  // namespace testsupport

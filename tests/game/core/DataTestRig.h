// What tests of the player's data share: a preference store in a temporary folder that outlives
// several runs of the game, a small catalogue, and a "session" — one run with a runtime and the
// data manager wired as the Home scene wires it. Ending a session quits the game; starting the
// next one reopens the store from disk, as a restart does.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "engine/Base64.h"
#include "engine/Clock.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/core/DataCurrency.h"
#include "game/core/DataLevel.h"
#include "game/core/DataManager.h"
#include "game/core/DataUser.h"
#include "game/core/GunAsset.h"
#include "game/core/ShootingRangeAsset.h"

namespace testsupport {

// One run of the game on the rig's store.
struct DataSession {
    engine::Runtime rt;
    DataManager* manager = nullptr;
    DataUser* user = nullptr;
    DataCurrency* currency = nullptr;
    DataLevel* level = nullptr;

    explicit DataSession(engine::Runtime::Options options) : rt(options) {}
};

struct DataTestRig {
    TempDir dir{"armory-data"};
    engine::FileWriter writer;
    std::optional<engine::PreferenceStore> store = engine::PreferenceStore::Open(dir.path(), writer).store;
    GunAsset guns;
    ShootingRangeAsset range;
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logScope{log};
    // "12/30/2026 21:00:00" in whatever zone the tests run in.
    engine::WallClock::TimePoint now = *engine::ParseLocalDateTime("2026-12-30T21:00");

    // M9 and UZI unlocked, DE and AWM locked; in the range M9 has levels 0 and 2 open of three,
    // AWM none of two.
    DataTestRig() {
        AddGun(GunType::M9, true);
        AddGun(GunType::DE, false);
        AddGun(GunType::UZI, true);
        AddGun(GunType::AWM, false);
        AddRangeGun(GunType::M9, {true, false, true});
        AddRangeGun(GunType::AWM, {false, false});
    }

    void AddGun(GunType type, bool isUnlocked) {
        GunData data;
        data.gunType = type;
        data.isUnlocked = isUnlocked;
        guns.dataList.push_back(data);
    }

    void AddRangeGun(GunType type, std::initializer_list<bool> levelsUnlocked) {
        ShootingRangeContent content;
        content.gunType = type;
        for (const bool isUnlocked : levelsUnlocked) {
            ChallengeContent level;
            level.isUnlocked = isUnlocked;
            content.gunChallenge.listChanllenges.push_back(level);
        }
        range.dataList.push_back(content);
    }

    // Starts the game: the data manager and its three sections are created together, so the
    // start-up load runs with everything wired.
    std::unique_ptr<DataSession> Start(bool isCheat = false) {
        if (!store) {
            store = engine::PreferenceStore::Open(dir.path(), writer).store;
        }
        engine::Runtime::Options options;
        options.startTime = now;
        auto session = std::make_unique<DataSession>(options);
        session->rt.SetPrefs(&*store);
        engine::Scene& scene = session->rt.scene();
        {
            const engine::BuildScope build(scene);
            engine::SceneObject& object = scene.CreateObject("DataManager");
            session->manager = &object.AddComponent<DataManager>();
            session->user = &object.AddComponent<DataUser>();
            session->user->isCheat = isCheat;
            session->currency = &object.AddComponent<DataCurrency>();
            session->level = &object.AddComponent<DataLevel>();
            session->manager->gameDatasList = {engine::Ref<GameData>(session->user),
                                               engine::Ref<GameData>(session->currency),
                                               engine::Ref<GameData>(session->level)};
            session->manager->assetsList = {&guns, &range};
        }
        return session;
    }

    // Quits the game, waits for the disk and forgets the store, so the next start reads the file.
    void Stop(std::unique_ptr<DataSession>& session) {
        session.reset();
        store->Flush();
        store.reset();
    }

    // The decoded JSON text stored under key; empty when absent or not decodable.
    [[nodiscard]] std::string StoredText(const std::string& key) const {
        return engine::Base64Decode(store->GetString(key)).value_or("");
    }
};

}  // namespace testsupport

// What tests of the notification calendar share: a preference store that outlives several
// launches, a fake plugin installed for the test, a configuration with an entry for every
// scheduled kind and one body, and launches of the game at a given local time.
#pragma once

#include <memory>
#include <optional>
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
#include "game/services/NotificationConfig.h"
#include "game/services/NotificationManager.h"
#include "platform/FakeNotifications.h"
#include "platform/Services.h"

namespace testsupport {

struct NotificationTestRig {
    TempDir dir{"armory-notifications"};
    engine::FileWriter writer;
    std::optional<engine::PreferenceStore> store = engine::PreferenceStore::Open(dir.path(), writer).store;
    platform::FakeNotifications fake;
    platform::Services::ScopedNotifications useFake{fake, fake};
    NotificationConfig config;
    std::vector<std::string> contents{"Time to shoot!"};
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logScope{log};
    std::unique_ptr<engine::Runtime> rt;  // last: its scene goes before the store it writes to
    NotificationManager* manager = nullptr;

    NotificationTestRig() {
        for (const NotiType kind : {NotiType::DAILY_12_AM, NotiType::DAILY_9_PM, NotiType::WEEKEND_11AM,
                                    NotiType::WEEKEND_15PM, NotiType::WEEKEND_19PM, NotiType::WEEKEND_22PM}) {
            NotificationConfig::NotiData entry;
            const bool isWeekend = kind >= NotiType::WEEKEND_11AM;
            entry.channelID = isWeekend ? "weekend" : "daily";
            entry.channelName = isWeekend ? "Weekend" : "Daily";
            entry.channelDes = "reminders";
            entry.smallIconName = "small";
            entry.largeIconName = isWeekend ? "large_weekend" : "large";
            entry.notiType = kind;
            config.dataList.push_back(entry);
        }
    }

    ~NotificationTestRig() { rt.reset(); }

    // Starts the game at a local time "YYYY-MM-DDTHH:MM" and runs its first frames; a launch
    // before it is quit first. plugin replaces the installed fake for the manager when given.
    NotificationManager& Launch(const std::string& now, platform::NotificationPlugin* plugin = nullptr) {
        rt.reset();
        engine::Runtime::Options options;
        options.startTime = engine::ParseLocalDateTime(now);
        rt = std::make_unique<engine::Runtime>(options);
        rt->SetPrefs(&*store);
        {
            const engine::BuildScope build(rt->scene());
            engine::SceneObject& object = rt->scene().CreateObject("NotificationManager");
            manager = &object.AddComponent<NotificationManager>();
            manager->data = &config;
            manager->contents = contents;
            manager->manager = plugin;
            manager->SeedRandom(7);
        }
        rt->RunFrames(2);
        return *manager;
    }

    // "2026-12-30 21:00 DAILY_9_PM" for every pending notification of the fake, in order.
    [[nodiscard]] std::vector<std::string> PendingSlots() const {
        std::vector<std::string> slots;
        for (const platform::Notification& notification : fake.pending) {
            slots.push_back(engine::FormatLocalDateTime(notification.deliveryTime) + " " + notification.kind);
        }
        return slots;
    }
};

}  // namespace testsupport

// What tests of analytics reporting share: a runtime with a preference store in a temporary
// folder, a fake analytics service installed for the test, and the log lines written meanwhile.
#pragma once

#include <memory>
#include <optional>

#include "TestSupport.h"
#include "engine/FileWriter.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "platform/FakeAnalytics.h"
#include "platform/Services.h"

namespace testsupport {

struct AnalyticsTestRig {
    TempDir dir{"armory-analytics"};
    engine::FileWriter writer;
    engine::PreferenceStore store = *engine::PreferenceStore::Open(dir.path(), writer).store;
    platform::FakeAnalytics analytics;
    platform::Services::ScopedAnalytics useFake{analytics};
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logScope{log};
    engine::Runtime rt;  // last: its scene goes before the store it writes to

    AnalyticsTestRig() { rt.SetPrefs(&store); }

    // The preferences as they are on disk once every save handed over so far is written.
    [[nodiscard]] engine::OrderedJson PrefsOnDisk() {
        writer.Flush();
        std::string error;
        return engine::ParseJson(ReadFile(dir.path() / "prefs.json"), error).value_or(engine::OrderedJson());
    }
};

}  // namespace testsupport

// The consent flow on the hand-driven consent service: the form shown while consent is
// required and loaded again after each dismissal, never shown when it is not required, and
// every error ending the flow in the error log.
#include "game/ads/GDPRManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "platform/FakeAds.h"
#include "platform/Services.h"

namespace {

using Status = platform::SecondAdNetwork::ConsentStatus;

struct GDPRManagerTest : ::testing::Test {
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logScope{log};
    engine::Runtime rt;
    platform::FakeAds ads{rt.dispatcher()};
    platform::Services::Scoped<platform::SecondAdNetwork> useAds{ads};
    GDPRManager* manager = nullptr;

    void Start(Status status) {
        ads.SetConsentStatus(status);
        {
            const engine::BuildScope build(rt.scene());
            manager = &rt.scene().CreateObject("GDPRManager").AddComponent<GDPRManager>();
        }
        rt.RunFrames(1);
    }
    void Deliver() { rt.RunFrames(1); }
};

TEST_F(GDPRManagerTest, RequiredConsentShowsTheFormUntilConsentIsGiven) {
    Start(Status::Required);
    ASSERT_TRUE(ads.LastConsentParameters().has_value());
    EXPECT_FALSE(ads.LastConsentParameters()->tagForUnderAgeOfConsent);
    ads.CompleteConsentUpdate();
    Deliver();
    ads.CompleteFormLoad();
    Deliver();
    EXPECT_TRUE(manager->HasConsentForm());
    EXPECT_EQ(ads.ConsentFormShows(), 1);

    // Dismissed while still required: loaded and shown again.
    ads.DismissForm();
    Deliver();
    ads.CompleteFormLoad();
    Deliver();
    EXPECT_EQ(ads.ConsentFormShows(), 2);

    // Given this time: the reloaded form stays hidden.
    ads.SetConsentStatus(Status::Obtained);
    ads.DismissForm();
    Deliver();
    ads.CompleteFormLoad();
    Deliver();
    EXPECT_EQ(ads.ConsentFormShows(), 2);
}

TEST_F(GDPRManagerTest, ConsentNotRequiredLoadsTheFormButNeverShowsIt) {
    Start(Status::NotRequired);
    ads.CompleteConsentUpdate();
    Deliver();
    ads.CompleteFormLoad();
    Deliver();
    EXPECT_TRUE(manager->HasConsentForm());
    EXPECT_EQ(ads.ConsentFormShows(), 0);
}

TEST_F(GDPRManagerTest, NoFormAvailableLoadsNothing) {
    ads.SetConsentFormAvailable(false);
    Start(Status::Required);
    ads.CompleteConsentUpdate();
    Deliver();
    ads.CompleteFormLoad();  // nothing asked for one
    Deliver();
    EXPECT_FALSE(manager->HasConsentForm());
    EXPECT_EQ(ads.ConsentFormShows(), 0);
}

// One runtime per case, and only one at a time.
TEST(GDPRManagerCases, ErrorsEndTheFlowInTheErrorLog) {
    struct Case {
        const char* name;
        int failAt;  // 0: the update, 1: the form's load, 2: the dismissal
    };
    for (const Case c : {Case{"update", 0}, Case{"form load", 1}, Case{"dismissal", 2}}) {
        SCOPED_TRACE(c.name);
        const auto sink = std::make_shared<engine::MemorySink>();
        const engine::ScopedLogSink scope(sink);
        engine::Runtime run;
        platform::FakeAds fake(run.dispatcher());
        const platform::Services::Scoped<platform::SecondAdNetwork> use(fake);
        fake.SetConsentStatus(Status::Required);
        {
            const engine::BuildScope build(run.scene());
            run.scene().CreateObject("GDPRManager").AddComponent<GDPRManager>();
        }
        run.RunFrames(1);
        const platform::AdError error{7, "consent broke"};
        fake.CompleteConsentUpdate(c.failAt == 0 ? std::optional(error) : std::nullopt);
        run.RunFrames(1);
        fake.CompleteFormLoad(c.failAt == 1 ? std::optional(error) : std::nullopt);
        run.RunFrames(1);
        fake.DismissForm(c.failAt == 2 ? std::optional(error) : std::nullopt);
        run.RunFrames(1);
        fake.CompleteFormLoad();
        run.RunFrames(1);
        EXPECT_TRUE(sink->Contains(engine::LogLevel::Error, "7: consent broke"));
        EXPECT_EQ(fake.ConsentFormShows(), c.failAt == 2 ? 1 : 0);
    }
}

}  // namespace

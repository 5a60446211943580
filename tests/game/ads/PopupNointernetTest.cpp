// The no-internet cover follows the reachability seen each frame: shown on loss and taking the
// touches, hidden on return with the ads set up again exactly once per recovery; the Wi-Fi
// settings button, and a refusal of the settings screen that is logged and ignored.
#include "game/ads/PopupNointernet.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/scenes/AdPopupsLayout.h"
#include "platform/FakeAds.h"
#include "platform/FakeReachability.h"
#include "platform/Services.h"

using Status = platform::Reachability::Status;

namespace {

class CountingWifi final : public platform::WifiSettings {
public:
    void Open() override {
        ++opens;
        if (refuse) {
            throw std::runtime_error("no activity to open the settings");
        }
    }
    int opens = 0;
    bool refuse = false;
};

class PopupNointernetTest : public testing::Test {
protected:
    PopupNointernetTest() {
        {
            const engine::BuildScope build(rt.scene());
            rt.scene().CreateObject("AdsManager").AddComponent<AdsManager>();
            cover = &BuildPopupNointernet(rt.scene());
        }
        rt.RunFrames(1);
        setUps = ads.InitializeCalls();
    }

    // How often the ads were set up since the scene started.
    [[nodiscard]] int SetUpsSinceStart() const { return ads.InitializeCalls() - setUps; }
    [[nodiscard]] bool Covered() const {
        const engine::CanvasGroup& group = *cover->canvasGroup;
        return group.Alpha() == 1.0f && group.blocksRaycasts && group.interactable;
    }
    [[nodiscard]] bool Clear() const {
        const engine::CanvasGroup& group = *cover->canvasGroup;
        return group.Alpha() == 0.0f && !group.blocksRaycasts && !group.interactable;
    }

    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink scopedLog{log};
    engine::Runtime rt;
    platform::FakeAds ads{rt.dispatcher()};
    platform::FakeReachability network;
    CountingWifi wifi;
    platform::Services::Scoped<platform::MediationAds> useAds{ads};
    platform::Services::Scoped<platform::SecondAdNetwork> useSecond{ads};
    platform::Services::Scoped<platform::Reachability> useNetwork{network};
    platform::Services::Scoped<platform::WifiSettings> useWifi{wifi};
    PopupNointernet* cover = nullptr;
    int setUps = 0;
};

TEST_F(PopupNointernetTest, HiddenWhileTheNetworkIsUp) {
    rt.RunFrames(10);
    EXPECT_TRUE(Clear());
    EXPECT_EQ(SetUpsSinceStart(), 0);
}

TEST_F(PopupNointernetTest, CoversOnLossAndClearsOnEachKindOfLinkSettingAdsUpOncePerRecovery) {
    int recoveries = 0;
    for (const Status link : {Status::LocalAreaNetwork, Status::CarrierData}) {
        network.DropNetwork();
        rt.RunFrames(1);
        EXPECT_TRUE(Covered());
        rt.RunFrames(30);  // the cover stays up and nothing is set up while the network is down
        EXPECT_TRUE(Covered());
        EXPECT_EQ(SetUpsSinceStart(), recoveries);

        network.RestoreNetwork(link);
        rt.RunFrames(1);
        ++recoveries;
        EXPECT_TRUE(Clear());
        rt.RunFrames(30);
        EXPECT_EQ(SetUpsSinceStart(), recoveries) << "set up once, not every frame";
    }
}

TEST_F(PopupNointernetTest, ButtonOpensTheWifiSettingsAndARefusalIsLoggedAndIgnored) {
    network.DropNetwork();
    rt.RunFrames(1);
    cover->btnOk->Click();
    EXPECT_EQ(wifi.opens, 1);

    wifi.refuse = true;
    cover->btnOk->Click();
    EXPECT_EQ(wifi.opens, 2);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "no activity to open the settings"));
    rt.RunFrames(1);
    EXPECT_TRUE(Covered());
}

}  // namespace

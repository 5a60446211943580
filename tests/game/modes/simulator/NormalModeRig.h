// The real Home scene as the normal mode's tests play it: the simulator rig with hand-driven ad
// networks, in-app review and toasts installed, and the steps a player takes through the menu,
// the gun list and its popups.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/ScrollList.h"
#include "game/ads/AdsManager.h"
#include "game/core/PopupLockMasterMode.h"
#include "game/core/PopupSetting.h"
#include "game/core/PopupUnlockMasterMode.h"
#include "game/core/ScreenMenu.h"
#include "game/modes/simulator/PopupUnlockGun.h"
#include "game/modes/simulator/ScreenNormalModeSelectGun.h"
#include "game/modes/simulator/SimulatorRig.h"
#include "game/services/RateUs.h"
#include "platform/FakeAds.h"
#include "platform/FakeReachability.h"
#include "platform/FakeReview.h"

namespace testsupport {

// Keeps the messages shown, in order.
struct ShownToasts : platform::Toast {
    std::vector<std::string> shown;
    void Show(const std::string& message) override { shown.push_back(message); }
};

struct NormalModeRig {
    // Made before the scene, which picks the services up as it is built; gone after it.
    std::optional<platform::FakeAds> ads;
    std::optional<platform::Services::Scoped<platform::MediationAds>> useAds;
    std::optional<platform::FakeReview> review;
    std::optional<platform::Services::Scoped<platform::ReviewService>> useReview;
    ShownToasts toasts;
    platform::Services::Scoped<platform::Toast> useToasts{toasts};
    platform::FakeReachability network;
    platform::Services::Scoped<platform::Reachability> useNetwork{network};
    SimulatorRig rig;

    explicit NormalModeRig(bool tutorialSeen = true)
        : rig(tutorialSeen, [this](SimulatorRig& r) {
              ads.emplace(r.rt.dispatcher());
              useAds.emplace(*ads);
              review.emplace(r.rt.dispatcher());
              useReview.emplace(*review);
          }) {}

    [[nodiscard]] UIManager& Ui() { return *UIManager::Instance(); }
    [[nodiscard]] ScreenMenu& Menu() { return *Ui().GetScreen<ScreenMenu>(); }
    [[nodiscard]] ScreenNormalModeSelectGun& List() { return *Ui().GetScreen<ScreenNormalModeSelectGun>(); }
    [[nodiscard]] ScreenNormalModeSimulator& Simulator() { return *Ui().GetScreen<ScreenNormalModeSimulator>(); }
    [[nodiscard]] PopupSetting& Settings() { return *Ui().GetPopup<PopupSetting>(); }
    [[nodiscard]] PopupUnlockGun& UnlockGun() { return *Ui().GetPopup<PopupUnlockGun>(); }
    [[nodiscard]] PopupUnlockMasterMode& UnlockMasterMode() { return *Ui().GetPopup<PopupUnlockMasterMode>(); }
    [[nodiscard]] PopupLockMasterMode& LockMasterMode() { return *Ui().GetPopup<PopupLockMasterMode>(); }
    [[nodiscard]] RateUs& Rate() { return *Ui().GetPopup<RateUs>(); }
    [[nodiscard]] const platform::AdSettings& Units() const { return AdsManager::instance->settings; }

    // Whether a panel's canvas group shows it.
    [[nodiscard]] static bool Shown(const ScreenBase& screen) { return screen.isShowing; }
    [[nodiscard]] bool Shown(const PopupBase& popup) { return rig.rt.ui().IsShown(popup.object()); }
    [[nodiscard]] bool Shown(const engine::SceneObject& widget) { return rig.rt.ui().IsShown(widget); }

    // A finger on the button's centre, as the player taps it; a row of a list is scrolled into
    // view first, as a finger scrolls to it.
    void Tap(const engine::Ref<engine::Button>& button) { Tap(button->object()); }
    void Tap(const engine::SceneObject& widget) {
        if (engine::ScrollList* list = engine::ScrollList::Enclosing(widget)) {
            list->ScrollIntoView(*widget.GetComponent<engine::RectTransform>());
        }
        rig.TapWidget(widget);
    }
    // A key pressed in one frame and let go in the next, as scripts press one.
    void Key(const std::string& name) {
        rig.rt.input().QueueKeyDown(name);
        rig.rt.RunFrames(1);
        rig.rt.input().QueueKeyUp(name);
        rig.rt.RunFrames(1);
    }

    // The row of a model in the gun list.
    [[nodiscard]] ItemGun& Row(GunType type) {
        for (const engine::Ref<ItemGun>& row : List().ListGuns) {
            if (row && row->gunData.gunType == type) {
                return *row;
            }
        }
        ADD_FAILURE() << "no row for " << GunTypeName(type);
        std::abort();
    }

    // The ad networks up with an interstitial and a rewarded ad loaded.
    void LoadAds() {
        ads->CompleteInitialization();
        rig.rt.RunFrames(2);
        ads->FinishLoad(platform::AdFormat::Interstitial, Units().interstitialUnitId);
        ads->FinishLoad(platform::AdFormat::Rewarded, Units().rewardedUnitId);
        rig.rt.RunFrames(2);
    }

    // From the menu into the gun list.
    void EnterList() {
        Tap(Menu().btnNormalMode);
        rig.rt.RunFrames(1);
    }
};

}  // namespace testsupport

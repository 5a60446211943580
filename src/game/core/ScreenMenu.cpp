// The menu: the mode buttons and the show-time refresh of the master-mode buttons.
#include "game/core/ScreenMenu.h"

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "game/core/DataUser.h"
#include "game/core/PopupLockMasterMode.h"
#include "game/core/ProgressKeys.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/modes/simulator/ScreenNormalModeSelectGun.h"
#include "game/services/AnalyticsManager.h"

// The shooting range's screens come with the range. Until they exist the open master-mode button
// only shows the menu again: no mode is chosen, so neither "first_master" nor analytics hear of it.
#if __has_include("game/modes/range/ScreenShootingRangeSelectGun.h") && \
                  __has_include("game/modes/range/ScreenShootingRangeTutorial.h")
#include "game/modes/range/ScreenShootingRangeSelectGun.h"
#include "game/modes/range/ScreenShootingRangeTutorial.h"
#define ARMORY_HAS_RANGE 1
#endif

void ScreenMenu::OnInit() {
    ScreenBase::OnInit();
    Init();
}

void ScreenMenu::Init() {
    UiHelper::Listen(btnNormalMode, [this] { OnButtonNormalModeClicked(); });
    UiHelper::Listen(btnMasterMode, [this] { OnButtonMasterModeClicked(); });
    UiHelper::Listen(btnMasterModeClocked, [this] { OnButtonMasterModeClockClicked(); });
}

void ScreenMenu::OnShow() {
    ScreenBase::OnShow();
    Refesh();
}

void ScreenMenu::Refesh() {
    const DataUser* user = UiHelper::Profile();
    // A scene without a profile is a set-up mistake; the mode then reads as locked rather than
    // taking the game down.
    const bool open = user != nullptr && user->IsUnlockMasterMode();
    if (engine::Button* button = btnMasterMode.Get()) {
        button->object().SetActive(open);
    }
    if (engine::Button* button = btnMasterModeClocked.Get()) {
        button->object().SetActive(!open);
    }
    if (open) {
        if (engine::Transform* pulse = btnMasterTrans.Get()) {
            engine::TweenSet& tweens = engine::Runtime::Current().tweens();
            tweens.Kill(pulse);
            tweens.ScaleLocal(*pulse, 1.1f, 0.75f, {.loops = -1, .loopType = engine::LoopType::Yoyo});
        }
    }
}

void ScreenMenu::OnButtonNormalModeClicked() {
    UiHelper::PlayClick();
    if (AnalyticsManager* analytics = AnalyticsManager::instance) {
        analytics->LogSelectModeEvent("normal");
    }
    if (UiHelper::GetInt(ProgressKeys::kFirstOp) == 0) {
        UiHelper::SetInt(ProgressKeys::kFirstOp, 1);
        OnNormalHandle();
        // No step check: the first entry is the funnel's first step whatever it reads.
        if (AnalyticsManager* analytics = AnalyticsManager::instance) {
            analytics->LogEventCheckPoint("step2_select_normal_mode", 3);
        }
        return;
    }
    UiHelper::ThroughInterstitial("select_normal", [self = engine::Ref<ScreenMenu>(this)] {
        if (ScreenMenu* menu = self.Get()) {
            menu->OnNormalHandle();
        }
    });
}

void ScreenMenu::OnNormalHandle() {
    OnHide();
    if (UIManager* ui = UIManager::Instance()) {
        if (ScreenNormalModeSelectGun* list = ui->GetScreen<ScreenNormalModeSelectGun>()) {
            list->OnShow();
        }
    }
}

void ScreenMenu::OnButtonMasterModeClicked() {
    UiHelper::PlayClick();
#ifdef ARMORY_HAS_RANGE
    if (AnalyticsManager* analytics = AnalyticsManager::instance) {
        analytics->LogSelectModeEvent("master");
    }
    if (UiHelper::GetInt(ProgressKeys::kFirstMaster) == 0) {
        UiHelper::SetInt(ProgressKeys::kFirstMaster, 1);
        OnFirstTimeEnterMasterMode();
        return;
    }
    UiHelper::ThroughInterstitial("select_master", [self = engine::Ref<ScreenMenu>(this)] {
        if (ScreenMenu* menu = self.Get()) {
            menu->OnMasterHandle();
        }
    });
#else
    OnMasterHandle();
#endif
}

void ScreenMenu::OnMasterHandle() {
    OnHide();
#ifdef ARMORY_HAS_RANGE
    if (UIManager* ui = UIManager::Instance()) {
        if (ScreenShootingRangeSelectGun* range = ui->GetScreen<ScreenShootingRangeSelectGun>()) {
            range->OnShow();
        }
    }
#else
    OnShow();
#endif
}

void ScreenMenu::OnFirstTimeEnterMasterMode() {
    OnHide();
#ifdef ARMORY_HAS_RANGE
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowScreen<ScreenShootingRangeTutorial>();
    }
#else
    OnShow();
#endif
}

void ScreenMenu::OnButtonMasterModeClockClicked() {
    UiHelper::PlayClick();
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowPopup<PopupLockMasterMode>();
    }
}

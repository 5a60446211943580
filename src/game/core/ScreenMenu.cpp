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

#include "game/modes/range/ScreenShootingRangeSelectGun.h"
#include "game/modes/range/ScreenShootingRangeTutorial.h"

// Wires the buttons once at start-up and, at each show, lets the profile pick which of the two
// master-mode buttons is active. A mode button plays the click, logs the choice and reads that
// mode's stored first-entry flag: at 0 it sets the flag and moves on directly, otherwise it hands
// the move to an interstitial request as a callback. Each move hides the menu before showing its
// target.
void ScreenMenu::OnInit() {
    ScreenBase::OnInit();
    Init();
}

// Must run once only: Listen adds a listener and nothing here takes an earlier one off.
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
            // Each show starts a pulse with no end, so the one left from the previous show is
            // stopped first; otherwise both would drive the same scale.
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
    // The callback may run after an ad, so it holds a handle instead of `this`; if the menu is
    // gone by then, the move is dropped.
    UiHelper::ThroughInterstitial("select_normal", [self = engine::Ref<ScreenMenu>(this)] {
        if (ScreenMenu* menu = self.Get()) {
            menu->OnNormalHandle();
        }
    });
}

void ScreenMenu::OnNormalHandle() {
    OnHide();
    if (UIManager* ui = UIManager::Instance()) {
        // A list that is not registered is passed over silently here, whereas ShowScreen would log
        // an error.
        if (ScreenNormalModeSelectGun* list = ui->GetScreen<ScreenNormalModeSelectGun>()) {
            list->OnShow();
        }
    }
}

void ScreenMenu::OnButtonMasterModeClicked() {
    UiHelper::PlayClick();
    if (AnalyticsManager* analytics = AnalyticsManager::instance) {
        analytics->LogSelectModeEvent("master");
    }
    // The master mode's announcement sets this flag too, so a player who first entered through it
    // goes to the gun list from here, not to the tutorial.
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
}

void ScreenMenu::OnMasterHandle() {
    OnHide();
    if (UIManager* ui = UIManager::Instance()) {
        if (ScreenShootingRangeSelectGun* range = ui->GetScreen<ScreenShootingRangeSelectGun>()) {
            range->OnShow();
        }
    }
}

void ScreenMenu::OnFirstTimeEnterMasterMode() {
    OnHide();
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowScreen<ScreenShootingRangeTutorial>();
    }
}

// The menu is not hidden, so it is still there when the popup closes.
void ScreenMenu::OnButtonMasterModeClockClicked() {
    UiHelper::PlayClick();
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowPopup<PopupLockMasterMode>();
    }
}

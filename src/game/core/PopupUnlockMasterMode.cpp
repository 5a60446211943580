// The master mode's announcement.
#include "game/core/PopupUnlockMasterMode.h"

#include "game/core/ProgressKeys.h"
#include "game/core/UIManager.h"
#include "game/core/UiHelper.h"
#include "game/modes/range/ScreenShootingRangeSelectGun.h"
#include "game/modes/range/ScreenShootingRangeTutorial.h"
#include "game/modes/simulator/ScreenNormalModeSelectGun.h"
#include "game/services/AnalyticsManager.h"

// Closes the popup from either button and, for the got-it button, swaps the normal mode's gun list
// for the shooting range. A stored first-entry flag, which the menu's master button also reads and
// sets, decides between the range's tutorial and its gun list.
void PopupUnlockMasterMode::OnInit() {
    PopupBase::OnInit();
    UiHelper::Listen(btnClose, [this] {
        OnHide();
        UiHelper::PlayClick();
    });
    UiHelper::Listen(btnGetit, [this] {
        OnHide();
        UiHelper::PlayClick();
        OnGetit();
    });
}

void PopupUnlockMasterMode::OnGetit() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) {
        return;
    }
    if (UiHelper::GetInt(ProgressKeys::kFirstMaster) != 0) {
        ui->HideScreen<ScreenNormalModeSelectGun>();
        ui->ShowScreen<ScreenShootingRangeSelectGun>();
        return;
    }
    // Stored before the tutorial opens, so the next entry, from here or from the menu, skips it.
    UiHelper::SetInt(ProgressKeys::kFirstMaster, 1);
    ui->HideScreen<ScreenNormalModeSelectGun>();
    ui->ShowScreen<ScreenShootingRangeTutorial>();
    UiHelper::CheckPoint(10, "step10_play_master_mode", 11);
}

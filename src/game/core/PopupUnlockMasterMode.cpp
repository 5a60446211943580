// The master mode's announcement.
#include "game/core/PopupUnlockMasterMode.h"

#include "game/core/UiHelper.h"

// The shooting range's screens come with the range; until they exist "Got it" only closes the
// popup, and neither "first_master" nor the funnel moves, so the range's own first entry still
// counts as the first.
#if __has_include("game/modes/range/ScreenShootingRangeSelectGun.h") && \
                  __has_include("game/modes/range/ScreenShootingRangeTutorial.h")
#include "game/core/ProgressKeys.h"
#include "game/core/UIManager.h"
#include "game/modes/range/ScreenShootingRangeSelectGun.h"
#include "game/modes/range/ScreenShootingRangeTutorial.h"
#include "game/modes/simulator/ScreenNormalModeSelectGun.h"
#include "game/services/AnalyticsManager.h"
#define ARMORY_HAS_RANGE 1
#endif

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
#ifdef ARMORY_HAS_RANGE
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) {
        return;
    }
    if (UiHelper::GetInt(ProgressKeys::kFirstMaster) != 0) {
        ui->HideScreen<ScreenNormalModeSelectGun>();
        ui->ShowScreen<ScreenShootingRangeSelectGun>();
        return;
    }
    UiHelper::SetInt(ProgressKeys::kFirstMaster, 1);
    ui->HideScreen<ScreenNormalModeSelectGun>();
    ui->ShowScreen<ScreenShootingRangeTutorial>();
    UiHelper::CheckPoint(10, "step10_play_master_mode", 11);
#endif
}

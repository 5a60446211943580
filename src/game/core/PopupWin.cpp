// The generic win popup.
#include "game/core/PopupWin.h"

#include "game/core/ScreenHome.h"
#include "game/core/ScreenInGame.h"
#include "game/core/UIManager.h"

// Closes itself first, so without a UI manager the popup still goes away but no screen changes.
void PopupWin::OnBtnNextClick() {
    OnHide();
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideScreen<ScreenInGame>();
        ui->ShowScreen<ScreenHome>();
    }
}

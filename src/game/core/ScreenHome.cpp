// The generic home screen.
#include "game/core/ScreenHome.h"

#include "game/core/ScreenInGame.h"
#include "game/core/UIManager.h"

// Hides itself before looking up the manager, so without one no screen takes its place.
void ScreenHome::OnBtnPlayClick() {
    OnHide();
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowScreen<ScreenInGame>();
    }
}

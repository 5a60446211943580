// The locked master mode's explanation.
#include "game/core/PopupLockMasterMode.h"

#include "game/core/UiHelper.h"

void PopupLockMasterMode::OnInit() {
    PopupBase::OnInit();
    // Both buttons share this handler, which hides the popup first and then plays the click.
    const auto close = [this] {
        OnHide();
        UiHelper::PlayClick();
    };
    UiHelper::Listen(btnClose, close);
    UiHelper::Listen(btnOk, close);
}

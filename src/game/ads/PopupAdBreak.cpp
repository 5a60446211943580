// The ad break popup switches the touch router off while it is shown.
#include "game/ads/PopupAdBreak.h"

#include "game/guns/InputManager.h"

void PopupAdBreak::OnShow() {
    PopupBase::OnShow();
    if (InputManager* input = InputManager::Instance()) {
        input->SetActive(false);
    }
}

void PopupAdBreak::OnHide() {
    PopupBase::OnHide();
    if (InputManager* input = InputManager::Instance()) {
        input->SetActive(true);
    }
}

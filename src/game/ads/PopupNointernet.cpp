// Showing and hiding the no-internet cover from the reachability seen each frame.
#include "game/ads/PopupNointernet.h"

#include <exception>

#include "engine/Log.h"
#include "game/ads/AdsManager.h"
#include "platform/Services.h"

namespace {

// Alpha alone would leave an invisible cover still taking touches, so all three properties change
// together. A missing group is accepted.
void SetCover(engine::CanvasGroup* group, bool shown) {
    if (group == nullptr) {
        return;
    }
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->interactable = shown;
    group->blocksRaycasts = shown;
}

}  // namespace

void PopupNointernet::OnCreate() {
    if (btnOk) {
        btnOk->AddListener([self = engine::Ref<PopupNointernet>(this)] {
            if (self) {
                self->OnBtnOkClicked();
            }
        });
    }
}

void PopupNointernet::OnUpdate() {
    using Status = platform::Reachability::Status;
    const Status status = platform::Services::Network().Current();
    // isShow makes each change of the network act once, although the status is polled every frame.
    // Any status other than the three named here leaves the cover as it is.
    if (isShow && (status == Status::CarrierData || status == Status::LocalAreaNetwork)) {
        Hide();
    }
    if (status == Status::NotReachable && !isShow) {
        Show();
    }
}

void PopupNointernet::Show() {
    isShow = true;
    SetCover(canvasGroup.Get(), true);
}

void PopupNointernet::Hide() {
    // Hiding a hidden cover returns early, so it does not ask for the ads again.
    if (!isShow) {
        return;
    }
    isShow = false;
    if (AdsManager::instance != nullptr) {
        AdsManager::instance->TryInitAndRequestAd();
    }
    SetCover(canvasGroup.Get(), false);
}

void PopupNointernet::OnBtnOkClicked() {
    // A failure to open the Wi-Fi settings is logged and the cover stays up.
    try {
        platform::Services::Wifi().Open();
    } catch (const std::exception& exception) {
        engine::Log::Error(exception.what());
    }
}

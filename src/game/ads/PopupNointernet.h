// The no-internet cover: watches the network every frame, covers the screen and takes every
// touch while there is no connection, offers the Wi-Fi settings, and when the connection comes
// back hides itself and asks AdsManager to set the ads up again, once per recovery.
#pragma once

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class PopupNointernet : public engine::Component {
public:
    engine::Ref<engine::Button> btnOk;
    engine::Ref<engine::CanvasGroup> canvasGroup;  // covers the screen
    bool isShow = false;

    void OnCreate() override;
    void OnUpdate() override;

    void Show();
    void Hide();
    void OnBtnOkClicked();
};

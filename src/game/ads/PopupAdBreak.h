// The short "ad break" notice between the decision to show an interstitial and the ad itself.
// While it is up no touch reaches a gun.
#pragma once

#include "game/core/PopupBase.h"

class PopupAdBreak : public PopupBase {
public:
    void OnShow() override;
    void OnHide() override;
};

// A generic lose popup: replay and home only close it.
#pragma once

#include "game/core/PopupBase.h"

class PopupLose : public PopupBase {
public:
    void OnBtnReplayClick() { OnHide(); }
    void OnBtnHomeClick() { OnHide(); }
};

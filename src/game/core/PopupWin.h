// A generic win popup: next goes back from the in-game screen to the home screen.
#pragma once

#include "game/core/PopupBase.h"

class PopupWin : public PopupBase {
public:
    void OnBtnNextClick();
};

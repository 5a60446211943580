// The charging handle of the rifles and submachine guns: after each shot it throws out the casing
// and stays chambered while bullets remain; either magazine notice clears the chamber.
#pragma once

#include "game/guns/parts/ReloadPartBase.h"

class UziReloadPart : public ReloadPartBase {
public:
    void OnTrigger() override;
    void OnMagazineOut() override { isLoadBullet = false; }
    void OnMagazineIn() override { isLoadBullet = false; }
};

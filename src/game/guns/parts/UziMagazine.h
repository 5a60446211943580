// The detachable box magazine of the rifles and submachine guns: a press slides it between its
// removed and inserted markers; inserting fills the gun to the catalogue's magazine size and
// removing empties it. While it slides, presses are ignored.
#pragma once

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/guns/GunElementBase.h"

class UziMagazine : public GunElementBase {
public:
    bool isReloaded = false;  // the magazine is in the gun; false at start, whatever the scene shows
    engine::Ref<engine::Transform> tfMagazine;  // the magazine's visible object
    engine::Ref<engine::Transform> tfEndPos;    // marker of the inserted position
    engine::Ref<engine::Transform> tfStartPos;  // marker of the removed position
    float reloadSpeed = 0.2f;                   // seconds of the slide in or out
    bool isAnim = false;                        // a slide is running

    void OnPress() override;
    void OnReload() override { OnPress(); }
    [[nodiscard]] bool CheckElement() override { return isReloaded; }
};

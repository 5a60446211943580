// The detachable box magazine: a press slides it between its removed and inserted markers;
// inserting fills the gun to the catalogue's magazine size and removing empties it. While it
// slides, presses are ignored. The models differ in when the tutorial hears of a press and in
// whether the controller hears the magazine go in.
#pragma once

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/guns/GunElementBase.h"

class BoxMagazine : public GunElementBase {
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

protected:
    // `tracksEveryPress`: the tutorial hears of every press, even one the slide ignores; otherwise
    // only of those that move it. `tellsIn`: the controller hears the magazine go in.
    BoxMagazine(bool tracksEveryPress, bool tellsIn) : tracksEveryPress_(tracksEveryPress), tellsIn_(tellsIn) {}

private:
    bool tracksEveryPress_;
    bool tellsIn_;
};

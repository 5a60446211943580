// The M2's ammunition belt. With the feed cover open a press slides the belt into the gun and
// fills it; each shot advances the belt one cartridge and sends a ripple down it; a fired
// cartridge is hidden once it has passed the feed. The belt's cartridges are made once, at init.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game/guns/GunElementBase.h"
#include "game/guns/parts/M2Bullet.h"
#include "game/guns/parts/M2ReloadPart.h"

namespace engine {
class Prefab;
}

class M2Magazine : public GunElementBase {
public:
    const engine::Prefab* bullet = nullptr;    // one belt cartridge, copied maxBullet times
    engine::Ref<engine::Transform> container;  // the belt; the cartridges are its children
    int maxBullet = 0;                         // the catalogue's, taken at init
    bool isAnim = false;                       // the belt is being loaded
    float reloadSpeed = 1.5f;                  // seconds of the loading slide
    float offsetYBullet = 0.1f;                // spacing of the cartridges along the belt
    float targetPosYBulletsContainer = 1.0f;   // the belt's local Y when loaded
    std::vector<engine::Ref<M2Bullet>> listTfBullets;  // in belt order
    int index = 0;                                     // cartridges fired since the last loading
    engine::Ref<M2ReloadPart> reloadPart;              // the feed cover

    void OnInit(GunBase* gunBase) override;
    void OnPress() override;
    void OnReload() override { OnPress(); }
    void OnTrigger() override;
    // Whether the last ripple has run to the end of the belt.
    [[nodiscard]] bool IsAnimationDone() const;

private:
    // Shows the cartridges from `from` on and hides those before it.
    void ShowFrom(int from);
};

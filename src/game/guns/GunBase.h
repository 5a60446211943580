// The controller on the root of a handled gun: the catalogue record of its model, the bullets
// left, the transforms that recoil and zoom, and the operations the simulator screen and the
// gun's parts call. The concrete controllers decide when a shot fires; this base counts bullets,
// tells the screen, unlocks the master mode on the first loaded attempt, and vibrates, blinks
// the torch and zooms as the player has set.
#pragma once

#include <functional>

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/core/GunData.h"
#include "game/framework/PoolElement.h"
#include "game/guns/FireType.h"

class GunBase : public PoolElement {
public:
    GunData gunData;         // the catalogue record of the model being handled
    float bulletCount = 0;   // bullets left; whole numbers only
    int shotsFired = 0;      // shots this gun has fired since it was made, for reports
    engine::Ref<engine::Transform> gunBody;  // what moves in recoil
    engine::Ref<engine::Transform> tfScale;  // what the zoom scales
    // Told the new bulletCount after every change; may be empty.
    std::function<void(float)> actionUpdateBullet;
    float defaultScale = 1.0f;  // tfScale's local X scale at init
    float offsetScale = 0.2f;   // what the zoom adds to the scale

    virtual void OnInit(const GunData& data);
    virtual void OnShoot();
    virtual void RemoveBullet();
    virtual void RapidFire() {}
    virtual void OnMagazineIn() {}
    virtual void OnMagazineOut() {}
    virtual void SetFireType(FireType fireType) { (void)fireType; }
    virtual void UpdateBullet(int count);
    // Fills the gun to the catalogue's magazine size.
    virtual void UpdateBullet();
    virtual void OnReload() {}
    virtual void OnReloadPart() {}
    virtual void OnLock() {}

    // Blinks the torch when the profile's flash setting is on.
    void Flash();
    // A 100 ms buzz when the profile's vibration setting is on.
    void Vibrate();
    void ZoomIn();
    void ZoomOut();

protected:
    // Runs the once-per-installation master-mode unlock.
    void UnlockMasterMode();
    // Calls actionUpdateBullet, if set.
    void NotifyBullet();

private:
    static void UnlockCallback(bool isSuccess);
};

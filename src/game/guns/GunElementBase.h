// The base of every interactive part of a gun (magazine, slide or bolt, lock or selector,
// trigger, hammer). The touch router presses, drags and releases it; its controller asks it
// whether the gun may fire and tells it about shots, magazine moves and on-screen buttons.
// The tracking hooks report the first touch of each kind of part to the tutorial funnel.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class GunBase;

class GunElementBase : public engine::Component {
public:
    // Once-only markers of the tracking hooks in the preference store.
    static constexpr std::string_view kFlagMagazine = "p_magazine";
    static constexpr std::string_view kFlagLock = "p_lock";
    static constexpr std::string_view kFlagReloadPart = "p_reloadpart";
    static constexpr std::string_view kFlagShoot = "p_shoot";

    // Plays the model's switch sound.
    virtual void OnPress();
    virtual void OnDrag(engine::Vector2 dragDif);  // screen pixels since the last drag or press
    virtual void OnRelease() {}
    virtual void OnTrigger() {}
    // Whether this part lets the gun fire.
    [[nodiscard]] virtual bool CheckElement() { return true; }
    virtual void ShowShoot() {}
    virtual void OnReset() {}
    virtual void OnInit(GunBase* gunBase);
    virtual void OnMagazineOut() {}
    virtual void OnMagazineIn() {}
    virtual void OnReloadPart() {}
    virtual void OnReload() {}
    virtual void OnLock() {}
    virtual void OnTrackingPullMagazine();
    virtual void OnTrackingPullLock();
    virtual void OnTrackingReloadPart();
    virtual void OnTrackingShoot();

    engine::Ref<GunBase> gunController;  // the controller of the gun that owns this part

private:
    // While the funnel is at steps 5 to 8, the marker is unset and the analytics manager is
    // there: set the marker, save, and report the checkpoint with the next step.
    static void TrackOnce(std::string_view flagKey, std::string_view eventName);
};

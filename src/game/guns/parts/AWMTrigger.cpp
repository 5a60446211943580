// The sniper trigger's swing.
#include "game/guns/parts/AWMTrigger.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/guns/GunBase.h"

// A press tries the shot first and then starts the swing, so the trigger moves even when the gun
// refuses. The turn back is chained to the end of the turn out, each taking rotateSpeed seconds;
// targetRotate must have been set by OnStart.
void AWMTrigger::OnPress() {
    OnTrackingShoot();
    if (GunBase* gun = gunController.Get()) {
        gun->OnShoot();
    }
    engine::TweenSet& tweens = runtime().tweens();
    tweens.RotateLocalEuler(transform(), targetRotate, rotateSpeed, engine::RotateMode::Shortest,
                            {.ease = engine::Ease::Linear, .onComplete = [this] {
                                 runtime().tweens().RotateLocalEuler(transform(), {0, 0, 0}, rotateSpeed,
                                                                     engine::RotateMode::Shortest,
                                                                     {.ease = engine::Ease::Linear});
                             }});
}

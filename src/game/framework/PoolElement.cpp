// Placement setters and self-despawn of pooled elements.
#include "game/framework/PoolElement.h"

#include <exception>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game/framework/FrameWorkUtility.h"
#include "game/framework/PoolManager.h"

void PoolElement::SetPosition(engine::Vector3 position) { transform().SetPosition(position); }

void PoolElement::SetRotation(engine::Quaternion rotation) { transform().SetRotation(rotation); }

void PoolElement::SetScale(engine::Vector3 scale) { transform().SetLocalScale(scale); }

void PoolElement::SetEulerAngles(engine::Vector3 eulerAngles) { transform().SetEulerAngles(eulerAngles); }

void PoolElement::AssignSelf(engine::ObjectPool* owner) { pool = owner; }

void PoolElement::DespawnSelf() {
    try {
        if (pool) {
            // Null only while the game tears down, when every object goes anyway.
            if (PoolManager* manager = PoolManager::Instance()) {
                manager->DespawnObject(&transform());
            }
        } else {
            object().Destroy();
        }
    } catch (const std::exception& e) {
        FrameWorkUtility::Log(e);
    }
}

void PoolElement::DespawnSelf(float delay) {
    if (delay > 0.0f) {
        // Real time, so a paused time scale does not keep effects on screen. The call is tied to
        // this component's life (dropped if the object is destroyed first) and to this time out
        // of the pool (dropped once the object was given back meanwhile).
        engine::Runtime::Current().tweens().DelayedCall(
            delay,
            [this, timeOut = timesReturned_] {
                if (timeOut == timesReturned_) {
                    DespawnSelf();
                }
            },
            Life());
    } else {
        DespawnSelf();
    }
}

// The base of every scene object that goes through the pool facade: it remembers the pool that
// handed it out and knows how to give itself back, at once or after a real-time delay.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectPool.h"
#include "engine/Ref.h"

class PoolElement : public engine::Component {
public:
    // Hooks the pool facade may call around a spawn and a despawn; nothing relies on them.
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
    virtual void SetPosition(engine::Vector3 position);        // world position
    virtual void SetRotation(engine::Quaternion rotation);     // world rotation
    virtual void SetScale(engine::Vector3 scale);              // local scale
    virtual void SetEulerAngles(engine::Vector3 eulerAngles);  // world Euler angles, degrees

    // Records the pool that owns this object (null: not spawned through the facade).
    void AssignSelf(engine::ObjectPool* owner);
    [[nodiscard]] engine::ObjectPool* GetPool() const { return pool.Get(); }

    // Back to the pool facade when a pool owns the object, otherwise the object is destroyed.
    void DespawnSelf();
    // The same after `delay` seconds of real time (not slowed by the time scale); at once when
    // `delay` is 0 or less. The call is dropped only if the object is destroyed or given back
    // through the facade first: a casing returned early and reused by the next shot must not
    // vanish mid-flight, while one merely hidden with its parent still goes home.
    void DespawnSelf(float delay);

    engine::Ref<engine::ObjectPool> pool;  // the pool that spawned the object; empty otherwise

private:
    friend class PoolManager;

    // Ends the object's current time out: the facade calls it on every despawn.
    void EndTimeOut() { ++timesReturned_; }

    std::uint32_t timesReturned_ = 0;  // despawns through the facade so far
};

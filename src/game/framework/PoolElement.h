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
    // The same after `delay` seconds of real time (not slowed by the time scale, never
    // cancelled); at once when `delay` is 0 or less.
    void DespawnSelf(float delay);

    engine::Ref<engine::ObjectPool> pool;  // the pool that spawned the object; empty otherwise

    // Ends the object's current time out of the pool; subclasses that override it call it.
    void OnDisable() override { ++spawnCount_; }

private:
    // Counts the times this object went inactive, which every return to a pool does. A delayed
    // despawn asked for while the object was out must not return it once it is out again: a
    // casing reused by the next shot would vanish mid-flight.
    std::uint32_t spawnCount_ = 0;
};

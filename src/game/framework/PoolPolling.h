// A small recycler of components that are "in use" while some condition holds (an audio source
// while it plays). Handed-out components are checked at most once a frame, and only when one is
// asked for: those no longer active go back to an idle queue and are handed out again before
// any new copy is made. List nodes are recycled too, so a warm recycler allocates nothing.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <list>

#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"

template <typename T>
class PoolPolling {
public:
    // `prefab` must carry a T somewhere in its tree and outlive the recycler.
    explicit PoolPolling(const engine::Prefab& prefab_) : prefab(&prefab_) {}
    virtual ~PoolPolling() = default;
    PoolPolling(const PoolPolling&) = delete;
    PoolPolling& operator=(const PoolPolling&) = delete;

    // Whether a handed-out component is still in use.
    [[nodiscard]] virtual bool IsActive(const T& item) const = 0;

    // An idle component, or a new copy of the template at the scene root; its object is active.
    T* Get() {
        const std::int64_t frame = engine::Runtime::Current().time().frameCount;
        if (lastCheckFrame != frame) {
            lastCheckFrame = frame;
            CheckInUse();
        }
        T* item = TakeIdle();
        if (item == nullptr) {
            item = MakeCopy();
        }
        if (nodePool.empty()) {
            inuse.emplace_back(item);
        } else {
            // The spare node moves over as it is; no allocation.
            inuse.splice(inuse.end(), nodePool, nodePool.begin());
            inuse.back() = item;
        }
        item->object().SetActive(true);
        return item;
    }

    [[nodiscard]] std::size_t IdleCount() const { return pool.size(); }
    [[nodiscard]] std::size_t InUseCount() const { return inuse.size(); }
    [[nodiscard]] std::size_t SpareNodeCount() const { return nodePool.size(); }

protected:
    const engine::Prefab* prefab;
    std::list<engine::Ref<T>> pool;      // idle, first in first out
    std::list<engine::Ref<T>> inuse;     // handed out
    std::list<engine::Ref<T>> nodePool;  // spare list nodes, reused first to last
    std::int64_t lastCheckFrame = -1;

private:
    void CheckInUse() {
        for (auto it = inuse.begin(); it != inuse.end();) {
            const auto next = std::next(it);
            T* item = it->Get();
            // A component destroyed with its object (a scene load) is only forgotten.
            if (item == nullptr || !IsActive(*item)) {
                // The node itself moves over to the idle list, or to the spares once forgotten.
                if (item != nullptr) {
                    item->object().SetActive(false);
                    pool.splice(pool.end(), inuse, it);
                } else {
                    it->Reset();
                    nodePool.splice(nodePool.end(), inuse, it);
                }
            }
            it = next;
        }
    }

    T* TakeIdle() {
        while (!pool.empty()) {
            T* item = pool.front().Get();
            pool.front().Reset();
            nodePool.splice(nodePool.end(), pool, pool.begin());
            if (item != nullptr) {
                return item;
            }
        }
        return nullptr;
    }

    T* MakeCopy() {
        engine::SceneObject& root = prefab->Instantiate(engine::Runtime::Current().scene());
        T* item = root.GetComponentInChildren<T>(true);
        assert(item != nullptr && "the recycler's template carries no component of its kind");
        return item;
    }
};

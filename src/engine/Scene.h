// The objects of the running game and the order in which the engine calls their components.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"

namespace engine {

class Runtime;

class Scene {
public:
    explicit Scene(Runtime& runtime) : runtime_(&runtime) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] Runtime& runtime() const { return *runtime_; }

    // A new active object, a root unless a parent is given. Components added to it outside a
    // build get OnCreate and OnEnable at once.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    // While a build is open, components wait; closing the outermost build calls OnCreate of
    // every waiting component whose object is active, in creation order, then their OnEnable.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    // A build of its own, as a template's copy is made: closing it creates and enables what was
    // added since it opened, at once, even inside another build (whose components keep waiting).
    void BeginOwnBuild();
    void EndOwnBuild();
    [[nodiscard]] bool IsBuilding() const { return buildDepth_ > 0; }

    // Root objects in scene order.
    [[nodiscard]] std::vector<SceneObject*> Roots() const;
    [[nodiscard]] std::size_t ObjectCount() const { return objects_.size(); }
    // Every object in creation order (destroyed ones are gone by the end of the frame).
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

    // The first object with this name, breadth-first from the roots, preferring one that is
    // active in the hierarchy; objects idle in a pool are skipped.
    [[nodiscard]] SceneObject* Find(std::string_view name) const;

    // The first component of type T in creation order, on an object active in the hierarchy
    // unless `includeInactive`.
    template <typename T>
    [[nodiscard]] T* FindComponent(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c->destroyed_) {
                continue;
            }
            if (!includeInactive && !c->object().ActiveInHierarchy()) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c)) {
                return t;
            }
        }
        return nullptr;
    }

    template <typename T>
    [[nodiscard]] std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> result;
        for (Component* c : components_) {
            if (c->destroyed_ || (!includeInactive && !c->object().ActiveInHierarchy())) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c)) {
                result.push_back(t);
            }
        }
        return result;
    }

    // Frame steps, called by the runtime.
    void StartPending();
    void UpdateAll();
    void DestroyPending();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    // Destroys every object now; with `keepSurvivors`, objects marked to survive loads stay.
    void DestroyAll(bool keepSurvivors);

private:
    friend class SceneObject;
    friend class Transform;

    void Register(Component& component);
    // OnCreate, then OnEnable, of the waiting components from `first` on; they stop waiting.
    void RunBuildPass(std::size_t first);
    void Create(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void StopRoutines(Component& component);
    void QueueDestroy(SceneObject& object);
    void DestroyNow(SceneObject& object);
    void Compact();

    Runtime* runtime_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;  // creation order; destroyed ones stay until Compact
    std::vector<Component*> awaitingBuild_;
    std::vector<std::size_t> ownBuilds_;  // where each open own build begins in awaitingBuild_
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startScratch_;
    std::vector<SceneObject*> toDestroy_;
    std::vector<Transform*> destroyedRoots_;  // still in their parent's list until Compact
    std::vector<Transform*> parentScratch_;   // Compact's list of parents that lost children
    int buildDepth_ = 0;
    bool needsCompact_ = false;
};

// Opens a build for the lifetime of a scope: one that joins the enclosing build, or one of its
// own (a template's copy, created when the scope closes).
class BuildScope {
public:
    enum class Kind { Joined, Own };

    explicit BuildScope(Scene& scene, Kind kind = Kind::Joined) : scene_(scene), kind_(kind) {
        kind_ == Kind::Own ? scene_.BeginOwnBuild() : scene_.BeginBuild();
    }
    ~BuildScope() { kind_ == Kind::Own ? scene_.EndOwnBuild() : scene_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Scene& scene_;
    Kind kind_;
};

}  // namespace engine

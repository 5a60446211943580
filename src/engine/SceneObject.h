// A named object of a scene: an active flag, a transform and its components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] Scene& scene() const { return *scene_; }
    [[nodiscard]] const LifeToken& Life() const { return life_; }

    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Changing the flag calls OnEnable / OnDisable on every component whose object becomes
    // active or inactive in the hierarchy; deactivation also stops their routines.
    void SetActive(bool active);

    // Destroyed at the end of the frame, with all its children.
    void Destroy();
    [[nodiscard]] bool IsPendingDestroy() const { return pendingDestroy_; }

    // Keeps this object's root alive when another scene is loaded.
    void MarkSurvivesLoad();
    [[nodiscard]] bool SurvivesLoad() const;

    // Set while the object waits idle in an object pool; such objects are never found by name.
    [[nodiscard]] bool IsPooledIdle() const { return pooledIdle_; }
    void SetPooledIdle(bool idle) { pooledIdle_ = idle; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) {
                return t;
            }
        }
        return nullptr;
    }

    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) {
                result.push_back(t);
            }
        }
        return result;
    }

    // This object first, then its descendants depth-first in child order.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const Transform* child : transform_.Children()) {
            if (T* found = child->object().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren<T>(result, includeInactive);
        return result;
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (const Transform* child : transform_.Children()) {
            child->object().CollectInChildren<T>(out, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    // Recomputes the cached hierarchy flag of this subtree and calls the hooks of what changed.
    void RefreshActiveInHierarchy();

    Scene* scene_;
    std::string name_;
    Transform transform_;
    LifeToken life_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool survivesLoad_ = false;
    bool pooledIdle_ = false;
};

}  // namespace engine

// Re-parenting that keeps a template's local placement, and clearing an object's children.
#pragma once

#include <type_traits>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

class SceneObjectExtension {
public:
    // Makes the component's object a child of `parent` (a root when null) with the local
    // position, rotation and scale it had before, so it sits under the new parent as its
    // template placed it. Returns the same component.
    template <typename T>
    static T& SetParent(T& component, engine::Transform* parent) {
        if constexpr (std::is_same_v<T, engine::Transform>) {
            SetParentKeepLocal(component, parent);
        } else {
            SetParentKeepLocal(component.transform(), parent);
        }
        return component;
    }

    // Destroys every direct child object at the end of the frame; none goes back to a pool.
    static void DestroyAllChild(engine::SceneObject& object);

private:
    static void SetParentKeepLocal(engine::Transform& transform, engine::Transform* parent);
};

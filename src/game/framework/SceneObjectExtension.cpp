// Re-parenting and child clearing.
#include "game/framework/SceneObjectExtension.h"

#include <vector>

void SceneObjectExtension::SetParentKeepLocal(engine::Transform& transform, engine::Transform* parent) {
    const engine::Vector3 localPosition = transform.LocalPosition();
    const engine::Vector3 localScale = transform.LocalScale();
    const engine::Quaternion localRotation = transform.LocalRotation();
    transform.SetParent(parent);
    transform.SetLocalPosition(localPosition);
    transform.SetLocalScale(localScale);
    transform.SetLocalRotation(localRotation);
}

void SceneObjectExtension::DestroyAllChild(engine::SceneObject& object) {
    // Destruction is deferred, but a copy keeps the walk independent of it all the same.
    const std::vector<engine::Transform*> children = object.transform().Children();
    for (engine::Transform* child : children) {
        child->object().Destroy();
    }
}

// Instantiating templates.
#include "engine/Prefab.h"

#include "engine/Scene.h"

namespace engine {

SceneObject& Prefab::Instantiate(Scene& scene, Transform* parent) const {
    const BuildScope build(scene);
    SceneObject& root = scene.CreateObject(name_, parent);
    if (builder_) {
        builder_(root);
    }
    return root;
}

SceneObject& Prefab::Instantiate(Scene& scene, Vector3 position, Quaternion rotation, Transform* parent) const {
    const BuildScope build(scene);
    SceneObject& root = scene.CreateObject(name_, parent);
    if (builder_) {
        builder_(root);
    }
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    return root;
}

}  // namespace engine

// Instantiating templates.
#include "engine/Prefab.h"

#include "engine/Scene.h"

namespace engine {

// Builds a new object tree inside a build scope that stays open until the function returns. Both
// overloads delegate to Build, which relies on its caller having opened that scope.
SceneObject& Prefab::Instantiate(Scene& scene, Transform* parent, Placement* built) const {
    const BuildScope build(scene, BuildScope::Kind::Own);
    return Build(scene, parent, built);
}

SceneObject& Prefab::Instantiate(Scene& scene, Vector3 position, Quaternion rotation, Transform* parent,
                                 Placement* built) const {
    const BuildScope build(scene, BuildScope::Kind::Own);
    SceneObject& root = Build(scene, parent, built);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    return root;
}

SceneObject& Prefab::Build(Scene& scene, Transform* parent, Placement* built) const {
    SceneObject& root = scene.CreateObject(name_, parent);
    if (builder_) {
        builder_(root);
    }
    // Read before the second overload sets its world pose, so the caller gets the builder's own
    // local placement.
    if (built != nullptr) {
        const Transform& t = root.transform();
        *built = {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    return root;
}

}  // namespace engine

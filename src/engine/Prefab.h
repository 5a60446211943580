// A template: a named builder that makes a fresh object tree. Instantiating runs the builder
// inside a build of its own, so every component of the tree is wired before any of them is
// created, and the tree is created and enabled when Instantiate returns, even when it is called
// while a scene is being built.
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

class Prefab {
public:
    using Builder = std::function<void(SceneObject& root)>;

    // Where a copy's root sits relative to its parent once its builder is done.
    struct Placement {
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale = Vector3::One();
    };

    Prefab() = default;
    Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] bool IsEmpty() const { return !builder_; }

    // A new tree under `parent` (a root when null), at the local placement its builder gives
    // it, active. `built`, when given, receives that placement (a pool restores it on reuse).
    SceneObject& Instantiate(Scene& scene, Transform* parent = nullptr, Placement* built = nullptr) const;
    // The same, placed at a world position and rotation before anything is created.
    SceneObject& Instantiate(Scene& scene, Vector3 position, Quaternion rotation, Transform* parent = nullptr,
                             Placement* built = nullptr) const;

private:
    SceneObject& Build(Scene& scene, Transform* parent, Placement* built) const;

    std::string name_;
    Builder builder_;
};

}  // namespace engine

// Placement of a scene object: local position, rotation and scale relative to its parent, and
// the world placement derived from the chain of parents.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& object() const { return *object_; }
    [[nodiscard]] const LifeToken& Life() const;

    // Local placement.
    [[nodiscard]] Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    [[nodiscard]] Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
    [[nodiscard]] Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }
    [[nodiscard]] Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    // World placement.
    [[nodiscard]] Vector3 Position() const;
    void SetPosition(Vector3 p);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    [[nodiscard]] Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale, ignoring any skew that rotated, non-uniformly scaled parents introduce.
    [[nodiscard]] Vector3 LossyScale() const;

    [[nodiscard]] Vector3 Right() const { return Rotation() * Vector3::Right(); }
    [[nodiscard]] Vector3 Up() const { return Rotation() * Vector3::Up(); }
    [[nodiscard]] Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    [[nodiscard]] Matrix4x4 LocalToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const {
        return WorldToLocalMatrix().MultiplyPoint(world);
    }
    [[nodiscard]] Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    // Hierarchy. With `keepWorld` the object stays where it is in the world and its local
    // placement changes; without it the local placement is kept and the object moves with the
    // new parent. A null parent makes the object a root of the scene.
    [[nodiscard]] Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool keepWorld = true);
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform& GetChild(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] const std::vector<Transform*>& Children() const { return children_; }
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A direct child by name, or a path of names separated by '/'.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    [[nodiscard]] Transform& Root();

private:
    friend class SceneObject;
    friend class Scene;

    void DetachFromParent();

    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
};

}  // namespace engine

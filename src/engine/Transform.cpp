// World placement from the parent chain, and re-parenting.
#include "engine/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

const LifeToken& Transform::Life() const { return object_->Life(); }

// Walks up the chain of parents on every call; nothing is cached, so the cost grows with depth.
// The parent's matrix stands on the left so that a point passes through the local placement first.
Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ != nullptr ? parent_->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) { localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::Rotation() const {
    return parent_ != nullptr ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    localRotation_ = parent_ != nullptr ? (parent_->Rotation().Inverse() * q).Normalized() : q.Normalized();
}

Vector3 Transform::LossyScale() const {
    return parent_ != nullptr ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

// Leaves the transform in no list at all, neither a parent's children nor the scene's roots; the
// caller must put it into one straight away.
void Transform::DetachFromParent() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    } else {
        auto& roots = object_->scene().roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // Already there, a root included: nothing moves, not even its place among its siblings.
    if (parent == parent_) {
        return;
    }
    assert((parent == nullptr || !parent->IsChildOf(*this)) && "a transform cannot become its own descendant");
    // Repeats the assert's test because a build with NDEBUG drops the assert, and a cycle would
    // make every walk up the parents endless. IsChildOf counts the transform itself, so parenting
    // to itself is refused too.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        return;
    }
    // A destroyed object waits in its old parent's list for the scene to take it out; nothing
    // moves into or out of a tree that is gone.
    if (!object_->Life()->alive || (parent != nullptr && !parent->object().Life()->alive)) {
        return;
    }
    // The world placement is worked out through parent_, so it has to be read before the link
    // changes.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    } else {
        object_->scene().roots_.push_back(this);
    }
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent_ != nullptr ? parent_->LossyScale() : Vector3::One();
        // Undoes the new parent's scale per axis: a world scale of 2 under a parent scale of 4
        // gives a local 0.5. Where the parent's scale is about zero, the world value is kept as
        // the local one instead of dividing by it.
        auto safeDivide = [](float a, float b) { return std::abs(b) > kEpsilon ? a / b : a; };
        localScale_ = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)};
    }
    object_->RefreshActiveInHierarchy();
}

// Gives -1 when the transform is not in its list.
int Transform::SiblingIndex() const {
    const auto& list = parent_ != nullptr ? parent_->children_ : object_->scene().roots_;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ != nullptr ? parent_->children_ : object_->scene().roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the removal, so the index is the final place in the list: moving A to 2 in A,
    // B, C leaves B, C, and inserting at 2 gives B, C, A.
    const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(clamped), this);
}

// An index far past any real list, yet within int; the clamp brings it down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }

// Takes one name per round and steps down to the first child bearing it, without going back to try
// a later sibling of the same name. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->object().Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// True for the transform itself as well as for anything below `ancestor`.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return *t;
}

}  // namespace engine
